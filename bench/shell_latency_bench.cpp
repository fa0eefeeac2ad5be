// How long the window's main loop waits for its turn while a command runs.
// Commands run on the shell's worker thread, so a probe that runs into its
// connect time-out (a loopback listener that drops every connection request)
// must leave the main loop free: the figures are the waits of a source queued
// once a frame (16 ms) during the probe.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "commands/command_handler.h"
#include "shell/command_worker.h"
#include "support/loopback_listener.h"

namespace zumeli {
namespace {

using Clock = std::chrono::steady_clock;

// The only limit: it guards against a hang, far above any loaded time.
constexpr auto kHangGuard = std::chrono::minutes(10);

// Queues a source and runs the main loop until it has run; gives the wait in milliseconds.
double main_loop_wait() {
  bool ran = false;
  const auto queued = Clock::now();
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &ran, nullptr);
  while (!ran) g_main_context_iteration(nullptr, TRUE);
  return std::chrono::duration<double, std::milli>(Clock::now() - queued).count();
}

void BM_MainLoopWaitDuringProbe(benchmark::State& state) {
  test::SynDroppingListener silent;
  std::vector<double> waits;
  for (auto _ : state) {
    shell::CommandWorker worker(command_handler, shell::post_to_main_loop);
    bool answered = false;
    const nlohmann::json target = {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", silent.port()}};
    worker.submit(Request{"probe_printer_connection", nlohmann::json{{"target", target}},
                          [&](const Answer&) { answered = true; }, nullptr});
    const auto give_up = Clock::now() + kHangGuard;
    while (!answered && Clock::now() < give_up) {
      waits.push_back(main_loop_wait());
      g_usleep(16'000);
    }
    worker.stop();
    if (!answered) {
      state.SkipWithError("the probe had not answered after 10 min");
      return;
    }
  }
  if (waits.empty()) return;
  std::sort(waits.begin(), waits.end());
  state.counters["waits"] = static_cast<double>(waits.size());
  state.counters["median_wait_ms"] = waits[waits.size() / 2];
  state.counters["max_wait_ms"] = waits.back();
  state.counters["mean_wait_ms"] = std::accumulate(waits.begin(), waits.end(), 0.0) / static_cast<double>(waits.size());
}
BENCHMARK(BM_MainLoopWaitDuringProbe)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zumeli
