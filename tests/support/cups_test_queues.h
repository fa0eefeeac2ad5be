#pragma once

// Raw queues on the machine's real CUPS scheduler for the length of a test.
// Names are unique to the test process; the queues, their jobs and the
// default destination as it was before are put back at the end. The default
// destination is one for the whole machine, so test processes that use this
// take turns through a lock file.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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

inline bool shell_succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Starts the scheduler when it does not run yet; false when it cannot be started.
inline bool cups_scheduler_running() {
  const char* source = std::getenv("ZUMELI_SOURCE_DIR");
  const std::string script = std::string(source ? source : ".") + "/scripts/start-cupsd.sh";
  return shell_succeeds("bash '" + script + "'");
}

class CupsTestQueues {
 public:
  CupsTestQueues() : prefix_("zt" + std::to_string(::getpid()) + "_") {
    lock_fd_ = ::open("/tmp/zumeli-test-cups.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_fd_ >= 0) {
      while (::flock(lock_fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    const std::string current = shell_output("lpstat -d");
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

  // Adds a raw queue "{prefix}{suffix}" whose device is a loopback port where
  // nothing listens; a held queue keeps every job waiting.
  std::string add(const std::string& suffix, bool held = false) {
    const std::string queue = prefix_ + suffix;
    queues_.push_back(queue);
    EXPECT_TRUE(shell_succeeds("lpadmin -p " + queue + " -E -v socket://127.0.0.1:9"));
    if (held) {
      EXPECT_TRUE(shell_succeeds("cupsdisable " + queue));
    }
    return queue;
  }

  void make_default(const std::string& queue) {
    default_changed_ = true;
    EXPECT_TRUE(shell_succeeds("lpadmin -d " + queue));
  }

  void submit_job(const std::string& queue) {
    EXPECT_TRUE(shell_succeeds("printf 'SIZE 58 mm,40 mm\\r\\n' | lp -d " + queue + " -o raw"));
  }

  const std::string& prefix() const { return prefix_; }

 private:
  int lock_fd_ = -1;
  std::string prefix_;
  std::string previous_default_;
  bool default_changed_ = false;
  std::vector<std::string> queues_;
};

}  // namespace zumeli::test
