#pragma once

// Runs the application's command handler on one thread of its own, one request
// at a time in arrival order, so the window keeps drawing and answering while a
// command waits on a device. Each answer is handed back to the main thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "shell/shell.h"

namespace zumeli::shell {

// Queues `work` to run on the main thread's loop.
using MainThreadPost = std::function<void(std::function<void()> work)>;

// Posts to the default GLib main context (the GTK main loop's).
void post_to_main_loop(std::function<void()> work);

class CommandWorker {
 public:
  CommandWorker(CommandHandler handler, MainThreadPost to_main);
  CommandWorker(const CommandWorker&) = delete;
  CommandWorker& operator=(const CommandWorker&) = delete;
  ~CommandWorker();

  // Main thread. Queues the request; its responder is called, and released, on
  // the main thread: with the handler's answer, or "Command {name} not found"
  // when the handler does not know the name.
  void submit(Request request);

  // Main thread. Drops the queued requests unanswered, asks the running
  // command to stop (its request's stop token), then joins the thread.
  void stop();

 private:
  void serve();
  void run_one(Request request) const;

  CommandHandler handler_;
  MainThreadPost to_main_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  bool stopping_ = false;
  std::stop_source stop_source_;  // every request's stop token
  std::thread thread_;
};

}  // namespace zumeli::shell
