// Discovery with 50 CUPS queues on the real scheduler: the whole call, and the
// share of it that is the 52 lpstat runs themselves (-d, -p, one -o per queue).
// Needs a private scheduler named by CUPS_SERVER (scripts/test-cupsd.sh run);
// the queues are removed afterwards.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/process.h"
#include "printer/spooler/cups_queue.h"
#include "printer/spooler/discovery.h"

namespace {

// The number of queues BenchQueues adds and removes.
constexpr int kQueueCount = 50;

// Output and errors are thrown away, and only an exit status of 0 counts as success.
bool run_quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Adds the queues when built and removes them when destroyed. Copying is deleted so the removal
// runs once.
class BenchQueues {
 public:
  BenchQueues() {
    // The process id keeps two runs at once apart. For pid 4242 the first queue is
    // "zb4242_Label_0".
    const std::string prefix = "zb" + std::to_string(::getpid()) + "_";
    for (int index = 0; index < kQueueCount; ++index) {
      names_.push_back(prefix + "Label_" + std::to_string(index));
      // The && stops further lpadmin calls after the first failure, but every name is still
      // recorded.
      ok_ = ok_ && run_quietly("lpadmin -p " + names_.back() + " -E -v socket://127.0.0.1:9");
    }
  }
  BenchQueues(const BenchQueues&) = delete;
  BenchQueues& operator=(const BenchQueues&) = delete;
  // Runs lpadmin -x for each recorded name and ignores failures.
  ~BenchQueues() {
    for (const std::string& name : names_) run_quietly("lpadmin -x " + name);
  }
  bool ok() const { return ok_; }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
  bool ok_ = true;
};

void DiscoverDevicesWith50Queues(benchmark::State& state) {
  const char* server = std::getenv("CUPS_SERVER");
  // Needs CUPS_SERVER set to a path and a scheduler that answers lpstat -r. This is checked before
  // any queue is added.
  if (server == nullptr || server[0] != '/' || !run_quietly("lpstat -r")) {
    state.SkipWithError("no private CUPS scheduler in CUPS_SERVER (scripts/test-cupsd.sh run)");
    return;
  }
  // The queues stay until the function returns, after all iterations.
  const BenchQueues queues;
  if (!queues.ok()) {
    state.SkipWithError("lpadmin could not add the queues");
    return;
  }
  // A walker with no serial ports, so only the spooler side of discovery is measured.
  const zumeli::platform::SerialPortWalker no_ports = [] {
    return zumeli::Result<std::vector<zumeli::platform::SerialPortEntry>>(
        std::vector<zumeli::platform::SerialPortEntry>{});
  };
  // Every queue of the machine is listed, ours and any others.
  const std::vector<std::string> all_queues = [&] {
    std::vector<std::string> names;
    for (const zumeli::PrinterDevice& device : zumeli::discover_devices(no_ports)) names.push_back(device.name);
    return names;
  }();

  double lpstat_seconds = 0;
  double discovery_seconds = 0;
  std::size_t devices = 0;
  for (auto _ : state) {
    const auto discovery_start = std::chrono::steady_clock::now();
    const std::vector<zumeli::PrinterDevice> found = zumeli::discover_devices(no_ports);
    devices = found.size();
    benchmark::DoNotOptimize(found.data());

    // The lpstat runs are left out of the benchmark's own time, but timed on the same steady clock
    // as discovery so the two can be compared.
    state.PauseTiming();
    discovery_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - discovery_start).count();
    const auto start = std::chrono::steady_clock::now();
    // The same time limit discovery gives its lpstat queries.
    const auto limit = zumeli::kCupsQueryLimit;
    benchmark::DoNotOptimize(zumeli::platform::run_process("lpstat", {"-d"}, limit));
    benchmark::DoNotOptimize(zumeli::platform::run_process("lpstat", {"-p"}, limit));
    for (const std::string& name : all_queues) {
      benchmark::DoNotOptimize(zumeli::platform::run_process("lpstat", {"-o", name}, limit));
    }
    lpstat_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  // The device count from the last iteration.
  state.counters["devices"] = static_cast<double>(devices);
  // kAvgIterations divides the total by the iteration count, giving the lpstat time per discovery.
  state.counters["lpstat_runs_s"] = benchmark::Counter(lpstat_seconds, benchmark::Counter::kAvgIterations);
  // For example, 0.3 s of lpstat over 0.4 s of discovery gives 0.75. The 0 guard covers a run with
  // no timed discovery.
  state.counters["lpstat_share"] = discovery_seconds > 0 ? lpstat_seconds / discovery_seconds : 0;
}
// Real time, because the work runs in child processes that this process's CPU time would not
// count. Three iterations keep the lpstat runs few.
BENCHMARK(DiscoverDevicesWith50Queues)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
