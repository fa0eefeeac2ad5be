/*
 * Exercises probe_printer_connection for each target kind and compares the JSON report text it
 * returns against text built field by field by probe_json. Spooler targets run against a test CUPS
 * scheduler or a stubbed lpstat, TCP targets against loopback listeners that accept, refuse or
 * drop connection attempts, and serial targets against a pseudo-terminal. In these tests only an
 * unparsable TCP address makes the call itself fail; other problems come back as a report with
 * reachable false.
 */
#include <pty.h>
#include <unistd.h>

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/command_bodies.h"
#include "spooler/cups_tool_stubs.h"
#include "support/cups_test_queues.h"
#include "support/loopback_listener.h"

namespace zumeli::commands {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Returns the report text; a failed call is recorded as a test failure and gives "".
std::string probe(const PrintTarget& target) {
  const Result<std::string> answer = probe_printer_connection(target);
  EXPECT_TRUE(answer.ok()) << answer.error();
  return answer.ok() ? *answer : "";
}

// Builds the exact expected report with keys in this order; error_json is inserted as raw JSON, so
// callers pass "null" or an already quoted string, and status is inserted unescaped, so it must
// not contain quotes.
std::string probe_json(bool reachable, int jobs, const std::string& status, const std::string& error_json) {
  return std::string("{\"reachable\":") + (reachable ? "true" : "false") + ",\"jobCount\":" + std::to_string(jobs) +
         ",\"statusText\":\"" + status + "\",\"error\":" + error_json + "}";
}

TEST(ProbeQueue, CountsWaitingJobsOnTheRealScheduler) {
  // Skips rather than fails when no test scheduler is reachable.
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string idle = queues.add("Idle_Label");
  const std::string held = queues.add("Held_Label", true);
  // Three jobs are submitted to the second queue so that the probe has waiting jobs to count.
  for (int job = 0; job < 3; ++job) queues.submit_job(held);

  // An idle queue is reachable with no jobs and a null error; a queue with waiting jobs is still
  // reachable, but the error carries advice about clearing it.
  EXPECT_EQ(probe(SpoolerTarget{idle}), probe_json(true, 0, "Spooler Ready (0 queued jobs)", "null"));
  EXPECT_EQ(probe(SpoolerTarget{held}),
            probe_json(true, 3, "Online with 3 pending/stuck print job(s)",
                       "\"Queue has 3 job(s) waiting. Click 'Clear Queue' if printing is blocked.\""));

  // An unknown queue is no ready queue: lpstat's complaint is the notice.
  const std::string unknown = queues.prefix() + "Never_Added";
  const nlohmann::json answer = nlohmann::json::parse(probe(SpoolerTarget{unknown}));
  EXPECT_EQ(answer["reachable"], false);
  EXPECT_EQ(answer["jobCount"], 0);
  EXPECT_EQ(answer["statusText"], "Spooler queue unavailable");
  EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr(unknown));
}

TEST(ProbeQueue, SchedulerDownOrNoLpstatIsUnavailable) {
  test::CupsToolStubs stubs;
  // The stubbed lpstat answers the "-o Office" call with no output, one stderr line and exit
  // status 1; the report quotes stderr without its trailing newline.
  stubs.answer("lpstat", {"-o", "Office"}, "", "lpstat: Scheduler is not running.\n", 1);
  EXPECT_EQ(probe(SpoolerTarget{"Office"}),
            probe_json(false, 0, "Spooler queue unavailable", "\"lpstat: Scheduler is not running.\""));
  // With lpstat removed, the OS text for the failed start becomes the error.
  stubs.remove("lpstat");
  EXPECT_EQ(probe(SpoolerTarget{"Office"}),
            probe_json(false, 0, "Spooler queue unavailable", "\"No such file or directory (os error 2)\""));
}

TEST(ProbeQueue, AnOptionLikeNameIsUnavailableWithoutRunningLpstat) {
  test::CupsToolStubs stubs;
  // The stub would answer "-o -a", but the empty call log below shows the name was rejected before
  // anything ran; the error follows lpstat's own wording.
  stubs.answer("lpstat", {"-o", "-a"}, "Other-1 root 10\n");
  EXPECT_EQ(probe(SpoolerTarget{"-a"}),
            probe_json(false, 0, "Spooler queue unavailable", R"("lpstat: Invalid destination name in list \"-a\".")"));
  EXPECT_EQ(stubs.calls(), "");
}

TEST(ProbeNetworkPrinter, ConnectsAndClosesOrSaysWhy) {
  test::LoopbackListener listener;
  const std::string address = "127.0.0.1:" + std::to_string(listener.port());
  EXPECT_EQ(probe(TcpTarget{"127.0.0.1", listener.port()}),
            probe_json(true, 0, "TCP Printer connected at " + address, "null"));
  // An empty string is expected from the accepted connection, showing that the probe writes
  // nothing before closing.
  EXPECT_EQ(listener.next_connection(std::chrono::seconds(5)), std::string()) << "nothing is sent";

  // An IPv6 address as people type it, or in brackets, reaches its printer and is told in brackets.
  test::LoopbackListener ipv6(test::LoopbackFamily::ipv6);
  // Bare and bracketed forms both reach ::1, and the status shows brackets either way so the port
  // separator stays unambiguous.
  for (const char* ip : {"[::1]", "::1"}) {
    EXPECT_EQ(probe(TcpTarget{ip, ipv6.port()}),
              probe_json(true, 0, "TCP Printer connected at [::1]:" + std::to_string(ipv6.port()), "null"))
        << ip;
    EXPECT_EQ(ipv6.next_connection(std::chrono::seconds(5)), std::string()) << ip;
  }

  test::RefusingLoopbackPort refusing;
  // A refused connection is reported with the OS text and error code 111.
  EXPECT_EQ(probe(TcpTarget{"127.0.0.1", refusing.port()}),
            probe_json(false, 0, "TCP Connection Failed", "\"Connection refused (os error 111)\""));
}

TEST(ProbeNetworkPrinter, UnansweredConnectionTimesOut) {
  // A listener that drops connection attempts leaves the connect unanswered, so the attempt ends
  // with a timeout.
  test::SynDroppingListener silent;
  EXPECT_EQ(probe(TcpTarget{"127.0.0.1", silent.port()}),
            probe_json(false, 0, "TCP Connection Failed", "\"connection timed out\""));
}

TEST(ProbeNetworkPrinter, OnlyAnUnreadableAddressFailsTheCommand) {
  // Host names, localhost included, and addresses with a trailing blank are not parsed as
  // addresses, and they fail the call itself rather than producing a report.
  for (const char* ip : {"printer.local", "localhost", "::1 ", "127.0.0.1 "}) {
    SCOPED_TRACE(ip);
    const Result<std::string> answer = probe_printer_connection(TcpTarget{ip, 9100});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "Invalid address: invalid socket address syntax");
  }
}

// Holds a pseudo-terminal pair with only the controller side left open, so the probe can open the
// device path itself; copying is deleted because two copies would close the same descriptor.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    // The name buffer starts zeroed, so if openpty fails the path stays empty; ADD_FAILURE lets
    // the test continue.
    if (::openpty(&controller_, &device_, name, nullptr, nullptr) != 0) ADD_FAILURE() << "openpty failed";
    path_ = name;
    ::close(device_);  // the probe opens the device side itself
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() { ::close(controller_); }
  const std::string& path() const { return path_; }

 private:
  int controller_ = -1;
  int device_ = -1;
  std::string path_;
};

TEST(ProbeSerialPort, OpensThePathBeforeTheFirstBlank) {
  PseudoTerminal terminal;
  struct Case {
    std::optional<std::uint32_t> baud;
    const char* shown;
  };
  // No baud rate and a baud rate of 0 are both shown as 9600; any other rate is shown as given.
  for (const Case& setting : {Case{std::nullopt, "9600"}, Case{0u, "9600"}, Case{115200u, "115200"}}) {
    SCOPED_TRACE(setting.shown);
    // The port name carries text after a blank; only the part before the blank is opened, yet the
    // status repeats the whole name.
    const std::string port_name = terminal.path() + " (usb) extra";
    EXPECT_EQ(probe(SerialTarget{port_name, setting.baud}),
              probe_json(true, 0, "Port " + port_name + " is OPEN & ready (Baud: " + setting.shown + ")", "null"));
  }
}

TEST(ProbeSerialPort, AMissingPortIsOffline) {
  // The missing path is cut at the blank too, so the error quotes only /dev/zumeli-missing; the OS
  // reason between the fixed prefix and suffix is not checked.
  const nlohmann::json answer = nlohmann::json::parse(probe(SerialTarget{"/dev/zumeli-missing (usb)", std::nullopt}));
  EXPECT_EQ(answer["reachable"], false);
  EXPECT_EQ(answer["jobCount"], 0);
  EXPECT_EQ(answer["statusText"], "Bluetooth / Serial device offline");
  const std::string error = answer["error"];
  EXPECT_THAT(error, StartsWith("Cannot open port '/dev/zumeli-missing': "));
  EXPECT_THAT(error, EndsWith(". Make sure the printer is turned on and paired."));
}

}  // namespace
}  // namespace zumeli::commands
