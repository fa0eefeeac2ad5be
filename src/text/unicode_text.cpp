/*
 * Splits UTF-8 text into lines and words, trims white space, turns line ends into blanks and maps
 * case. Line splitting works on bytes; word splitting and trimming walk code points with ICU's
 * decoder and return views into the caller's text. White space is ICU's Unicode white-space
 * property. Case mapping converts to an ICU string and back, using the root locale.
 */
#include "text/unicode_text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace zumeli {

namespace {

// Visits each code point with its byte range [start, end).
template <class Visit>
void for_each_code_point(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t offset = 0;
  // U8_NEXT always moves offset past at least one byte, so the loop ends. For an ill-formed
  // sequence it yields a negative code point, and the visitor still gets that code point's byte
  // range.
  while (offset < length) {
    const std::int32_t start = offset;
    UChar32 code_point = 0;
    U8_NEXT(bytes, offset, length, code_point);
    visit(code_point, static_cast<std::size_t>(start), static_cast<std::size_t>(offset));
  }
}

// Negative values come only from ill-formed UTF-8. They count as non-white, so such bytes stay
// inside words and survive trimming.
bool is_white_space(UChar32 code_point) { return code_point >= 0 && u_isUWhiteSpace(code_point); }

// Bytes of the line end that starts at `at`: 2 for CR LF, 1 for a CR or an LF alone, 0 for none.
std::size_t line_end_length(std::string_view text, std::size_t at) {
  // Precondition: at < text.size(). Every caller passes a position inside the text.
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // Example: "a\r\nb\n" gives "a" and drops 3 bytes, then gives "b" and drops 2 bytes. The text
    // is then empty, so no third line is added. Empty text gives no lines.
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + line_end_length(text, end));
  }
  return lines;
}

std::string line_ends_as_blanks(std::string_view text) {
  std::string blanked;
  blanked.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = line_end_length(text, at);
    // A CR LF pair becomes one blank, so "a\r\nb" gives "a b". The result can be shorter than the
    // input but never longer, so the reserve is enough.
    blanked += length == 0 ? text[at] : ' ';
    at += length == 0 ? 1 : length;
  }
  return blanked;
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  // npos means no word is open; any other value is the byte offset where the open word began.
  std::size_t word_start = std::string_view::npos;
  for_each_code_point(text, [&](UChar32 code_point, std::size_t start, std::size_t) {
    if (is_white_space(code_point)) {
      if (word_start != std::string_view::npos) words.push_back(text.substr(word_start, start - word_start));
      word_start = std::string_view::npos;
    } else if (word_start == std::string_view::npos) {
      word_start = start;
    }
  });
  // A word that runs to the end of the text has no white space after it to close it.
  if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
  return words;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t first = std::string_view::npos;
  std::size_t last_end = 0;
  for_each_code_point(text, [&](UChar32 code_point, std::size_t start, std::size_t end) {
    if (is_white_space(code_point)) return;
    if (first == std::string_view::npos) first = start;
    last_end = end;
  });
  // All-white or empty text gives an empty view at the text's start.
  if (first == std::string_view::npos) return text.substr(0, 0);
  return text.substr(first, last_end - first);
}

namespace {

icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string to_utf8(const icu::UnicodeString& unicode) {
  std::string text;
  unicode.toUTF8String(text);
  return text;
}

}  // namespace

// Using the root locale keeps language-specific mappings, such as the Turkish dotted i, out of the
// result.
std::string lower_case(std::string_view text) { return to_utf8(from_utf8(text).toLower(icu::Locale::getRoot())); }

std::string upper_case(std::string_view text) { return to_utf8(from_utf8(text).toUpper(icu::Locale::getRoot())); }

}  // namespace zumeli
