/*
 * Runs each request on the work queue's thread: submit sets the page's responder aside for the
 * queue to call on the main thread with the answer run returns. run gives the handler a responder
 * that keeps only the first answer in a shared slot, and turns an unknown name or a missing answer
 * into a failure.
 */
#include "shell/command_worker.h"

#include <memory>
#include <optional>

namespace zumeli::shell {

CommandWorker::CommandWorker(CommandHandler handler, MainThreadPost to_main)
    : handler_(std::move(handler)), queue_("run-commands", std::move(to_main)) {}

void CommandWorker::submit(Request request) {
  // The page's responder holds toolkit objects: it travels to the main thread
  // untouched, and the handler answers a stand-in.
  Responder respond = std::move(request.respond);
  queue_.submit<Answer>(
      [this, request = std::move(request)](std::stop_token stop) mutable { return run(std::move(request), stop); },
      std::move(respond));
}

Answer CommandWorker::run(Request request, std::stop_token stop) const {
  auto answer = std::make_shared<std::optional<Answer>>();
  request.respond = [answer](Answer given) {
    if (!answer->has_value()) *answer = std::move(given);
  };
  const std::string name = request.command;
  request.stop = std::move(stop);
  const bool handled = handler_ && handler_(std::move(request));
  if (!handled) return Answer::failure(not_found_refusal(name));
  // The slot is read only once the handler returns, so an answer given later is not passed on.
  if (!answer->has_value()) return Answer::failure("Command " + name + " gave no answer");
  return std::move(**answer);
}

}  // namespace zumeli::shell
