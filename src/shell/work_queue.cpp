#include "shell/work_queue.h"

#include <pthread.h>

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

WorkQueue::WorkQueue(const char* name, MainThreadPost to_main)
    : name_(name), to_main_(std::move(to_main)), thread_([this] { serve(); }) {}

WorkQueue::~WorkQueue() { stop(); }

void WorkQueue::enqueue(Job job) {
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) return;  // released here, on the caller's thread
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkQueue::stop() {
  std::deque<Job> dropped;  // released here, on the main thread
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  stop_source_.request_stop();
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void WorkQueue::serve() {
  pthread_setname_np(pthread_self(), name_);
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job(stop_source_.get_token());
  }
}

}  // namespace zumeli::shell
