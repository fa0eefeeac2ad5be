#pragma once

// Helpers that turn TSPL programs into texts and lines for comparison.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printer/tspl/tspl.h"

namespace zumeli::tspl::testing {

inline std::string as_text(const Program& program) { return std::string(program.begin(), program.end()); }

// The program of a document that writes; a test failure and no bytes for a refused one.
inline Program written(const Result<Program>& program) {
  EXPECT_TRUE(program.ok()) << program.error();
  return program.ok() ? *program : Program{};
}
inline std::string as_text(const Result<Program>& program) { return as_text(written(program)); }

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

inline std::vector<std::string> crlf_lines(const Result<Program>& program) { return crlf_lines(written(program)); }

}  // namespace zumeli::tspl::testing
