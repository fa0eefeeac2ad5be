// A print_raw of 8 MiB from the request body the page sends to the last byte
// at a loopback printer: the bridge reads the body, the command worker runs
// the command, the TCP transport sends. The figures are the whole way and the
// reading of the body alone, beside the reading with a JSON value per byte.
// The page's side of the same print, from its invoke in the real window, is
// measured by scripts/measure-raw-print.mjs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>

#include "commands/command_handler.h"
#include "shell/app_origin.h"
#include "shell/bridge_protocol.h"
#include "shell/command_arguments.h"
#include "shell/command_worker.h"
#include "support/bridge_request.h"
#include "support/loopback_listener.h"
#include "support/whole_json.h"

namespace zumeli {
namespace {

constexpr std::size_t kBytes = std::size_t{8} << 20;
constexpr std::string_view kKey = "0123456789abcdefghij";
// The only limit: it guards against a hang, far above any loaded time.
constexpr auto kHangGuard = std::chrono::minutes(10);

std::string print_raw_body(std::uint16_t port) {
  std::string body = R"({"target":{"type":"tcp","ip":"127.0.0.1","port":)" + std::to_string(port) + R"(},"data":[)";
  body.reserve(kBytes * 4);
  for (std::size_t i = 0; i < kBytes; ++i) {
    if (i > 0) body += ',';
    body += std::to_string(i % 256);
  }
  body += "]}";
  return body;
}

shell::HttpRequest post(const std::string& body) {
  shell::HttpRequest request{"POST", "/print_raw", {}, {body.begin(), body.end()}};
  request.headers = {{"Content-Type", "application/json"},
                     {"Zumeli-Callback", "1"},
                     {"Zumeli-Error", "2"},
                     {"Zumeli-Invoke-Key", std::string(kKey)},
                     {"Origin", std::string(shell::kAppOrigin)}};
  return request;
}

void BM_PrintRawOfEightMebibytesToALoopbackPrinter(benchmark::State& state) {
  test::LoopbackListener printer;
  const shell::HttpRequest request = post(print_raw_body(printer.port()));
  shell::CommandWorker worker(command_handler, [](std::function<void()> answer) { answer(); });
  for (auto _ : state) {
    test::BridgeDecision decision = test::read_bridge_request(request, {kKey, shell::kAppOrigin});
    auto* invocation = std::get_if<shell::Invocation>(&decision);
    if (invocation == nullptr) {
      state.SkipWithError("the request was not read");
      break;
    }
    worker.submit(Request{invocation->command, std::move(invocation->payload), [](const Answer&) {}, nullptr});
    const auto received = printer.next_connection(kHangGuard);
    if (!received) {
      state.SkipWithError("the printer's connection had not ended after 10 min");
      break;
    }
    if (received->size() != kBytes) {
      state.SkipWithError(("the printer received " + std::to_string(received->size()) + " bytes, not 8 MiB").c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PrintRawOfEightMebibytesToALoopbackPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadEightMebibytesAsBytes(benchmark::State& state) {
  const std::string body = print_raw_body(9100);
  for (auto _ : state) benchmark::DoNotOptimize(shell::parse_command_arguments(body).value.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ReadEightMebibytesAsBytes)->Unit(benchmark::kMillisecond);

void BM_ReadEightMebibytesAsAJsonValuePerByte(benchmark::State& state) {
  const std::string body = print_raw_body(9100);
  for (auto _ : state) benchmark::DoNotOptimize(test::parse_bounded_json(body).value.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ReadEightMebibytesAsAJsonValuePerByte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zumeli
