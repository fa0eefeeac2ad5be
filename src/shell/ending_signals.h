#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, a service manager, Ctrl+C in a
// terminal) end the program the way closing its window does, so the command
// that runs stops its tool and frees what it holds. They arrive through the
// main loop. A signal the program was started with ignored (nohup, a
// background job) stays ignored.

#include <functional>
#include <vector>

#include <glib.h>

namespace zumeli::shell {

class EndingSignals {
 public:
  // `end` runs on the main loop at the first of the signals. From then on, and
  // once this is gone, the signals have their default effect again: a second
  // one ends the process at once.
  explicit EndingSignals(std::function<void()> end);
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;
  ~EndingSignals();

 private:
  static gboolean on_signal(gpointer self);
  void stop_watching();

  std::function<void()> end_;
  std::vector<guint> sources_;
};

}  // namespace zumeli::shell
