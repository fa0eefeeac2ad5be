/*
 * Pins the fixed configuration that generate_context builds: the product identity, package
 * metadata with its version split into numbers, a single main window with its sizes and flags, the
 * grant list and the bundled assets. A second test checks that parse_semantic_version accepts only
 * three dot-separated whole numbers.
 */
#include <gtest/gtest.h>

#include "app/generate_context.h"

namespace zumeli {
namespace {

TEST(GenerateContext, CarriesTheFixedConfiguration) {
  auto context = generate_context();
  ASSERT_TRUE(context.ok());
  EXPECT_EQ(context->identity.product_name, "Zumeli Print");
  EXPECT_EQ(context->identity.version, "1.0.0");
  EXPECT_EQ(context->identity.identifier, "com.zumeli.print.desktop");
  EXPECT_EQ(context->package.name, "Zumeli Print");
  EXPECT_EQ(context->package.package_name, "zumeli-print-desktop");
  EXPECT_EQ(context->package.description, "Zumeli Print Desktop");
  EXPECT_EQ(context->package.version.major, 1u);
  EXPECT_EQ(context->package.version.minor, 0u);
  EXPECT_EQ(context->package.version.patch, 0u);

  ASSERT_EQ(context->windows.size(), 1u);
  const shell::WindowConfig& main = context->windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "Zumeli Print");
  EXPECT_EQ(std::make_pair(main.width, main.height), std::make_pair(1200, 800));
  EXPECT_EQ(std::make_pair(main.min_width, main.min_height), std::make_pair(960, 640));
  EXPECT_TRUE(main.center && main.resizable && main.maximizable && main.minimizable && main.closable);
  EXPECT_FALSE(main.fullscreen || main.maximized || main.always_on_top);
  // 94 is the same count the grants tests check for main_window_grants, command by command.
  EXPECT_EQ(context->grants.size(), 94u);
  EXPECT_TRUE(context->assets.find("/index.html") != nullptr);
}

TEST(SemanticVersion, AcceptsOnlyThreeWholeNumbers) {
  auto version = parse_semantic_version("12.3.45");
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version->major, 12u);
  EXPECT_EQ(version->minor, 3u);
  EXPECT_EQ(version->patch, 45u);
  // Each of these fails for a different reason: too few parts, a pre-release suffix, an empty
  // middle part, a leading letter, empty input and a trailing dot.
  for (std::string_view bad : {"1.0", "1.0.0-beta", "1..0", "v1.0.0", "", "1.0.0."}) {
    EXPECT_FALSE(parse_semantic_version(bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace zumeli
