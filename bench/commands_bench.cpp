// Argument reading and TSPL writing for a large label, and reading a large raw print job.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "commands/argument_takers.h"
#include "printer/tspl/tspl.h"

namespace {

using nlohmann::json;
using zumeli::RequestPayload;

// The number of elements in the label. It also scales items processed, so the rate is given per
// element.
constexpr int kElementCount = 1000;
// 1,048,576 entries, one JSON number per byte, and also the bytes counted for each iteration.
constexpr std::size_t kRawBytes = 1 << 20;

// The index sets the place and kind of each element. Index 57 gives x 7, y 1 + 0.5 = 1.5, and kind
// 57 % 5 = 2, a QR code. With 1000 elements there are 200 of each kind.
json mixed_element(int index) {
  const double x = index % 50;
  const double y = (index / 50) % 30;
  json element = {{"id", "e" + std::to_string(index)}, {"x", x}, {"y", y + 0.5}};
  switch (index % 5) {
    case 0:
      element.update({{"type", "text"},
                      {"content", "Line " + std::to_string(index) + "\nsecond"},
                      {"fontSize", "3"},
                      {"rotation", 0},
                      {"bold", false},
                      {"width", 30.5},
                      {"height", 6}});
      break;
    case 1:
      element.update({{"type", "barcode"},
                      {"content", "5901234123457"},
                      {"barcodeType", "EAN13"},
                      {"height", 10},
                      {"showText", true}});
      break;
    case 2:
      element.update({{"type", "qrcode"},
                      {"content", "https://example.org/item/" + std::to_string(index)},
                      {"size", 20},
                      {"errorCorrection", "M"}});
      break;
    case 3: element.update({{"type", "line"}, {"width", 40}, {"thickness", 2}}); break;
    default: element.update({{"type", "box"}, {"width", 20}, {"height", 10.25}, {"thickness", 3}}); break;
  }
  return element;
}

// Built once and turned into a RequestPayload on return.
RequestPayload print_document_request() {
  json elements = json::array();
  for (int i = 0; i < kElementCount; ++i) elements.push_back(mixed_element(i));
  return json{
      {"target", {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", 9100}}},
      {"document", {{"size", {{"name", "100 x 150"}, {"width", 100}, {"height", 150}}}, {"elements", elements}}},
      {"options", {{"copies", 1}, {"density", 8}, {"speed", 4}, {"paperType", "gap"}, {"autoCut", false}}}};
}

// Each value i % 256, so every value from 0 to 255 appears 4096 times.
json print_raw_request() {
  json data = json::array();
  for (std::size_t i = 0; i < kRawBytes; ++i) data.push_back(i % 256);
  return json{{"target", {{"type", "spooler"}, {"printerName", "Label_Printer"}}}, {"data", data}};
}

// The request is built before the loop, so each iteration times only reading the arguments and
// writing the program.
void ReadAndRenderDocument(benchmark::State& state) {
  const RequestPayload request = print_document_request();
  for (auto _ : state) {
    auto arguments = zumeli::commands::read_print_document_arguments(request);
    // A failed read stops the run and marks it skipped with the reader's own text.
    if (!arguments) {
      state.SkipWithError(arguments.error().c_str());
      break;
    }
    const auto program = zumeli::tspl::write_document_program(arguments->document, arguments->options);
    // A failed write is not reported; only a null pointer is kept from being optimized away.
    benchmark::DoNotOptimize(program.ok() ? program->data() : nullptr);
  }
  // Items per second count label elements, not documents.
  state.SetItemsProcessed(state.iterations() * kElementCount);
}
BENCHMARK(ReadAndRenderDocument)->Unit(benchmark::kMicrosecond);

// Reads the raw job's arguments once per iteration from what `request_of` gives.
template <class RequestOf>
void read_raw_data_each_iteration(benchmark::State& state, RequestOf request_of) {
  for (auto _ : state) {
    // request_of is called inside the timed loop, so whatever it does is timed along with the
    // reading.
    auto arguments = zumeli::commands::read_print_raw_arguments(request_of());
    if (!arguments) {
      state.SkipWithError(arguments.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(arguments->data.data());
  }
  // Bytes per second count the source bytes, 1 MiB for each iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRawBytes));
}

void ReadRawData(benchmark::State& state) {
  const RequestPayload request = print_raw_request();
  // Returns a reference to the request built once, so no copy or parse is timed.
  read_raw_data_each_iteration(state, [&]() -> const RequestPayload& { return request; });
}
BENCHMARK(ReadRawData)->Unit(benchmark::kMillisecond);

// The whole way of a raw job from request text to bytes, parsing included.
void ParseAndReadRawData(benchmark::State& state) {
  // Serialized once. Each iteration then parses this text again.
  const std::string text = print_raw_request().dump();
  // With exceptions turned off, bad text would give a discarded value rather than throwing. This
  // text is always valid.
  read_raw_data_each_iteration(state, [&] { return RequestPayload(json::parse(text, nullptr, false)); });
}
BENCHMARK(ParseAndReadRawData)->Unit(benchmark::kMillisecond);

}  // namespace
