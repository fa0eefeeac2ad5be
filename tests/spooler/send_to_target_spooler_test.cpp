/*
 * Sends bytes through the CUPS lp command, once to a real raw queue on the test run's scheduler.
 * Every other test uses shell scripts named lp, placed in a temporary directory that becomes the
 * program search path. These scripts record the arguments and input they receive, or they exit,
 * hang or die in set ways. Each test then checks how lp is started and fed, which error text
 * reaches the user, and how long lp may run.
 */
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printer/spooler/send_to_target.h"
#include "support/cups_raw_queue.h"
#include "support/loopback_listener.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

using std::chrono::milliseconds;

// Cycles through 0 to 255, so NUL, 0xFF and every value in between must pass through the queue;
// 5000 bytes cover the full cycle more than nineteen times.
std::vector<std::uint8_t> every_byte_value(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i % 256);
  return bytes;
}

std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(SendToSpooler, RawQueueDeliversTheBytesUnchanged) {
  test::LoopbackListener printer;
  // The queue's device is the listener's loopback port, so the listener receives whatever CUPS
  // passes on.
  test::CupsRawQueue queue(printer.port());
  ASSERT_TRUE(queue.created());
  const std::vector<std::uint8_t> bytes = every_byte_value(5000);
  const Status sent = send_to_target(SpoolerTarget{queue.name()}, bytes);
  ASSERT_TRUE(sent.ok()) << sent.error();
  // The scheduler delivers in the background, usually within a second.
  EXPECT_EQ(printer.next_connection(milliseconds(20000)), as_text(bytes));
}

TEST(SendToSpooler, LpComplaintsReachTheUserWithTheirLineEnd) {
  ASSERT_TRUE(test::cups_scheduler_running());
  // lp's standard error is passed on after "CUPS lp failed: ", with its trailing newline kept.
  const Status unknown = send_to_target(SpoolerTarget{"zumeli_no_such_queue"}, {27, 64});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "CUPS lp failed: lp: Error - The printer or class does not exist.\n");

  // Nothing to print is still handed to lp, which refuses it.
  test::LoopbackListener printer;
  test::CupsRawQueue queue(printer.port());
  // Empty input is not caught before lp runs, so lp's own refusal is what comes back.
  const Status empty = send_to_target(SpoolerTarget{queue.name()}, {});
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "CUPS lp failed: lp: No file in print request.\n");
}

// directory_ is declared before search_path_, so it is built first and destroyed after it.
class SendToSpoolerWithStubLp : public ::testing::Test {
 protected:
  test::TempDirectory directory_;
  test::ScopedSearchPath search_path_{directory_.path().string()};
};

TEST_F(SendToSpoolerWithStubLp, MissingLpFailsToSpawn) {
  // No lp exists in the search directory, so starting it fails before any byte is written.
  const Status sent = send_to_target(SpoolerTarget{"Office"}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to spawn CUPS lp command: No such file or directory (os error 2)");
}

TEST_F(SendToSpoolerWithStubLp, PassesSixArgumentsAndTheBytesWithoutAShell) {
  const std::string dir = directory_.path().string();
  // The script writes each argument on its own line and copies standard input to a file.
  directory_.write_program("lp", "printf '%s\\n' \"$@\" > '" + dir + "/arguments'\n/bin/cat > '" + dir + "/input'");
  // Shell syntax in the queue name must reach lp as one literal argument, so nothing between the
  // call and lp may interpret it.
  const std::string queue = "Office $(touch x); *";
  ASSERT_TRUE(send_to_target(SpoolerTarget{queue}, {27, 64, 0, 255}).ok());
  std::ifstream arguments(directory_.path() / "arguments");
  std::ifstream input(directory_.path() / "input", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(arguments), {}),
            "-d\n" + queue + "\n-o\nraw\n-t\nZumeli Label Print\n");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(input), {}), std::string("\x1b@\0\xff", 4));
}

TEST_F(SendToSpoolerWithStubLp, QueueNameWithANulIsNeverCutShort) {
  const std::string dir = directory_.path().string();
  directory_.write_program("lp", "/bin/cat > '" + dir + "/input'");
  // The name holds a NUL at index 6; it is refused with EINVAL rather than cut to "Office", and
  // the absent input file shows lp never ran.
  const Status sent = send_to_target(SpoolerTarget{std::string("Office\0Other", 12)}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to spawn CUPS lp command: Invalid argument (os error 22)");
  EXPECT_FALSE(std::filesystem::exists(directory_.path() / "input"));
}

TEST_F(SendToSpoolerWithStubLp, FailureQuotesStandardErrorAsLossyUtf8) {
  // Only standard error is quoted: "ignored" on standard output does not appear, the byte 0xFF
  // becomes U+FFFD (EF BF BD), and the trailing newline and blanks stay.
  directory_.write_program("lp", "/bin/cat >/dev/null; echo ignored; printf 'queue \\377 stopped\\n  ' >&2; exit 2");
  const Status sent = send_to_target(SpoolerTarget{"Office"}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "CUPS lp failed: queue \xEF\xBF\xBD stopped\n  ");
}

TEST_F(SendToSpoolerWithStubLp, LpEndedBySignalIsAFailure) {
  // lp kills itself, so it has no exit code; that still counts as a failure, and its standard
  // error is still quoted.
  directory_.write_program("lp", "printf 'dying\\n' >&2; kill -KILL $$");
  const Status sent = send_to_target(SpoolerTarget{"Office"}, {});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "CUPS lp failed: dying\n");
}

TEST_F(SendToSpoolerWithStubLp, LpQuittingWhileFedGivesAWriteFailure) {
  directory_.write_program("lp", "exit 0");
  // 8 MiB is more than a pipe holds once lp has gone, so a write fails with a broken pipe, and
  // that error is returned rather than the process ending.
  const Status sent = send_to_target(SpoolerTarget{"Office"}, every_byte_value(8 * 1024 * 1024));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to write data to CUPS lp: Broken pipe (os error 32)");
}

TEST_F(SendToSpoolerWithStubLp, LpThatNeverEndsIsStoppedAtItsLimitAsAFailedWait) {
  // Takes the label, then hangs as lp does on a scheduler that never answers.
  directory_.write_program("lp", "/bin/cat >/dev/null; exec /bin/sleep 600");
  // The run limit is set to 300 ms, and lp is stopped once it passes that limit.
  const Status sent = send_to_target(SpoolerTarget{"Office"}, {27, 64}, {}, {.lp_run = milliseconds(300)});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "CUPS lp execution error: lp did not end within 300 ms and was stopped");
}

// A document's TSPL can be longer than the largest print: its time grows with it.
TEST_F(SendToSpoolerWithStubLp, ALongerJobGetsItsLimitForEverySixteenMebibytes) {
  directory_.write_program("lp", "/bin/cat >/dev/null; exec /bin/sleep 600");
  // One byte past kLpRunLimitBytes counts as two blocks, so the 300 ms limit becomes 2 × 300 = 600
  // ms.
  const std::vector<std::uint8_t> job(kLpRunLimitBytes + 1, 'A');
  const Status sent = send_to_target(SpoolerTarget{"Office"}, job, {}, {.lp_run = milliseconds(300)});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "CUPS lp execution error: lp did not end within 600 ms and was stopped");
}

}  // namespace
}  // namespace zumeli
