#pragma once

// A raw CUPS queue for the life of the object whose device is
// socket://127.0.0.1:PORT, so a LoopbackListener on that port receives what
// the queue prints, on the test run's private scheduler.

#include <unistd.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/cups_test_queues.h"

namespace zumeli::test {

class CupsRawQueue {
 public:
  // `port` names the queue as well, so queues of one test process differ by their ports.
  explicit CupsRawQueue(std::uint16_t port) : name_("zr" + std::to_string(::getpid()) + "_" + std::to_string(port)) {
    if (!cups_scheduler_running()) {
      ADD_FAILURE() << "no test CUPS scheduler (CUPS_SERVER) answers";
      return;
    }
    created_ = shell_succeeds("lpadmin -p " + name_ + " -E -v socket://127.0.0.1:" + std::to_string(port));
    if (!created_) ADD_FAILURE() << "lpadmin could not add " << name_;
  }
  CupsRawQueue(const CupsRawQueue&) = delete;
  CupsRawQueue& operator=(const CupsRawQueue&) = delete;
  ~CupsRawQueue() {
    if (created_) shell_succeeds("lpadmin -x " + name_);  // removes its jobs too
  }

  const std::string& name() const { return name_; }
  bool created() const { return created_; }

 private:
  std::string name_;
  bool created_ = false;
};

}  // namespace zumeli::test
