#include "shell/command_worker.h"

#include <memory>
#include <optional>

#include <glib.h>

namespace zumeli::shell {

void post_to_main_loop(std::function<void()> work) {
  // An idle source always queues, from any thread; g_main_context_invoke
  // could run the work on the calling thread when the loop is not running.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

CommandWorker::CommandWorker(CommandHandler handler, MainThreadPost to_main)
    : handler_(std::move(handler)), to_main_(std::move(to_main)), thread_([this] { serve(); }) {}

CommandWorker::~CommandWorker() { stop(); }

void CommandWorker::submit(Request request) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(request));
  }
  wake_.notify_one();
}

void CommandWorker::stop() {
  std::deque<Request> dropped;  // released here, on the main thread, like every responder
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  stop_source_.request_stop();
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void CommandWorker::serve() {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    run_one(std::move(request));
  }
}

void CommandWorker::run_one(Request request) const {
  // The page's responder holds toolkit objects: it never runs, nor is
  // released, on this thread. It travels on to the main thread untouched.
  Responder respond = std::move(request.respond);
  auto answer = std::make_shared<std::optional<Answer>>();
  request.respond = [answer](Answer given) {
    if (!answer->has_value()) *answer = std::move(given);
  };
  const std::string name = request.command;
  request.stop = stop_source_.get_token();
  const bool handled = handler_ && handler_(std::move(request));
  Answer reply = !handled              ? Answer::failure(not_found_refusal(name))
                 : answer->has_value() ? std::move(**answer)
                                       : Answer::failure("Command " + name + " gave no answer");
  to_main_([respond = std::move(respond), reply = std::move(reply)]() mutable { respond(std::move(reply)); });
}

}  // namespace zumeli::shell
