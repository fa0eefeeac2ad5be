// What auto-detection answers of the jobs it set out to cancel, through the
// real command handler against the private scheduler, with a `cancel` and an
// `lpstat` of the test's own first on the search path for the cases a real
// scheduler does not give on demand: a refused cancel, a listing that fails or
// hangs, jobs that arrive meanwhile, a cancel that cancels and then fails.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_handler.h"
#include "support/cups_test_queues.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

using nlohmann::json;

std::string real_tool(const std::string& name) {
  std::string found = test::shell_output("command -v " + name);
  while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
  return found;
}

// The queue's CUPS job ids as the real `lpstat` lists them.
std::vector<std::string> waiting_job_ids(const std::string& lpstat, const std::string& queue) {
  std::vector<std::string> ids;
  const std::string listing = test::shell_output(lpstat + " -o " + queue);
  std::size_t line_start = 0;
  while (line_start < listing.size()) {
    std::size_t line_end = listing.find('\n', line_start);
    if (line_end == std::string::npos) line_end = listing.size();
    const std::string line = listing.substr(line_start, line_end - line_start);
    const std::size_t word_end = line.find_first_of(" \t");
    if (!line.empty()) ids.push_back(line.substr(0, word_end));
    line_start = line_end + 1;
  }
  return ids;
}

// `cancel` and `lpstat` of the test's own, first on the search path. `cancel`
// runs `cancel_body`, which finds the real tool in $REAL_CANCEL and may create
// the file $BREAK_LISTING; from then on `lpstat -o` runs `failing_listing`.
// Every other run of `lpstat` is the real tool's.
class FakeCupsTools {
 public:
  FakeCupsTools(const std::string& cancel_body, const std::string& failing_listing) {
    EXPECT_FALSE(real_lpstat_.empty());
    EXPECT_FALSE(real_cancel_.empty());
    const std::string broken = (folder_.path() / "listing-fails").string();
    folder_.write_program("lpstat", "if [ \"$1\" = -o ] && [ -f '" + broken + "' ]; then\n:\n" + failing_listing +
                                        "\nfi\nexec '" + real_lpstat_ + "' \"$@\"");
    folder_.write_program("cancel",
                          "REAL_CANCEL='" + real_cancel_ + "'\nBREAK_LISTING='" + broken + "'\n" + cancel_body);
  }

  const std::string& real_lpstat() const { return real_lpstat_; }

 private:
  std::string real_lpstat_ = real_tool("lpstat");
  std::string real_cancel_ = real_tool("cancel");
  test::TempDirectory folder_;
  test::ScopedSearchPath search_path_{folder_.path().string() + ":" + std::getenv("PATH")};
};

Answer handle(const std::string& command, json arguments) {
  Answer answer{false, "no answer"};
  Request request{command, std::move(arguments), [&answer](Answer given) { answer = std::move(given); }, nullptr};
  EXPECT_TRUE(command_handler(std::move(request)));
  return answer;
}

const std::string kRefusedCancel = "echo 'cancel: cancel-job failed: Not authorized' >&2\nexit 1";
const std::string kRefusedCancelBreakingTheListing = "touch \"$BREAK_LISTING\"\n" + kRefusedCancel;
const std::string kRefusedListing = "echo 'lpstat: Unable to connect to server: Connection refused' >&2\nexit 1";

struct ChoiceCase {
  const char* what;
  std::string cancel;  // the fake's body
  std::string failing_listing;
  const char* told;  // which member of "jobsOnChoice" holds the two held jobs
  int new_jobs;      // jobs that arrived during the choice and wait afterwards
};

void PrintTo(const ChoiceCase& choice, std::ostream* os) { *os << choice.what; }

class AutoDetectJobs : public testing::TestWithParam<ChoiceCase> {};

TEST_P(AutoDetectJobs, AnswersWhatBecameOfTheJobsItSetOutToCancel) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string label = queues.add("Label_Choice", true);
  queues.make_default(label);
  queues.submit_job(label);
  queues.submit_job(label);
  const FakeCupsTools tools(GetParam().cancel, GetParam().failing_listing);
  const std::vector<std::string> held = waiting_job_ids(tools.real_lpstat(), label);
  ASSERT_EQ(held.size(), 2u);

  const Answer answer = handle("auto_detect_printer", json::object());
  ASSERT_TRUE(answer.ok) << answer.body;
  const json chosen = json::parse(answer.body);
  EXPECT_EQ(chosen["name"], label);
  EXPECT_EQ(chosen["jobCount"], 2) << "the record is the one discovery made";
  json expected = {
      {"queue", label}, {"cancelled", json::array()}, {"stillWaiting", json::array()}, {"notKnown", json::array()}};
  expected[GetParam().told] = held;
  EXPECT_EQ(chosen["jobsOnChoice"], expected);

  const std::vector<std::string> waiting = waiting_job_ids(tools.real_lpstat(), label);
  if (std::string(GetParam().told) == "cancelled") {
    EXPECT_EQ(waiting.size(), static_cast<std::size_t>(GetParam().new_jobs));
    for (const std::string& id : held) EXPECT_EQ(std::count(waiting.begin(), waiting.end(), id), 0) << id;
  } else {
    EXPECT_EQ(waiting, held) << "the refused jobs still wait";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoDetectJobs,
                         testing::Values(ChoiceCase{"refused_then_the_listing_fails", kRefusedCancelBreakingTheListing,
                                                    kRefusedListing, "notKnown", 0},
                                         // the listing runs into the tools' time limit
                                         ChoiceCase{"refused_then_the_listing_hangs", kRefusedCancelBreakingTheListing,
                                                    "exec sleep 30", "notKnown", 0},
                                         ChoiceCase{"refused_and_listed", kRefusedCancel, "", "stillWaiting", 0},
                                         ChoiceCase{"cancelled_then_two_new_jobs_arrive",
                                                    "\"$REAL_CANCEL\" \"$@\" || exit 1\n"
                                                    "printf 'SIZE 58 mm,40 mm\\r\\n' | lp -d \"$2\" -o raw >/dev/null\n"
                                                    "printf 'SIZE 58 mm,40 mm\\r\\n' | lp -d \"$2\" -o raw >/dev/null",
                                                    "", "cancelled", 2}),
                         [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.what); });

TEST(ClearPrinterJobs, ACancelThatCancelsAndThenFailsIsAnsweredAsItsError) {
  if (!test::cups_scheduler_running())
    GTEST_SKIP() << "no test CUPS scheduler: run through ctest, which sets CUPS_SERVER";
  test::CupsTestQueues queues;
  const std::string label = queues.add("Label_Flush", true);
  queues.submit_job(label);
  queues.submit_job(label);
  const FakeCupsTools tools("\"$REAL_CANCEL\" \"$@\"\necho 'cancel: lost the scheduler' >&2\nexit 1", "");

  const Answer cleared = handle("clear_printer_jobs", {{"printerName", label}});
  EXPECT_FALSE(cleared.ok);
  EXPECT_EQ(cleared.body, "CUPS cancel returned error: cancel: lost the scheduler\n");
  // what the page scans afterwards shows the jobs gone
  const Answer listed = handle("get_printer_queue", {{"printerName", label}});
  EXPECT_EQ(listed.body, "[]");
}

}  // namespace
}  // namespace zumeli
