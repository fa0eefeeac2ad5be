/*
 * Checks how `DeliveredRequests` handles one call that can arrive twice, once on each of two
 * roads, here named "scheme" and "message". A call is keyed by its callback and error callback
 * ids. `deliver` returns a responder when the call should run, and nothing when it must not run
 * again. A repeat copy is answered with the first copy's answer, either when that answer comes or
 * at once if it has already come. Ids that clash with another call's pair are refused, and answers
 * beyond a bound are forgotten without ever running their calls again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/delivered_requests.h"

namespace zumeli {
namespace {

using shell::DeliveredRequests;
using shell::Invocation;

Invocation named(std::string callback, std::string error_callback) {
  // Only the two ids matter to the checks; the command and its arguments are the same in every
  // case.
  return Invocation{"print_raw", nlohmann::json::object(), std::move(callback), std::move(error_callback)};
}

// Every answer a responder was given, in order.
struct Answers {
  std::vector<std::string> seen;
  Responder responder(std::string road) {
    // Each answer is tagged with the road it came on, so the expected lists show which copy was
    // answered and in what order.
    return [this, road](Answer answer) { seen.push_back(road + ": " + answer.body); };
  }
};

// The two roads of one call, in either order: the copy that comes second
// gets the first one's answer, whether it comes while the call runs or after.
TEST(DeliveredRequests, ACallThatCameOnEitherRoadIsNotRunAgainAndGetsItsAnswer) {
  struct Case {
    const char* first;
    const char* second;
    bool second_after_answer;
  };
  const std::vector<Case> cases = {{"scheme", "message", false}, {"scheme", "message", true},
                                   {"message", "scheme", false}, {"message", "scheme", true},
                                   {"message", "message", true}, {"scheme", "scheme", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second + (c.second_after_answer ? " after the answer" : ""));
    DeliveredRequests delivered;
    Answers answers;
    std::optional<Responder> respond = delivered.deliver(named("11", "12"), answers.responder(c.first));
    ASSERT_TRUE(respond.has_value());
    // The answer comes before the second copy: the repeat is answered at once with the stored "7".
    if (c.second_after_answer) (*respond)(Answer::success("7"));
    EXPECT_FALSE(delivered.deliver(named("11", "12"), answers.responder(c.second)).has_value());
    // The repeat is still waiting here and gets "7" as soon as the first copy answers.
    if (!c.second_after_answer) (*respond)(Answer::success("7"));
    const std::string first = std::string(c.first) + ": 7";
    const std::string second = std::string(c.second) + ": 7";
    const std::vector<std::string> expected = c.second_after_answer ? std::vector<std::string>{first, second}
                                                                    : std::vector<std::string>{second, first};
    EXPECT_EQ(answers.seen, expected);
  }
}

TEST(DeliveredRequests, ACallOfItsOwnIdsIsRunAndOneThatNamesAnotherCallsIdIsRefused) {
  DeliveredRequests delivered;
  Answers answers;
  ASSERT_TRUE(delivered.deliver(named("11", "12"), answers.responder("first")).has_value());
  EXPECT_TRUE(delivered.deliver(named("21", "22"), answers.responder("other")).has_value());
  // The same callback id paired with another one, the pair turned round, one id for both.
  for (const Invocation& other : {named("11", "32"), named("42", "12"), named("12", "11"), named("51", "51")}) {
    SCOPED_TRACE(other.callback + "/" + other.error_callback);
    Answers refused;
    EXPECT_FALSE(delivered.deliver(other, refused.responder("message")).has_value());
    // The refusal is answered at once, on the refused copy's own responder.
    EXPECT_EQ(refused.seen, std::vector<std::string>{"message: " + shell::ids_taken_text()});
  }
  // Refusals never reach the responders of the calls whose ids they named.
  EXPECT_TRUE(answers.seen.empty());
}

TEST(DeliveredRequests, ForgetsTheOldestAnswersBeyondItsBoundButNeverRunsTheirCallsAgain) {
  DeliveredRequests delivered;
  Answers answers;
  const std::optional<Responder> oldest = delivered.deliver(named("1", "2"), answers.responder("scheme"));
  ASSERT_TRUE(oldest.has_value());
  // Adds kMostRemembered more calls, one more than the bound can hold beside the oldest, so the
  // oldest is the one forgotten.
  for (std::size_t i = 0; i < DeliveredRequests::kMostRemembered; ++i) {
    ASSERT_TRUE(delivered.deliver(named(std::to_string(1000 + i), std::to_string(5000 + i)), [](Answer) {}));
  }
  // Forgotten, yet still not run again: the repeat is answered at once with `already_run_text()`.
  EXPECT_FALSE(delivered.deliver(named("1", "2"), answers.responder("message")).has_value());
  (*oldest)(Answer::failure("CUPS lp failed: x"));
  EXPECT_EQ(answers.seen,
            (std::vector<std::string>{"message: " + shell::already_run_text(), "scheme: CUPS lp failed: x"}));
  Answers kept;
  // The oldest of the fillers is still remembered and unanswered, so its repeat is held back for
  // the answer to come.
  EXPECT_FALSE(delivered.deliver(named("1000", "5000"), kept.responder("message")).has_value());
  EXPECT_TRUE(kept.seen.empty()) << "waits for the answer it will get";
}

}  // namespace
}  // namespace zumeli
