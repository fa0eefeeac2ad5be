/*
 * Watches SIGTERM, SIGINT and SIGHUP as GLib main-loop sources. The stored callback runs once, at
 * the first of them, after every source has been removed.
 */
#include "shell/ending_signals.h"

#include <csignal>

#include <glib-unix.h>

namespace zumeli::shell {
namespace {

bool is_ignored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

EndingSignals::EndingSignals(std::function<void()> end) : end_(std::move(end)) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    // g_unix_signal_add installs its own handler, so a signal found ignored is skipped.
    if (!is_ignored(signal_number)) sources_.push_back(g_unix_signal_add(signal_number, on_signal, this));
  }
}

EndingSignals::~EndingSignals() { stop_watching(); }

void EndingSignals::stop_watching() {
  // GLib gives a signal back its default disposition when its last source goes.
  for (const guint source : sources_) g_source_remove(source);
  sources_.clear();
}

gboolean EndingSignals::on_signal(gpointer self) {
  auto* signals = static_cast<EndingSignals*>(self);
  signals->stop_watching();
  signals->end_();
  return G_SOURCE_REMOVE;
}

}  // namespace zumeli::shell
