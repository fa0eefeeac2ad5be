#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/delivered_requests.h"

namespace zumeli {
namespace {

using shell::DeliveredRequests;
using shell::Invocation;

Invocation named(std::string callback, std::string error_callback) {
  return Invocation{"print_raw", nlohmann::json::object(), std::move(callback), std::move(error_callback)};
}

// Every answer a responder was given, in order.
struct Answers {
  std::vector<std::string> seen;
  Responder responder(std::string road) {
    return [this, road](Answer answer) { seen.push_back(road + ": " + answer.body); };
  }
};

TEST(DeliveredRequests, AMessageNamingADeliveredRequestGetsItsAnswerInsteadOfRunningIt) {
  struct Case {
    const char* name;
    bool message_after_answer;
  };
  for (const Case c : {Case{"while it runs", false}, Case{"after its answer", true}}) {
    DeliveredRequests delivered;
    Answers answers;
    Responder respond = delivered.deliver(named("11", "12"), answers.responder("scheme"));
    if (c.message_after_answer) respond(Answer::success("7"));
    EXPECT_TRUE(delivered.answer_again(named("11", "12"), answers.responder("message"))) << c.name;
    if (!c.message_after_answer) respond(Answer::success("7"));
    const std::vector<std::string> expected = c.message_after_answer
                                                  ? std::vector<std::string>{"scheme: 7", "message: 7"}
                                                  : std::vector<std::string>{"message: 7", "scheme: 7"};
    EXPECT_EQ(answers.seen, expected) << c.name;
  }
}

TEST(DeliveredRequests, AMessageForARequestTheSchemeNeverBroughtIsRun) {
  DeliveredRequests delivered;
  Answers answers;
  delivered.deliver(named("11", "12"), answers.responder("scheme"));
  // Another request, or the same callback id paired with another one.
  for (const Invocation& other : {named("21", "22"), named("11", "22"), named("12", "11")}) {
    EXPECT_FALSE(delivered.answer_again(other, answers.responder("message"))) << other.callback << other.error_callback;
  }
  EXPECT_TRUE(answers.seen.empty());
}

TEST(DeliveredRequests, ForgetsTheOldestBeyondItsBoundWhileTheirAnswersStillArrive) {
  DeliveredRequests delivered;
  Answers answers;
  const Responder oldest = delivered.deliver(named("1", "2"), answers.responder("scheme"));
  std::vector<Responder> later;
  for (std::size_t i = 0; i < DeliveredRequests::kMostRemembered; ++i) {
    later.push_back(delivered.deliver(named(std::to_string(1000 + i), "9"), [](Answer) {}));
  }
  EXPECT_FALSE(delivered.answer_again(named("1", "2"), answers.responder("message")));
  EXPECT_TRUE(delivered.answer_again(named("1000", "9"), [](Answer) {}));
  oldest(Answer::failure("CUPS lp failed: x"));
  EXPECT_EQ(answers.seen, std::vector<std::string>{"scheme: CUPS lp failed: x"});
}

}  // namespace
}  // namespace zumeli
