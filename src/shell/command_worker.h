#pragma once

// Runs the application's command handler on one thread of its own, one request
// at a time in arrival order, so the window keeps drawing and answering while a
// command waits on a device. Each answer is handed back to the main thread.

#include "shell/shell.h"
#include "shell/work_queue.h"

namespace zumeli::shell {

class CommandWorker {
 public:
  CommandWorker(CommandHandler handler, MainThreadPost to_main);

  // Main thread. Queues the request; its responder is called, and released, on
  // the main thread: with the handler's answer, or "Command {name} not found"
  // when the handler does not know the name.
  void submit(Request request);

  // Main thread. Drops the queued requests unanswered, asks the running
  // command to stop (its request's stop token), then joins the thread.
  void stop() { queue_.stop(); }

 private:
  Answer run(Request request, std::stop_token stop) const;

  CommandHandler handler_;
  WorkQueue queue_;  // last: its thread may use the handler as soon as it runs
};

}  // namespace zumeli::shell
