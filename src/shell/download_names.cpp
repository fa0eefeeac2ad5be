/*
 * Turns a page's suggested download name into a path in a folder. plain_file_name drops folders
 * and NUL bytes. fitted_file_name joins stem, copy number and extension within a byte limit,
 * cutting only between UTF-8 characters. free_download_path re-fits numbered names until the
 * caller's `taken` check passes one.
 */
#include "shell/download_names.h"

#include <string>

namespace zumeli::shell {
namespace {

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

// The first `most` bytes of `text` or fewer, ending on a whole UTF-8 character.
std::string_view whole_characters(std::string_view text, std::size_t most) {
  // text[most] is the first byte cut off; stepping back while it continues a character keeps that
  // character whole. For example, "aé" (61 C3 A9) with most 2 steps back to 1 and gives "a".
  if (text.size() <= most) return text;
  while (most > 0 && is_continuation_byte(text[most])) --most;
  return text.substr(0, most);
}

}  // namespace

std::string plain_file_name(std::string_view suggested) {
  const auto slash = suggested.find_last_of('/');
  std::string name(slash == std::string_view::npos ? suggested : suggested.substr(slash + 1));
  std::erase(name, '\0');
  // An empty, "." or ".." name would mean the folder itself or its parent, so a fixed name is used
  // instead.
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

std::string fitted_file_name(std::string_view stem, std::string_view number, std::string_view extension,
                             std::size_t longest) {
  const std::size_t ending = number.size() + extension.size();
  if (stem.size() + ending <= longest) return std::string(stem).append(number).append(extension);
  // An extension that alone fills the name cannot stay: the whole name is cut.
  if (ending >= longest)
    return std::string(whole_characters(std::string(stem).append(number).append(extension), longest));
  const std::size_t dash = stem.find_last_of('-');
  // For example, stem "annual-report-label", number " (2)", extension ".json" and longest 20: the
  // ending is 9 bytes, and 6 + 9 is below 20, so "-label" stays. The first part is cut to 20 - 9 -
  // 6 = 5 bytes, giving "annua-label (2).json".
  const bool keeps_last_part = dash != std::string_view::npos && dash > 0 && stem.size() - dash + ending < longest;
  const std::string_view last_part = keeps_last_part ? stem.substr(dash) : std::string_view();
  const std::string_view first_part = stem.substr(0, stem.size() - last_part.size());
  return std::string(whole_characters(first_part, longest - ending - last_part.size()))
      .append(last_part)
      .append(number)
      .append(extension);
}

std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view suggested,
                                         const std::function<bool(const std::filesystem::path&)>& taken,
                                         std::size_t longest) {
  const std::filesystem::path name(plain_file_name(suggested));
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  std::filesystem::path candidate = folder / fitted_file_name(stem, "", extension, longest);
  constexpr int kMostNumbers = 9999;
  // Each number re-fits the name, so a stem at the limit loses one more byte when " (9)" becomes "
  // (10)".
  for (int number = 1; number <= kMostNumbers && taken(candidate); ++number) {
    candidate = folder / fitted_file_name(stem, " (" + std::to_string(number) + ")", extension, longest);
  }
  return candidate;
}

}  // namespace zumeli::shell
