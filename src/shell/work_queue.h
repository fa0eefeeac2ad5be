#pragma once

// Work that must not hold the window's main loop: a thread of its own runs the
// jobs one at a time, in the order they came, and hands each result back to
// the main thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace zumeli::shell {

// Queues `work` to run on the main thread's loop.
using MainThreadPost = std::function<void(std::function<void()> work)>;

// Posts to the default GLib main context (the GTK main loop's).
void post_to_main_loop(std::function<void()> work);

class WorkQueue {
 public:
  // `name` names the thread (at most 15 characters), as the system shows it.
  WorkQueue(const char* name, MainThreadPost to_main);
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;
  ~WorkQueue();

  // Main thread. `work` runs on the queue's thread; `then` gets its result on
  // the main thread. `then` may hold what only the main thread may use or
  // release (toolkit objects, the page's responders): it is never run, copied
  // or released on the queue's thread, only moved through it.
  template <class Result>
  void submit(std::function<Result(std::stop_token)> work, std::function<void(Result)> then) {
    enqueue([work = std::move(work), then = std::move(then), to_main = to_main_](std::stop_token stop) mutable {
      Result result = work(std::move(stop));
      to_main([then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); });
    });
  }

  // Main thread. Drops the queued jobs, released here; asks the running one to
  // stop (the token its work was given) and waits for it to end.
  void stop();

 private:
  using Job = std::function<void(std::stop_token)>;
  void enqueue(Job job);
  void serve();

  const char* name_;
  MainThreadPost to_main_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::stop_source stop_source_;  // the token of every job
  std::thread thread_;            // last: it runs as soon as it is made
};

}  // namespace zumeli::shell
