#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <glib-unix.h>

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
  // An ignored SIGHUP stays ignored, so the programs started from here inherit
  // the ignore, and one raised never reaches the loop. GLib hands signals to
  // the loop from a thread of its own: once a SIGUSR1 raised after the SIGHUP
  // has come, and a second one after that, a watched SIGHUP has come too.
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        int markers = 0;
        g_unix_signal_add(
            SIGUSR1,
            +[](gpointer count) -> gboolean {
              ++*static_cast<int*>(count);
              return G_SOURCE_CONTINUE;
            },
            &markers);
        g_timeout_add_seconds(
            120,
            +[](gpointer) -> gboolean {
              std::fprintf(stderr, "the marker signal never came\n");
              std::exit(4);
            },
            nullptr);
        bool ended = false;
        const EndingSignals signals([&] { ended = true; });
        struct sigaction now {};
        sigaction(SIGHUP, nullptr, &now);
        if (now.sa_handler != SIG_IGN) {
          std::fprintf(stderr, "SIGHUP is no longer ignored\n");
          std::exit(2);
        }
        std::raise(SIGHUP);
        for (int round = 1; round <= 2; ++round) {
          std::raise(SIGUSR1);
          while (markers < round) g_main_context_iteration(nullptr, TRUE);
        }
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (ended) std::fprintf(stderr, "an ignored SIGHUP ended the program\n");
        std::exit(ended ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zumeli
