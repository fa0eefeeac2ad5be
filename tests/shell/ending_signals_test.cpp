#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "shell/ending_signals.h"

namespace zumeli {
namespace {

using shell::EndingSignals;

// Each case runs in a child process of its own, which the signals may end.
TEST(EndingSignalsDeathTest, TheFirstEndsThroughTheLoopAndASecondEndsTheProcessAtOnce) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    EXPECT_EXIT(
        {
          bool ended = false;
          const EndingSignals signals([&] { ended = true; });
          std::raise(signal_number);
          while (!ended) g_main_context_iteration(nullptr, TRUE);
          std::fprintf(stderr, "ended through the loop\n");
          std::raise(signal_number);
          std::fprintf(stderr, "outlived a second signal\n");
          std::exit(0);
        },
        testing::KilledBySignal(signal_number), "^ended through the loop\n$");
  }
}

TEST(EndingSignalsDeathTest, LeaveTheDefaultOnceGoneAndAnInheritedIgnoreInPlace) {
  EXPECT_EXIT(
      {
        {
          const EndingSignals signals([] { std::exit(3); });
        }
        std::raise(SIGTERM);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        bool ended = false;
        const EndingSignals signals([&] { ended = true; });
        std::raise(SIGHUP);
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::exit(ended ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zumeli
