// Test tool: reads the arguments of a print_document request (JSON with
// "target", "document" and "options") from standard input and writes the TSPL
// program the back end renders for them to standard output, so an end-to-end
// test can compare it with what a printer received.

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/argument_takers.h"
#include "printer/tspl/tspl.h"

int main() {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  nlohmann::json arguments = nlohmann::json::parse(input, nullptr, false);
  if (arguments.is_discarded()) {
    std::fprintf(stderr, "standard input is not JSON\n");
    return 1;
  }
  const auto read = zumeli::commands::read_print_document_arguments(zumeli::RequestPayload(std::move(arguments)));
  if (!read) {
    std::fprintf(stderr, "%s\n", read.error().c_str());
    return 1;
  }
  const auto written = zumeli::tspl::write_document_program(read->document, read->options);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  const zumeli::tspl::Program& program = *written;
  if (std::fwrite(program.data(), 1, program.size(), stdout) != program.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "cannot write the program\n");
    return 1;
  }
  return 0;
}
