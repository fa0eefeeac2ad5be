/*
 * The application's name, version, identifier and main window size and label, fixed at compile
 * time.
 */
#pragma once

// The application's fixed configuration.

#include <string_view>

namespace zumeli::config {

inline constexpr std::string_view kProductName = "Zumeli Print";
inline constexpr std::string_view kVersion = "1.0.0";
inline constexpr std::string_view kIdentifier = "com.zumeli.print.desktop";

inline constexpr std::string_view kPackageName = "zumeli-print-desktop";
inline constexpr std::string_view kDescription = "Zumeli Print Desktop";
inline constexpr std::string_view kAuthors = "Zumeli <support@zumeli.com>";

// Spelled the same as the window label in every grant of app/acl_grants.cpp.
inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kMainWindowUrl = "index.html";
inline constexpr int kMainWindowWidth = 1200;
inline constexpr int kMainWindowHeight = 800;
// The smallest size the window may take: 960 × 640, below the 1200 × 800 it opens at.
inline constexpr int kMainWindowMinWidth = 960;
inline constexpr int kMainWindowMinHeight = 640;

}  // namespace zumeli::config
