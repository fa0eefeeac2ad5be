#pragma once

// Raw queues on the test run's private CUPS scheduler (CUPS_SERVER, set by
// CTest's cups_scheduler fixture) for the length of a test. Names are unique
// to the test process; the queues, their jobs and the default destination as
// it was before are put back at the end. The default destination is one for
// the whole scheduler, so test processes that use this take turns by locking
// the scheduler's folder, as the journeys that add queues do.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zumeli::test {

// Everything the command printed on standard output; its standard error is dropped.
inline std::string shell_output(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    ::pclose(pipe);
  }
  return output;
}

inline bool shell_succeeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The private scheduler's socket, or empty when CUPS_SERVER names none:
// without it the machine's own scheduler would be used, which tests never touch.
inline std::string test_cups_socket() {
  const char* server = std::getenv("CUPS_SERVER");
  return server && server[0] == '/' ? server : "";
}

// True when the private scheduler answers; a failure when CUPS_SERVER names
// one that does not. The scheduler is never started here.
inline bool cups_scheduler_running() {
  if (test_cups_socket().empty()) return false;
  if (shell_output("LC_ALL=C lpstat -r").find("is running") != std::string::npos) return true;
  ADD_FAILURE() << "the test CUPS scheduler at " << test_cups_socket() << " does not answer";
  return false;
}

class CupsTestQueues {
 public:
  CupsTestQueues() : prefix_("zt" + std::to_string(::getpid()) + "_") {
    const std::string socket = test_cups_socket();
    if (socket.empty()) {
      ADD_FAILURE() << "no test CUPS scheduler (CUPS_SERVER) for the queues";
      return;
    }
    ready_ = true;
    const std::string folder = socket.substr(0, socket.rfind('/'));
    lock_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_fd_ >= 0) {
      while (::flock(lock_fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    // Read by its English words, whatever the run's language.
    const std::string current = shell_output("LC_ALL=C LANGUAGE= lpstat -d");
    const std::size_t colon = current.find(':');
    if (colon != std::string::npos) {
      previous_default_ = current.substr(colon + 1);
      previous_default_.erase(0, previous_default_.find_first_not_of(" \t"));
      previous_default_.erase(previous_default_.find_last_not_of(" \t\r\n") + 1);
    }
  }
  CupsTestQueues(const CupsTestQueues&) = delete;
  CupsTestQueues& operator=(const CupsTestQueues&) = delete;
  ~CupsTestQueues() {
    for (const std::string& queue : queues_) {
      shell_succeeds("cancel -a " + queue);
      shell_succeeds("lpadmin -x " + queue);
    }
    if (default_changed_ && !previous_default_.empty()) shell_succeeds("lpadmin -d " + previous_default_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }

  // Adds a raw queue "{prefix}{suffix}" whose device is a loopback port, by
  // default one where nothing listens; a held queue keeps every job waiting.
  std::string add(const std::string& suffix, bool held = false, std::uint16_t port = 9) {
    const std::string queue = prefix_ + suffix;
    if (!ready_) return queue;
    queues_.push_back(queue);
    EXPECT_TRUE(shell_succeeds("lpadmin -p " + queue + " -E -v socket://127.0.0.1:" + std::to_string(port)));
    if (held) {
      EXPECT_TRUE(shell_succeeds("cupsdisable " + queue));
    }
    return queue;
  }

  // Stops the queue with `message` as its state message, as a printer tells
  // its state ("printer door open"); its jobs wait.
  void stop_with_message(const std::string& queue, const std::string& message) {
    if (!ready_) return;
    EXPECT_TRUE(shell_succeeds("cupsdisable -r '" + message + "' " + queue));
  }

  void make_default(const std::string& queue) {
    if (!ready_) return;
    default_changed_ = true;
    EXPECT_TRUE(shell_succeeds("lpadmin -d " + queue));
  }

  void submit_job(const std::string& queue) {
    if (!ready_) return;
    EXPECT_TRUE(shell_succeeds("printf 'SIZE 58 mm,40 mm\\r\\n' | lp -d " + queue + " -o raw"));
  }

  const std::string& prefix() const { return prefix_; }

 private:
  bool ready_ = false;  // false: no private scheduler, so nothing is sent anywhere
  int lock_fd_ = -1;
  std::string prefix_;
  std::string previous_default_;
  bool default_changed_ = false;
  std::vector<std::string> queues_;
};

}  // namespace zumeli::test
