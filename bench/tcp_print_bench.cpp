// A label to a loopback printer that takes it all and closes, through the TCP
// transport as it prints (the sending side shut, then the printer's close
// awaited) beside the bare send and close that printing was before, so a run
// shows what waiting for the printer costs. Each print is timed until the call
// returned and the printer has the whole label.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/tcp.h"
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"
#include "support/loopback_listener.h"

namespace zumeli {
namespace {

using std::chrono::milliseconds;

// The only limit: it guards against a hang, far above any loaded time.
constexpr milliseconds kHangGuard{600000};

std::vector<std::uint8_t> label_of(std::size_t bytes) {
  if (bytes == 0) return tspl::build_test_label("127.0.0.1:9100");
  std::vector<std::uint8_t> label(bytes);
  for (std::size_t i = 0; i < bytes; ++i) label[i] = static_cast<std::uint8_t>(i % 256);
  return label;
}

// The same bytes sent and the socket closed at once, as printing was before it awaited the printer.
Status send_and_close(const TcpTarget& target, std::vector<std::uint8_t> label) {
  Result<platform::TcpConnection> connection =
      platform::SocketAddress::parse(target.ip + ":" + std::to_string(target.port))->connect(milliseconds(5000));
  if (!connection.ok()) return std::move(connection).take_error();
  return connection->send_all(label, kTcpStallLimit);
}

// Prints a label of state.range(0) bytes (0: the test label) by `send` each
// iteration, until the call returned and the printer has all of it.
template <class Send>
void print_each_iteration(benchmark::State& state, Send send) {
  const std::vector<std::uint8_t> label = label_of(static_cast<std::size_t>(state.range(0)));
  test::LoopbackListener printer;
  for (auto _ : state) {
    if (const Status sent = send(TcpTarget{"127.0.0.1", printer.port()}, label); !sent.ok()) {
      state.SkipWithError(sent.error().c_str());
      break;
    }
    const auto received = printer.next_connection(kHangGuard);
    if (!received || received->size() != label.size()) {
      state.SkipWithError("the printer did not get the whole label");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * label.size()));
}

void BM_TcpPrintToALoopbackPrinter(benchmark::State& state) {
  print_each_iteration(state, [](const TcpTarget& target, std::vector<std::uint8_t> label) {
    return send_to_target(target, std::move(label));
  });
}
BENCHMARK(BM_TcpPrintToALoopbackPrinter)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TcpSendAndCloseToALoopbackPrinter(benchmark::State& state) { print_each_iteration(state, send_and_close); }
BENCHMARK(BM_TcpSendAndCloseToALoopbackPrinter)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zumeli
