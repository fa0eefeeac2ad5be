/*
 * Tests listing a CUPS queue's jobs and cancelling all of them. The first tests use CupsToolStubs,
 * scripted lpstat and cancel programs put on the search path. These feed listings and failures a
 * real scheduler does not produce, and they record which tools ran with which arguments. The later
 * tests run the real tools against a test scheduler and are skipped when none is running. Queue
 * names that begin with a dash are refused before any tool starts, with messages shaped like the
 * tools' own.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/answer_json.h"
#include "printer/spooler/cups_queue.h"
#include "printer/spooler/send_to_target.h"
#include "spooler/cups_tool_stubs.h"
#include "support/cups_test_queues.h"

namespace zumeli {
namespace {

using ::testing::HasSubstr;

// Compares job lists as the JSON the command layer writes, so ids, names, status and page counts
// are checked in one string.
std::string jobs_json(const std::vector<QueueJob>& jobs) { return commands::write_queue_jobs_json(jobs); }

TEST(ListQueueJobs, ReadsEveryShapeOfListing) {
  struct Case {
    const char* what;
    std::string listing;
    std::string json;
  };
  const std::string office42 = R"({"id":1,"document_name":"Job Office-42","status":"Queued in CUPS","pages":1})";
  // Ids are line positions in the listing, blank and whitespace-only lines included: with a blank
  // second line, Office-43 on the third line gets id 3. The document name is "Job " plus the first
  // word of the line.
  const Case cases[] = {
      {"two lines", "Office-42 admin 512 Mon 10:00\nOffice-43 admin 640 Mon 10:01\n",
       office42 + R"(,{"id":2,"document_name":"Job Office-43","status":"Queued in CUPS","pages":1})"},
      {"a blank line is counted", "Office-42 a\n\nOffice-43 b\n",
       office42 + R"(,{"id":3,"document_name":"Job Office-43","status":"Queued in CUPS","pages":1})"},
      {"CR LF, last line unended", "Office-42 a\r\n \t\r\nOffice-43",
       office42 + R"(,{"id":3,"document_name":"Job Office-43","status":"Queued in CUPS","pages":1})"},
      {"leading Unicode blanks", "\u3000\u00A0 Office-42 a\n", office42},
      {"invalid bytes and quotes", "Off\xFF\"x\\ a\n",
       R"({"id":1,"document_name":"Job Off)"
       "\xEF\xBF\xBD"
       R"(\"x\\","status":"Queued in CUPS","pages":1})"},
      {"empty", "", ""},
  };
  // A fresh set of stubs per case keeps the calls log to this case's single lpstat run.
  for (const Case& listing : cases) {
    SCOPED_TRACE(listing.what);
    test::CupsToolStubs stubs;
    stubs.answer("lpstat", {"-o", "Office"}, listing.listing);
    EXPECT_EQ(jobs_json(list_queue_jobs("Office")), "[" + listing.json + "]");
    EXPECT_EQ(stubs.calls(), "lpstat -o Office\n");
  }
}

TEST(ListQueueJobs, AFailedListingIsEmptyButItsCauseCanBeAskedFor) {
  test::CupsToolStubs stubs;
  // Gone fails with nothing on standard output; Half fails but still prints one job line.
  stubs.answer("lpstat", {"-o", "Gone"}, "", "lpstat: Invalid destination name in list \"Gone\".\n", 1);
  stubs.answer("lpstat", {"-o", "Half"}, "Half-1 root 10\n", "lpstat: partial\n", 1);
  // list_queue_jobs hides the failure as an empty list.
  EXPECT_EQ(jobs_json(list_queue_jobs("Gone")), "[]");

  const Result<std::vector<QueueJob>> gone = list_queue_jobs_or_failure("Gone");
  ASSERT_FALSE(gone.ok());
  // The error is the tool's standard error with its final newline removed.
  EXPECT_EQ(gone.error(), "lpstat: Invalid destination name in list \"Gone\".");
  // Lines on standard output are jobs, whatever the status says.
  const Result<std::vector<QueueJob>> half = list_queue_jobs_or_failure("Half");
  ASSERT_TRUE(half.ok());
  EXPECT_EQ(half->size(), 1u);

  // With lpstat removed, the cause is the OS error from starting the program.
  stubs.remove("lpstat");
  EXPECT_EQ(jobs_json(list_queue_jobs("Office")), "[]");
  const Result<std::vector<QueueJob>> missing = list_queue_jobs_or_failure("Office");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST(CancelAllJobs, ReportsTheToolsFailuresWordForWord) {
  test::CupsToolStubs stubs;
  stubs.answer("cancel", {"-a", "Gone"}, "ignored", "cancel: Error - unknown destination \"Gone\".\n", 1);
  // Office has no scripted answer, so the stub exits 0 and the cancel succeeds.
  EXPECT_TRUE(cancel_all_jobs("Office").ok());
  const Status refused = cancel_all_jobs("Gone");
  ASSERT_FALSE(refused.ok());
  // Unlike the listing error, the cancel error keeps the trailing newline, and standard output
  // plays no part in it.
  EXPECT_EQ(refused.error(), "CUPS cancel returned error: cancel: Error - unknown destination \"Gone\".\n");
  EXPECT_EQ(stubs.calls(), "cancel -a Office\ncancel -a Gone\n");

  stubs.remove("cancel");
  const Status missing = cancel_all_jobs("Office");
  ASSERT_FALSE(missing.ok());
  // Failing to start the tool gets a different prefix from the tool running and failing.
  EXPECT_EQ(missing.error(), "Failed to execute CUPS cancel: No such file or directory (os error 2)");
}

// Names the tools would read as options ("-a" is every queue, "-h" another server).
constexpr const char* kOptionLikeNames[] = {"-a", "-hlocalhost:631", "-", "--", "-E", "-a Office"};

TEST(CupsQueueNames, ANameThatReadsAsAnOptionStartsNoTool) {
  // The stubs would answer these names, so an empty calls log shows the refusal happens before any
  // tool starts.
  for (const std::string name : kOptionLikeNames) {
    SCOPED_TRACE(name);
    test::CupsToolStubs stubs;
    stubs.answer("lpstat", {"-o", name}, "Office-42 admin 512 Mon 10:00\n");
    stubs.answer("cancel", {"-a", name}, "", "", 0);

    EXPECT_EQ(jobs_json(list_queue_jobs(name)), "[]");
    const Result<std::vector<QueueJob>> listing = list_queue_jobs_or_failure(name);
    ASSERT_FALSE(listing.ok());
    // The refusal copies the message lpstat gives for an unknown destination, with the name inside
    // the quotes.
    EXPECT_EQ(listing.error(), "lpstat: Invalid destination name in list \"" + name + "\".");
    const Status cancelled = cancel_all_jobs(name);
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(cancelled.error(), "CUPS cancel returned error: cancel: Error - unknown destination \"" + name + "\".\n");
    EXPECT_EQ(stubs.calls(), "");
  }
  // A dash further in is an ordinary queue name.
  test::CupsToolStubs stubs;
  EXPECT_TRUE(cancel_all_jobs("Office-a").ok());
  EXPECT_EQ(stubs.calls(), "cancel -a Office-a\n");
}

TEST(CupsQueueOnRealScheduler, AnOptionLikeNameLeavesEveryQueuesJobsInPlace) {
  // These tests need the test scheduler named through CUPS_SERVER and are skipped without it.
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  // Two queues holding one and two jobs, so any listing or cancel that spilled across queues would
  // change the counts checked at the end.
  const std::string first = queues.add("Held_A", true);
  const std::string second = queues.add("Held_B", true);
  queues.submit_job(first);
  queues.submit_job(second);
  queues.submit_job(second);

  for (const std::string name : kOptionLikeNames) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(list_queue_jobs(name).empty()) << "no other queue's jobs are listed";
    const Status cancelled = cancel_all_jobs(name);
    ASSERT_FALSE(cancelled.ok());
    EXPECT_THAT(cancelled.error(),
                ::testing::StartsWith("CUPS cancel returned error: cancel: Error - unknown destination"));
    // `lp -d` takes the next item as the name whatever it holds.
    const Status printed = send_to_target(SpoolerTarget{name}, {'x'});
    ASSERT_FALSE(printed.ok());
    EXPECT_THAT(printed.error(), ::testing::StartsWith("CUPS lp failed: lp: "));
  }
  // After every refused name, each queue still has exactly the jobs it was given.
  EXPECT_EQ(list_queue_jobs(first).size(), 1u);
  EXPECT_EQ(list_queue_jobs(second).size(), 2u);
}

TEST(CupsQueueOnRealScheduler, ListsWaitingJobsAndCancelsThem) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string held = queues.add("Held_Label", true);
  queues.submit_job(held);
  queues.submit_job(held);

  // Both jobs stay listed, and since ids follow listing order the second is 2.
  const std::vector<QueueJob> jobs = list_queue_jobs(held);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_THAT(jobs[0].document_name, HasSubstr("Job " + held + "-"));
  EXPECT_EQ(jobs[1].id, 2u);

  EXPECT_TRUE(cancel_all_jobs(held).ok());
  EXPECT_TRUE(list_queue_jobs(held).empty());
  EXPECT_TRUE(cancel_all_jobs(held).ok()) << "an empty queue cancels fine";

  // A name under the test prefix that was never added, so the scheduler does not know it.
  const std::string unknown = queues.prefix() + "Never_Added";
  EXPECT_TRUE(list_queue_jobs(unknown).empty());
  const Result<std::vector<QueueJob>> listing = list_queue_jobs_or_failure(unknown);
  ASSERT_FALSE(listing.ok());
  EXPECT_THAT(listing.error(), HasSubstr(unknown));
  const Status cancelled = cancel_all_jobs(unknown);
  ASSERT_FALSE(cancelled.ok());
  EXPECT_THAT(cancelled.error(), ::testing::StartsWith("CUPS cancel returned error: cancel: "));
  // The scheduler's own message is kept with its trailing newline.
  EXPECT_THAT(cancelled.error(), ::testing::EndsWith("\n"));
}

TEST(CupsQueueOnRealScheduler, ListsTheJobsOfAQueueNamedOutsideAscii) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  // Three names that differ only by a suffix or an accent, so only exact matching lists the right
  // jobs.
  const std::string accented = queues.add("\u00C9tiquette_Label", true);
  const std::string longer = queues.add("\u00C9tiquette_Label-2", true);
  const std::string plain = queues.add("Etiquette_Label", true);
  queues.submit_job(accented);
  queues.submit_job(accented);
  queues.submit_job(longer);
  queues.submit_job(plain);

  const Result<std::vector<QueueJob>> jobs = list_queue_jobs_or_failure(accented);
  ASSERT_TRUE(jobs.ok()) << jobs.error();
  ASSERT_EQ(jobs->size(), 2u) << "only this queue's jobs, not those of the queues named like it";
  EXPECT_EQ(jobs->at(0).id, 1u);
  EXPECT_EQ(jobs->at(1).id, 2u);
  EXPECT_THAT(jobs->at(0).document_name, ::testing::StartsWith("Job " + accented + "-"));
  EXPECT_EQ(list_queue_jobs(longer).size(), 1u);
  EXPECT_EQ(list_queue_jobs(plain).size(), 1u);

  EXPECT_TRUE(cancel_all_jobs(accented).ok());
  EXPECT_TRUE(list_queue_jobs(accented).empty());
  // Cancelling the accented queue leaves the job of the queue whose name extends it.
  EXPECT_EQ(list_queue_jobs(longer).size(), 1u);
}

}  // namespace
}  // namespace zumeli
