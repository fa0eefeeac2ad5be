#pragma once

// The calls that reached the host, on either road. The page posts a call
// again as a script message when its fetch fails, yet a failed fetch may still
// reach the host, before or after that message; a fetch fails too when the
// page unloads while its request waits for its answer. A call runs once: the
// second road's copy gets the first one's answer instead.
//
// The page draws a fresh pair of callback ids for every call and sends the
// same pair on both roads, so the pair names the call. An id that an earlier
// call named, paired otherwise, belongs to that call: answering it would
// settle that call's promise, so such a call is refused.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/request.h"
#include "shell/bridge_protocol.h"

namespace zumeli::shell {

class DeliveredRequests {
 public:
  // Answers kept for calls that come again; the oldest go first. Their ids
  // are kept for the life of the shell, a few dozen bytes a call.
  static constexpr std::size_t kMostRemembered = 1024;

  // Notes `invocation`, which came on either road. For the first call that
  // names its callbacks, gives the responder that answers `reply` and every
  // later copy of the call: the call is to be run. Otherwise gives nothing,
  // and `reply` gets the first copy's answer, now or once it comes, or the
  // refusal of a call that is not run again.
  std::optional<Responder> deliver(const Invocation& invocation, Responder reply);

 private:
  struct Delivery;

  std::unordered_map<std::string, std::shared_ptr<Delivery>> by_name_;
  std::deque<std::string> arrival_order_;
  std::unordered_map<std::string, std::string> calls_by_id_;  // each id named, to the name of its call
};

// What a copy of a call is refused with when the first copy's answer is no longer kept.
std::string already_run_text();
// What a call is refused with when another call named one of its callback ids.
std::string ids_taken_text();

}  // namespace zumeli::shell
