/*
 * Checks choose_printer, which picks one device from a ranked discovery list. When it picks a
 * spooler queue under the first or third rule, it lists that queue's jobs with lpstat -o, cancels
 * them all with cancel -a and lists them again to sort each job. Each test builds devices with
 * queue() and port() and registers canned tool answers on a CupsToolStubs. It then reads back both
 * the choice and the exact sequence of tool calls the stubs recorded. An empty device list is the
 * one case here that returns an error.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printer/spooler/printer_choice.h"
#include "spooler/cups_tool_stubs.h"

namespace zumeli {
namespace {

// Builds a spooler queue that always reports two jobs and a stuck status, with its printer name
// equal to its shown name, so a test can tell whether the choice alters the discovered record.
PrinterDevice queue(const std::string& name, bool likely, bool recommended,
                    DeviceCategory category = DeviceCategory::thermal) {
  return PrinterDevice{"spooler-" + name,    name, "", DeviceType::spooler, likely,
                       "CUPS USB / Network", name, 2u, recommended,         category,
                       DeviceStatus::stuck};
}

// Builds a serial device shown as "<path> (usb)" with no printer name and no job count; both the
// recommendation and the thermal category follow likely, and its status is ready.
PrinterDevice port(const std::string& path, bool likely) {
  return PrinterDevice{"serial-" + path,
                       path + " (usb)",
                       "",
                       DeviceType::serial,
                       likely,
                       path,
                       std::nullopt,
                       std::nullopt,
                       likely,
                       likely ? DeviceCategory::thermal : DeviceCategory::other,
                       DeviceStatus::ready};
}

TEST(ChoosePrinter, FollowsTheFourRulesAndCancelsOnlyForQueues) {
  struct Case {
    const char* what;
    std::vector<PrinterDevice> ranked;
    const char* chosen;
    const char* queue_run;  // the queue whose jobs are listed, cancelled and listed again; none when empty
  };
  // A recommended likely queue whose printer name is cleared, so the device's own name is what
  // gets listed and cancelled.
  PrinterDevice nameless = queue("Label_Q", true, true);
  nameless.printer_name.reset();
  // Order matters: in rule 1 the recommended likely port comes first, yet the queue wins; in rule
  // 4 neither device is likely, so the first one is taken even though it is a queue, and no job
  // tool runs for it.
  const Case cases[] = {
      {"rule 1: recommended likely queue", {port("/dev/rfcomm0", true), queue("Zebra", true, true)}, "Zebra", "Zebra"},
      {"rule 1 without printerName uses the name", {nameless}, "Label_Q", "Label_Q"},
      {"rule 2: recommended likely port",
       {queue("Dymo", true, false), port("/dev/ttyUSB0", true)},
       "/dev/ttyUSB0 (usb)",
       ""},
      {"rule 3: likely thermal queue", {port("/dev/ttyS0", false), queue("Dymo", true, false)}, "Dymo", "Dymo"},
      {"rule 4: the first device",
       {queue("My_PDF", false, false, DeviceCategory::system), port("/dev/ttyS0", false)},
       "My_PDF",
       ""},
  };
  for (const Case& choice : cases) {
    SCOPED_TRACE(choice.what);
    // A fresh set of stubs for each case, so the recorded call log holds only this case's calls.
    test::CupsToolStubs stubs;
    // Every queue name gets a one-job listing, so whichever queue is chosen has a job to cancel
    // and runs the same call sequence.
    for (const char* name : {"Zebra", "Label_Q", "Dymo", "My_PDF"}) {
      stubs.answer("lpstat", {"-o", name}, std::string(name) + "-7 root 1024 Mon 10:00\n");
    }
    const Result<PrinterChoice> chosen = choose_printer(choice.ranked);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen->device.name, choice.chosen);
    const std::string queue_name = choice.queue_run;
    // An empty queue_run means no tool may be called and no job report may exist; this covers both
    // the port choice and the rule 4 queue.
    if (queue_name.empty()) {
      EXPECT_EQ(stubs.calls(), "");
      EXPECT_FALSE(chosen->jobs.has_value());
      continue;
    }
    // A chosen queue gets one listing, one cancel of all its jobs, then a second listing to
    // compare against, in that order.
    EXPECT_EQ(stubs.calls(),
              "lpstat -o " + queue_name + "\ncancel -a " + queue_name + "\nlpstat -o " + queue_name + "\n");
    ASSERT_TRUE(chosen->jobs.has_value());
    EXPECT_EQ(chosen->jobs->queue, queue_name);
  }
}

// The cancel stub always exits with status 1 and a "Not authorized" error, so a job's fate is
// decided only by the second listing, never by cancel's own status.
TEST(ChoosePrinter, TellsEachListedJobByWhatTheQueueListsAfterwards) {
  struct Case {
    const char* what;
    const char* after_cancel;  // what `lpstat -o Zebra` prints the second time
    int after_status;
    std::vector<std::string> cancelled, still_waiting, not_known;
  };
  const Case cases[] = {
      {"all gone", "", 0, {"Zebra-1", "Zebra-2"}, {}, {}},
      {"one stays", "Zebra-2 root 10\n", 0, {"Zebra-1"}, {"Zebra-2"}, {}},
      // jobs that arrived after the first listing are none of those set out to cancel
      {"new jobs arrived", "Zebra-3 root 10\nZebra-4 root 10\n", 0, {"Zebra-1", "Zebra-2"}, {}, {}},
      {"the listing fails", "", 1, {}, {}, {"Zebra-1", "Zebra-2"}},
  };
  for (const Case& outcome : cases) {
    SCOPED_TRACE(outcome.what);
    test::CupsToolStubs stubs;
    // The second job line begins with a blank, and it must still yield the job Zebra-2.
    stubs.answer("lpstat", {"-o", "Zebra"}, "Zebra-1 root 10 Mon\n Zebra-2 root 20 Mon\n");
    // Once cancel has run, lpstat answers with this case's text, error and status; in "one stays",
    // Zebra-2 is listed again, so it is still waiting and only Zebra-1 counts as cancelled.
    stubs.answer_after("cancel", {"-a", "Zebra"}, "lpstat", {"-o", "Zebra"}, outcome.after_cancel,
                       outcome.after_status == 0 ? "" : "lpstat: Unable to connect to server\n", outcome.after_status);
    stubs.answer("cancel", {"-a", "Zebra"}, "", "cancel: cancel-job failed: Not authorized\n", 1);
    const Result<PrinterChoice> chosen = choose_printer({queue("Zebra", true, true)});
    ASSERT_TRUE(chosen.ok());
    // the record is the one discovery made
    EXPECT_EQ(chosen->device.job_count, 2u);
    EXPECT_EQ(chosen->device.status, DeviceStatus::stuck);
    ASSERT_TRUE(chosen->jobs.has_value());
    EXPECT_EQ(chosen->jobs->cancelled, outcome.cancelled);
    EXPECT_EQ(chosen->jobs->still_waiting, outcome.still_waiting);
    EXPECT_EQ(chosen->jobs->not_known, outcome.not_known);
  }
}

// Zebra has no registered listing here and Gone's listing fails; in both cases only lpstat runs,
// nothing is cancelled and no job report comes back.
TEST(ChoosePrinter, CancelsNothingItCannotName) {
  test::CupsToolStubs stubs;
  stubs.answer("lpstat", {"-o", "Gone"}, "", "lpstat: Unable to connect to server: Connection refused\n", 1);
  for (const char* name : {"Zebra", "Gone"}) {
    SCOPED_TRACE(name);
    const Result<PrinterChoice> chosen = choose_printer({queue(name, true, true)});
    ASSERT_TRUE(chosen.ok());
    EXPECT_FALSE(chosen->jobs.has_value());
  }
  EXPECT_EQ(stubs.calls(), "lpstat -o Zebra\nlpstat -o Gone\n");

  // With the cancel tool removed and Zebra listing one job, the choice still succeeds, and that
  // job is reported as still waiting.
  stubs.remove("cancel");
  stubs.answer("lpstat", {"-o", "Zebra"}, "Zebra-1 root 10\n");
  const Result<PrinterChoice> uncancelled = choose_printer({queue("Zebra", true, true)});
  ASSERT_TRUE(uncancelled.ok());
  ASSERT_TRUE(uncancelled->jobs.has_value());
  EXPECT_EQ(uncancelled->jobs->still_waiting, std::vector<std::string>{"Zebra-1"});
}

// Only an empty device list fails, and its message is the text the user sees.
TEST(ChoosePrinter, NothingFoundIsTheOnlyFailure) {
  const Result<PrinterChoice> chosen = choose_printer({});
  ASSERT_FALSE(chosen.ok());
  EXPECT_EQ(chosen.error(), "No printer found. Please connect USB cable or turn on Bluetooth.");
}

}  // namespace
}  // namespace zumeli
