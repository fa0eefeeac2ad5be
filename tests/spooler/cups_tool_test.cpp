/*
 * Checks that every CUPS tool run by discovery, listing, cancelling and sending sees LC_ALL=C and
 * no LANGUAGE, while CUPS_SERVER passes through unchanged. The test sets a desktop locale that
 * would otherwise change the tools' wording.
 */
#include <string>

#include <gtest/gtest.h>

#include "printer/spooler/cups_queue.h"
#include "printer/spooler/discovery.h"
#include "printer/spooler/send_to_target.h"
#include "spooler/cups_tool_stubs.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

TEST(CupsTools, EveryToolRunsInTheCLocaleWithTheSchedulerItWasGiven) {
  // A German desktop: the tools would answer in German.
  const test::ScopedVariable language("LANGUAGE", "de:en");
  const test::ScopedVariable all("LC_ALL", "de_DE.UTF-8");
  const test::ScopedVariable server("CUPS_SERVER", "/run/zumeli-elsewhere/cups.sock");
  test::CupsToolStubs stubs;
  stubs.answer("lpstat", {"-p"}, "printer Label_Q is idle.  enabled since Mon\n");

  discover_devices(
      [] { return Result<std::vector<platform::SerialPortEntry>>(std::vector<platform::SerialPortEntry>{}); });
  EXPECT_TRUE(list_queue_jobs_or_failure("Label_Q").ok());
  EXPECT_TRUE(cancel_all_jobs("Label_Q").ok());
  EXPECT_TRUE(send_to_target(SpoolerTarget{"Label_Q"}, {'x'}).ok());

  const std::string seen = " LC_ALL=C LANGUAGE unset CUPS_SERVER=/run/zumeli-elsewhere/cups.sock\n";
  // Discovery runs lpstat -d, lpstat -p and then lpstat -o for the one queue it found. The
  // listing, the cancel and the raw lp send follow it.
  EXPECT_EQ(stubs.calls(),
            "lpstat -d\nlpstat -p\nlpstat -o Label_Q\nlpstat -o Label_Q\ncancel -a Label_Q\n"
            "lp -d Label_Q -o raw -t Zumeli Label Print\n");
  EXPECT_EQ(stubs.environments(),
            "lpstat" + seen + "lpstat" + seen + "lpstat" + seen + "lpstat" + seen + "cancel" + seen + "lp" + seen);
}

}  // namespace
}  // namespace zumeli
