#pragma once

// Unicode text helpers for the printing back end: UTF-8 in, pieces or case-mapped copies out.

#include <string>
#include <string_view>
#include <vector>

namespace zumeli {

// Lines end at each LF, at each CR and at each CR LF pair (one line end); a
// final line end opens no further line.
std::vector<std::string_view> split_lines(std::string_view text);

// `text` with each line end, as split_lines finds them, written as one blank.
std::string line_ends_as_blanks(std::string_view text);

// Words separated by runs of Unicode white space; no empty words.
std::vector<std::string_view> split_words(std::string_view text);

// Whether every byte of `text` is ASCII (below 0x80).
bool is_ascii(std::string_view text);

// Without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

// Full Unicode lower-case mapping, independent of any locale.
std::string lower_case(std::string_view text);

// Full Unicode upper-case mapping, independent of any locale ("ß" gives "SS").
std::string upper_case(std::string_view text);

}  // namespace zumeli
