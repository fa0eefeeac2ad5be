#pragma once

// The requests that reached the host through the request scheme. The page
// posts a request again as a script message when its fetch fails, and a fetch
// fails too when the page unloads while its request waits for its answer: a
// message naming a request that is already here must not run it a second time.
// It gets that request's answer instead.
//
// The page draws a fresh pair of callback ids for every request and sends the
// same pair on both roads, so the pair names the request.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/request.h"
#include "shell/bridge_protocol.h"

namespace zumeli::shell {

class DeliveredRequests {
 public:
  // Enough for every request a page keeps waiting at once; the oldest go first.
  static constexpr std::size_t kMostRemembered = 1024;

  // Notes `invocation`, which came through the request scheme. The responder
  // given back answers `reply`, and every message that named the request.
  Responder deliver(const Invocation& invocation, Responder reply);

  // False when no request of that name came through the request scheme: the
  // message is to be run. Otherwise `settle` gets that request's answer, now
  // or once it comes.
  bool answer_again(const Invocation& invocation, Responder settle);

 private:
  struct Delivery;

  std::unordered_map<std::string, std::shared_ptr<Delivery>> by_name_;
  std::deque<std::string> arrival_order_;
};

}  // namespace zumeli::shell
