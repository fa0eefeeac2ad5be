#pragma once

// Helpers that turn TSPL programs into texts and lines for comparison.

#include <string>
#include <vector>

#include "printer/tspl/tspl.h"

namespace zumeli::tspl::testing {

inline std::string as_text(const Program& program) { return std::string(program.begin(), program.end()); }

// Each line followed by CR LF, the program form of `lines`.
inline std::string crlf_joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The lines of a program that ends in CR LF; an unterminated tail is returned as a last line
// holding a marker, so a comparison shows it.
inline std::vector<std::string> crlf_lines(const Program& program) {
  const std::string text = as_text(program);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<unterminated>" + text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace zumeli::tspl::testing
