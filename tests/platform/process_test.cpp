#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

// True when this process has no child at all, not even an uncollected one;
// looks without collecting anything itself.
bool has_no_children() {
  siginfo_t info{};
  return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

using namespace std::chrono_literals;

// Far more than any of these runs needs, even on a busy machine.
constexpr std::chrono::milliseconds kNoHurry = 60s;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(RunProcess, PassesArgumentsUnchangedWithoutAShell) {
  const RunOutcome outcome = run_process("printf", {"%s|%s|", "two words", "$HOME;*"}, kNoHurry);
  ASSERT_TRUE(outcome.ok()) << outcome.failure->cause;
  EXPECT_TRUE(outcome.result.exited_with_success);
  EXPECT_EQ(outcome.result.standard_output, "two words|$HOME;*|");
}

// The entries of an environment listing, one per line, sorted; PWD is left
// out, since the shell that reads the input first sets it itself.
std::vector<std::string> sorted_entries(const std::string& listing) {
  std::vector<std::string> entries;
  std::size_t begin = 0;
  while (begin < listing.size()) {
    const std::size_t end = std::min(listing.find('\n', begin), listing.size());
    if (!listing.substr(begin, end - begin).starts_with("PWD=")) entries.push_back(listing.substr(begin, end - begin));
    begin = end + 1;
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(RunProcess, ChangesOnlyTheEnvironmentItIsAskedTo) {
  const test::ScopedVariable kept("ZUMELI_KEPT", "kept value");
  const test::ScopedVariable replaced("ZUMELI_REPLACED", "old");
  const test::ScopedVariable gone("ZUMELI_GONE", "gone");
  const EnvironmentChanges changes{{{"ZUMELI_REPLACED", "new"}, {"ZUMELI_ADDED", "added=too"}},
                                   {"ZUMELI_GONE", "ZUMELI_NEVER_SET"}};
  std::string expected;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string item(*entry);
    if (!item.starts_with("ZUMELI_REPLACED=") && !item.starts_with("ZUMELI_GONE=")) expected += item + "\n";
  }
  expected += "ZUMELI_REPLACED=new\nZUMELI_ADDED=added=too\n";
  const RunOutcome without_input = run_process("env", {}, kNoHurry, {}, changes);
  const RunOutcome with_input = run_process("sh", {"-c", "cat >/dev/null; exec env"}, bytes_of("in"), kNoHurry, {},
                                            changes);
  for (const RunOutcome* outcome : {&without_input, &with_input}) {
    SCOPED_TRACE(outcome == &with_input ? "with input" : "without input");
    ASSERT_TRUE(outcome->ok()) << outcome->failure->cause;
    EXPECT_EQ(sorted_entries(outcome->result.standard_output), sorted_entries(expected));
  }
}

TEST(RunProcess, FeedsInputAndReadsLargeOutputOnBothStreamsAtOnce) {
  // Far more than a pipe holds, in and out: a run that wrote first and read
  // afterwards, or read one stream after the other, would stall here.
  std::string input(3 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7 % 251);
  const RunOutcome outcome = run_process("sh", {"-c", "tee /dev/stderr; head -c 500000 /dev/zero >&2; exit 3"},
                                         bytes_of(input), kNoHurry);
  ASSERT_TRUE(outcome.ok()) << outcome.failure->cause;
  EXPECT_FALSE(outcome.result.exited_with_success);
  EXPECT_EQ(outcome.result.standard_output, input);
  ASSERT_EQ(outcome.result.standard_error.size(), input.size() + 500000);
  EXPECT_EQ(outcome.result.standard_error.substr(0, input.size()), input);
}

TEST(RunProcess, EmptyInputClosesStandardInputAtOnce) {
  const RunOutcome outcome = run_process("cat", {}, {}, kNoHurry);
  ASSERT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.result.exited_with_success);
  EXPECT_EQ(outcome.result.standard_output, "");
}

TEST(RunProcess, FormWithoutInputReadsTheNullDevice) {
  const RunOutcome outcome = run_process("sh", {"-c", "wc -c; echo problem >&2"}, kNoHurry);
  ASSERT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.result.exited_with_success);
  EXPECT_EQ(outcome.result.standard_output, "0\n");
  EXPECT_EQ(outcome.result.standard_error, "problem\n");
}

TEST(RunProcess, WorksWithClosedStandardStreams) {
  // Like an application started without standard streams: the pipes land on 0 to 2.
  const int saved_input = ::dup(STDIN_FILENO);
  const int saved_output = ::dup(STDOUT_FILENO);
  ::close(STDIN_FILENO);
  ::close(STDOUT_FILENO);
  const std::string input = "through";
  const RunOutcome outcome = run_process("cat", {}, bytes_of(input), kNoHurry);
  ::dup2(saved_input, STDIN_FILENO);
  ::dup2(saved_output, STDOUT_FILENO);
  ::close(saved_input);
  ::close(saved_output);
  ASSERT_TRUE(outcome.ok());
  EXPECT_TRUE(outcome.result.exited_with_success);
  EXPECT_EQ(outcome.result.standard_output, "through");
}

TEST(RunProcess, SignalEndIsNoSuccess) {
  const RunOutcome outcome = run_process("sh", {"-c", "kill -TERM $$"}, kNoHurry);
  ASSERT_TRUE(outcome.ok());
  EXPECT_FALSE(outcome.result.exited_with_success);
}

TEST(RunProcess, MissingProgramFailsToStart) {
  for (const auto* name : {"zumeli-no-such-program", "/nonexistent/zumeli"}) {
    const RunOutcome outcome = run_process(name, {}, {}, kNoHurry);
    ASSERT_FALSE(outcome.ok()) << name;
    EXPECT_EQ(outcome.failure->stage, RunStage::start);
    EXPECT_EQ(outcome.failure->cause, "No such file or directory (os error 2)");
  }
}

// An item cut at its NUL would start the child with other arguments than asked.
TEST(RunProcess, ItemHoldingANulFailsToStart) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {{"printf", {std::string("%s\0junk", 7)}},
                        {"printf", {"%s", "ok", std::string("queue\0other", 11)}},
                        {std::string("printf\0x", 8), {"%s", "ok"}}};
  for (const Case& c : cases) {
    for (const bool with_input : {false, true}) {
      const RunOutcome outcome = with_input ? run_process(c.program, c.arguments, bytes_of("in"), kNoHurry)
                                            : run_process(c.program, c.arguments, kNoHurry);
      ASSERT_FALSE(outcome.ok()) << c.arguments.back();
      EXPECT_EQ(outcome.failure->stage, RunStage::start);
      EXPECT_EQ(outcome.failure->cause, "Invalid argument (os error 22)");
    }
  }
}

TEST(RunProcess, ReaderThatQuitsGivesBrokenPipeNotASignal) {
  const std::string input(8 * 1024 * 1024, 'x');
  const RunOutcome outcome = run_process("sh", {"-c", "head -c 10 >/dev/null"}, bytes_of(input), kNoHurry);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure->stage, RunStage::write_input);
  EXPECT_EQ(outcome.failure->cause, "Broken pipe (os error 32)");

  // The thread's mask is as before, and no SIGPIPE is left pending.
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(RunProcess, ChildOfAFailedWriteIsCollected) {
  const std::string input(8 * 1024 * 1024, 'x');
  // The child closes its input and lives on a little: collected only later.
  ASSERT_FALSE(run_process("sh", {"-c", "exec 0<&-; sleep 0.3"}, bytes_of(input), kNoHurry).ok());
  // Bounded wait for the background collection; afterwards no child of ours is left.
  bool collected = false;
  for (int attempt = 0; attempt < 200 && !collected; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    collected = has_no_children();
  }
  EXPECT_TRUE(collected);
}

// True once process `pid` is gone, or is a zombie that only its new parent still has to collect.
bool has_ended(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  if (!stat_file) return true;
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  const std::size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'Z';
}

// The process ids a child wrote into `file`, one a line.
std::vector<pid_t> pids_in(const std::filesystem::path& file) {
  std::ifstream stream(file);
  std::vector<pid_t> pids;
  for (pid_t pid = 0; stream >> pid;) pids.push_back(pid);
  return pids;
}

// Waits, at most three seconds, until every one of `pids` has ended.
bool all_end(const std::vector<pid_t>& pids) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (std::all_of(pids.begin(), pids.end(), has_ended)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Each script notes its shell's pid (and its helper's) in the file "$0", then never ends by itself.
constexpr const char* kNeverEndsWithHelper = "echo $$ >> \"$0\"; sleep 600 & echo $! >> \"$0\"; wait";

TEST(RunProcess, ChildStillRunningAtTheTimeLimitIsKilledWithWhatItStartedAndCollected) {
  struct Case {
    const char* name;
    const char* script;
    std::size_t input_size;  // with input, far more than a pipe holds: the writing never ends either
  };
  const Case cases[] = {
      {"a helper holds the output pipes", kNeverEndsWithHelper, 0},
      {"output closed, the child lives on", "exec >&- 2>&-; echo $$ >> \"$0\"; exec sleep 600", 0},
      {"input never read", "echo $$ >> \"$0\"; exec sleep 600", 1 << 20},
  };
  for (const Case& c : cases) {
    test::TempDirectory directory;
    const std::filesystem::path pids = directory.path() / "pids";
    const std::string input(c.input_size, 'x');
    const std::vector<std::string> arguments = {"-c", c.script, pids.string()};
    const RunOutcome outcome = c.input_size > 0 ? run_process("sh", arguments, bytes_of(input), 500ms)
                                                : run_process("sh", arguments, 500ms);
    ASSERT_FALSE(outcome.ok()) << c.name;
    EXPECT_EQ(outcome.failure->stage, RunStage::wait) << c.name;
    EXPECT_EQ(outcome.failure->cause, "sh did not end within 500 ms and was stopped") << c.name;
    EXPECT_TRUE(has_no_children()) << c.name << ": the child was collected";
    EXPECT_TRUE(all_end(pids_in(pids))) << c.name << ": nothing it started lives on";
  }
}

TEST(RunProcess, AskedStopKillsTheRunningChildWithWhatItStarted) {
  test::TempDirectory directory;
  const std::filesystem::path pids = directory.path() / "pids";
  std::stop_source stop;
  // A token that is never stopped changes nothing for a run that ends.
  const RunOutcome quick = run_process("printf", {"ok"}, kNoHurry, stop.get_token());
  ASSERT_TRUE(quick.ok());
  EXPECT_EQ(quick.result.standard_output, "ok");

  std::future<RunOutcome> running = std::async(std::launch::async, [&] {
    return run_process("sh", {"-c", kNeverEndsWithHelper, pids.string()}, kNoHurry, stop.get_token());
  });
  bool started = false;
  for (int attempt = 0; attempt < 500 && !started; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    started = pids_in(pids).size() == 2;
  }
  ASSERT_TRUE(started);
  stop.request_stop();
  ASSERT_EQ(running.wait_for(10s), std::future_status::ready) << "the stop did not end the run";
  const RunOutcome outcome = running.get();
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure->stage, RunStage::wait);
  EXPECT_EQ(outcome.failure->cause, "sh was stopped before it ended");
  EXPECT_TRUE(has_no_children());
  EXPECT_TRUE(all_end(pids_in(pids)));
}

TEST(RunProcess, StopAskedBeforeTheRunStartsNoChild) {
  test::TempDirectory directory;
  const std::filesystem::path marker = directory.path() / "ran";
  std::stop_source stop;
  stop.request_stop();
  const RunOutcome outcome = run_process("sh", {"-c", ": > \"$0\"", marker.string()}, kNoHurry, stop.get_token());
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure->stage, RunStage::start);
  EXPECT_EQ(outcome.failure->cause, "sh was stopped before it ended");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(StartDetached, StartsTheProgramAndLeavesNoChild) {
  test::TempDirectory directory;
  const std::filesystem::path marker = directory.path() / "started";
  ASSERT_TRUE(start_detached("sh", {"-c", "echo \"$0\" > \"$1\"", "ran", marker.string()}).ok());
  bool written = false;
  for (int attempt = 0; attempt < 300 && !written; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    written = std::filesystem::exists(marker) && std::filesystem::file_size(marker) == 4;
  }
  EXPECT_TRUE(written);
  EXPECT_TRUE(has_no_children());
}

// What another part of the application may leave open without close-on-exec.
class InheritableDescriptor {
 public:
  static constexpr int kNumber = 250;
  InheritableDescriptor() {
    const int fd = ::open("/dev/null", O_RDONLY);
    EXPECT_EQ(::dup2(fd, kNumber), kNumber);
    ::close(fd);
  }
  InheritableDescriptor(const InheritableDescriptor&) = delete;
  InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;
  ~InheritableDescriptor() { ::close(kNumber); }
};

// The numbers of a child's open descriptors, listed by `ls -1 /proc/self/fd`,
// which has one of its own open on the directory it lists.
std::vector<std::string> descriptor_numbers(const std::string& listing) {
  std::vector<std::string> numbers;
  std::size_t start = 0;
  while (start < listing.size()) {
    const std::size_t end = listing.find('\n', start);
    numbers.push_back(listing.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return numbers;
}

const std::vector<std::string> kStandardStreamsAndLsOwn = {"0", "1", "2", "3"};

TEST(ChildDescriptors, ARunChildHasOnlyItsStandardStreams) {
  const InheritableDescriptor leaked;
  for (const bool with_input : {false, true}) {
    const std::uint8_t byte = 'x';
    // With input, the child reads it first: a child that exits before the
    // byte is written would fail the run with a broken pipe.
    const RunOutcome run = with_input ? run_process("sh", {"-c", "head -c 1 >/dev/null; exec ls -1 /proc/self/fd"},
                                                    std::span(&byte, 1), kNoHurry)
                                      : run_process("ls", {"-1", "/proc/self/fd"}, kNoHurry);
    ASSERT_TRUE(run.ok()) << run.failure->cause;
    EXPECT_EQ(descriptor_numbers(run.result.standard_output), kStandardStreamsAndLsOwn) << run.result.standard_output;
  }
}

TEST(ChildDescriptors, ADetachedChildHasOnlyItsStandardStreams) {
  const InheritableDescriptor leaked;
  test::TempDirectory directory;
  const std::filesystem::path listing = directory.path() / "fds";
  const std::filesystem::path done = directory.path() / "done";
  ASSERT_TRUE(
      start_detached("sh", {"-c", "ls -1 /proc/self/fd > \"$0\"; : > \"$1\"", listing.string(), done.string()}).ok());
  for (int attempt = 0; attempt < 300 && !std::filesystem::exists(done); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(done));
  std::ifstream stream(listing);
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::vector<std::string> numbers = descriptor_numbers(text);
  if (!numbers.empty() && numbers.back().empty()) numbers.pop_back();
  EXPECT_EQ(numbers, kStandardStreamsAndLsOwn) << text;
}

TEST(StartDetached, ReportsAFailedStart) {
  test::TempDirectory directory;
  directory.write_file("not-executable", "data");
  const test::ScopedSearchPath search_path(directory.path().string());
  const Result<void> missing = start_detached("zumeli-no-such-program", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  const Result<void> denied = start_detached("not-executable", {});
  ASSERT_FALSE(denied.ok());
  EXPECT_EQ(denied.error(), "Permission denied (os error 13)");
}

}  // namespace
}  // namespace zumeli::platform
