#include "shell/delivered_requests.h"

#include <optional>
#include <utility>
#include <vector>

namespace zumeli::shell {
namespace {

std::string request_name(const Invocation& invocation) { return invocation.callback + '/' + invocation.error_callback; }

}  // namespace

struct DeliveredRequests::Delivery {
  std::optional<Answer> answer;
  std::vector<Responder> waiting_messages;
};

Responder DeliveredRequests::deliver(const Invocation& invocation, Responder reply) {
  auto delivery = std::make_shared<Delivery>();
  const auto [entry, is_new] = by_name_.insert_or_assign(request_name(invocation), delivery);
  if (is_new) arrival_order_.push_back(entry->first);
  if (arrival_order_.size() > kMostRemembered) {
    by_name_.erase(arrival_order_.front());
    arrival_order_.pop_front();
  }
  return [delivery, reply = std::move(reply)](Answer answer) {
    delivery->answer = answer;
    for (Responder& settle : std::exchange(delivery->waiting_messages, {})) settle(answer);
    reply(std::move(answer));
  };
}

bool DeliveredRequests::answer_again(const Invocation& invocation, Responder settle) {
  const auto found = by_name_.find(request_name(invocation));
  if (found == by_name_.end()) return false;
  Delivery& delivery = *found->second;
  if (delivery.answer) {
    settle(*delivery.answer);
  } else {
    delivery.waiting_messages.push_back(std::move(settle));
  }
  return true;
}

}  // namespace zumeli::shell
