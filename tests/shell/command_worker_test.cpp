/*
 * Checks that the worker runs submitted commands on another thread, one at a time and in the order
 * they came, and that each answer reaches its responder on the thread running the default GLib
 * main context. The handler given to the worker does the work, and its `false` return means the
 * worker itself answers that the command is unknown. `shell::post_to_main_loop` carries answers
 * back, so each answer shows up only after the test iterates the main context. A second test
 * checks that the main loop stays free while a command runs. A third checks that `stop()` ends the
 * running command through its stop token and never starts queued ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <glib.h>

#include "shell/command_worker.h"

namespace zumeli {
namespace {

using namespace std::chrono_literals;

// Runs the default main context until `done` holds, at most five seconds.
template <class Predicate>
bool iterate_until(Predicate done) {
  // The bound keeps a hung worker from hanging the test; five seconds is far above the 20 ms each
  // handler sleeps.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  // Checked once more after the loop, so the caller learns whether the condition held, not just
  // that time ran out.
  return done();
}

TEST(CommandWorker, RunsCommandsOneAtATimeInArrivalOrderAndAnswersOnTheMainThread) {
  const std::thread::id main_thread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> events;  // "start N" and "end N" as the handler sees them
  std::atomic<int> running = 0;
  std::atomic<bool> overlapped = false;
  shell::CommandWorker worker(
      [&](Request request) {
        // Returning false without responding makes the worker answer on its own; the expected
        // answers show that text as "Command unknown not found".
        if (request.command == "unknown") return false;
        if (std::this_thread::get_id() == main_thread) ADD_FAILURE() << "handler on the main thread";
        // A second handler entering while one runs would push the count to 2, which marks the run
        // as overlapped.
        if (++running > 1) overlapped = true;
        {
          const std::lock_guard lock(mutex);
          events.push_back("start " + request.command);
        }
        // The sleep keeps each command running long enough that an overlapping start would fall
        // between "start" and "end" and show in `events`.
        std::this_thread::sleep_for(20ms);
        {
          const std::lock_guard lock(mutex);
          events.push_back("end " + request.command);
        }
        --running;
        request.respond(Answer::success("\"" + request.command + "\""));
        // Only the first response per request reaches the responder: the expected answers hold
        // exactly one entry per name and no "second answer".
        request.respond(Answer::success("\"second answer\""));
        return true;
      },
      shell::post_to_main_loop);

  std::vector<std::string> answers;
  std::vector<bool> on_main;
  // All four are queued before the main context is iterated, so the order in `answers` comes from
  // the worker, not from timing.
  for (std::string name : {"a", "b", "unknown", "c"}) {
    worker.submit(Request{name, nlohmann::json::object(),
                          [&, name](Answer answer) {
                            answers.push_back(name + "=" + answer.body);
                            on_main.push_back(std::this_thread::get_id() == main_thread);
                          },
                          nullptr});
  }
  ASSERT_TRUE(iterate_until([&] { return answers.size() == 4; }));
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(events, (std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c"}));
  // "unknown" keeps its place between b and c, so the refusal goes through the same ordered queue
  // as the answers.
  EXPECT_EQ(answers, (std::vector<std::string>{"a=\"a\"", "b=\"b\"", "unknown=Command unknown not found", "c=\"c\""}));
  EXPECT_EQ(on_main, (std::vector<bool>{true, true, true, true}));
}

TEST(CommandWorker, KeepsTheMainLoopFreeWhileACommandRunsAndFinishesItBeforeStopping) {
  std::atomic<bool> started = false;
  std::atomic<bool> release = false;
  shell::CommandWorker worker(
      [&](Request request) {
        started = true;
        // At most 500 waits of 10 ms, so the handler ends by itself after about five seconds if
        // `release` is never set.
        for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(10ms);
        request.respond(Answer::success("null"));
        return true;
      },
      shell::post_to_main_loop);
  bool answered = false;
  worker.submit(Request{"slow", nlohmann::json::object(), [&](const Answer&) { answered = true; }, nullptr});
  // Only a running command is let finish; a queued one would be dropped.
  ASSERT_TRUE(iterate_until([&] { return started.load(); }));

  // The main loop keeps dispatching its own work while the command waits.
  int ticks = 0;
  // An idle source that runs again until it has counted 3; it can reach 3 only if the main context
  // is dispatched while the command is still blocked.
  g_idle_add(
      +[](gpointer count) -> gboolean { return ++*static_cast<int*>(count) < 3 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE; },
      &ticks);
  ASSERT_TRUE(iterate_until([&] { return ticks == 3; }));
  // The command is still held, so no answer can have been posted yet.
  EXPECT_FALSE(answered);

  release = true;
  // The answer is posted to the main loop, not delivered, so `answered` becomes true only once the
  // context is iterated below.
  worker.stop();  // joins after the running command
  ASSERT_TRUE(iterate_until([&] { return answered; }));
}

TEST(CommandWorker, StopEndsTheRunningCommandThroughItsTokenAndNeverStartsTheQueuedOnes) {
  const std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<bool> started = false;
  std::mutex mutex;
  std::vector<std::string> ran;
  shell::CommandWorker worker(
      [&](Request request) {
        {
          const std::lock_guard lock(mutex);
          ran.push_back(request.command);
        }
        started = true;
        // Waits for the stop alone, as a hung tool would without it (bounded for the test's sake).
        std::mutex waiting;
        // Nothing ever notifies this variable, so the wait below ends only on the request's stop
        // token or on the 10 s bound.
        std::condition_variable_any never_notified;
        std::unique_lock lock(waiting);
        // The predicate is always false, so a spurious wake-up cannot end the wait early.
        never_notified.wait_for(lock, request.stop, 10s, [] { return false; });
        // "stopped" is sent only if the token really saw a stop request, so the expected answer
        // proves the stop reached the running handler.
        request.respond(Answer::failure(request.stop.stop_requested() ? "stopped" : "never stopped"));
        return true;
      },
      shell::post_to_main_loop);

  // Each responder notes the thread that releases it.
  struct ReleaseNote {
    std::vector<bool>* on_main;
    std::thread::id main_thread;
    // Records, when the responder holding it is destroyed, whether that happened on the main
    // thread.
    ~ReleaseNote() { on_main->push_back(std::this_thread::get_id() == main_thread); }
  };
  std::vector<bool> released_on_main;
  std::vector<std::string> answers;
  for (std::string name : {"running", "queued 1", "queued 2"}) {
    // Shared and captured by the responder, so the note is destroyed only when the last copy of
    // that responder is released.
    auto note = std::make_shared<ReleaseNote>(&released_on_main, main_thread);
    worker.submit(Request{name, nlohmann::json::object(),
                          [&answers, name, note](const Answer& answer) { answers.push_back(name + "=" + answer.body); },
                          nullptr});
  }
  ASSERT_TRUE(iterate_until([&] { return started.load(); }));

  worker.stop();  // returns only once the running command has ended
  // Checked right after `stop()` returns: the queued commands never reached the handler.
  EXPECT_EQ(ran, std::vector<std::string>{"running"});
  // The two queued responders are released without being called, so there is one answer but three
  // release notes.
  ASSERT_TRUE(iterate_until([&] { return answers.size() == 1 && released_on_main.size() == 3; }));
  EXPECT_EQ(answers, std::vector<std::string>{"running=stopped"});
  // Even the dropped responders are released on the main thread, never on the worker thread.
  EXPECT_EQ(released_on_main, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace zumeli
