#include "shell/download_names.h"

#include <string>

namespace zumeli::shell {

std::string plain_file_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of('/');
  std::string name(slash == std::string_view::npos ? suggested : suggested.substr(slash + 1));
  std::erase(name, '\0');
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view suggested,
                                         const std::function<bool(const std::filesystem::path&)>& taken) {
  const std::filesystem::path name(plain_file_name(suggested));
  std::filesystem::path candidate = folder / name;
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  constexpr int kMostNumbers = 9999;
  for (int number = 1; number <= kMostNumbers && taken(candidate); ++number) {
    candidate = folder / (stem + " (" + std::to_string(number) + ")" + extension);
  }
  return candidate;
}

}  // namespace zumeli::shell
