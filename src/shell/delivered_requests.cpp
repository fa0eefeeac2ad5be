/*
 * Runs each call once, naming it by its pair of callback ids. The first copy gets a wrapping
 * responder that records the answer and relays it to copies that arrived while it ran. Later
 * copies are answered from the record or wait for it. Only the latest kMostRemembered calls keep
 * their answers, while calls_by_id_ is never trimmed. A copy of an evicted call is therefore
 * refused as already run, and a call that reuses an id in another pair is refused.
 */
#include "shell/delivered_requests.h"

#include <utility>
#include <vector>

namespace zumeli::shell {
namespace {

// Callback "3" with error callback "4" gives "3/4".
std::string request_name(const Invocation& invocation) { return invocation.callback + '/' + invocation.error_callback; }

}  // namespace

std::string already_run_text() { return "the call has already run: it does not run again"; }

std::string ids_taken_text() { return "the call's callback ids were named by another call: it does not run"; }

struct DeliveredRequests::Delivery {
  std::optional<Answer> answer;
  std::vector<Responder> waiting_copies;
};

std::optional<Responder> DeliveredRequests::deliver(const Invocation& invocation, Responder reply) {
  const std::string name = request_name(invocation);
  if (const auto found = by_name_.find(name); found != by_name_.end()) {
    Delivery& delivery = *found->second;
    if (delivery.answer) {
      reply(*delivery.answer);
    } else {
      delivery.waiting_copies.push_back(std::move(reply));
    }
    return std::nullopt;
  }
  // Reached only when the call's Delivery was evicted but its ids are still known.
  if (const auto known = calls_by_id_.find(invocation.callback); known != calls_by_id_.end() && known->second == name) {
    reply(Answer::failure(already_run_text()));  // its answer is no longer kept
    return std::nullopt;
  }
  if (calls_by_id_.contains(invocation.callback) || calls_by_id_.contains(invocation.error_callback) ||
      invocation.callback == invocation.error_callback) {
    reply(Answer::failure(ids_taken_text()));
    return std::nullopt;
  }
  calls_by_id_.emplace(invocation.callback, name);
  calls_by_id_.emplace(invocation.error_callback, name);
  auto delivery = std::make_shared<Delivery>();
  by_name_.emplace(name, delivery);
  arrival_order_.push_back(name);
  // The evicted Delivery lives on in that call's wrapping responder, so copies already waiting on
  // it are still answered.
  if (arrival_order_.size() > kMostRemembered) {
    by_name_.erase(arrival_order_.front());
    arrival_order_.pop_front();
  }
  return [delivery, reply = std::move(reply)](Answer answer) {
    // Copied for the record and the waiting copies, then moved to the first copy's own responder
    // last.
    delivery->answer = answer;
    for (Responder& copy : std::exchange(delivery->waiting_copies, {})) copy(answer);
    reply(std::move(answer));
  };
}

}  // namespace zumeli::shell
