#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/stop_wake.h"

namespace zumeli::platform {
namespace {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  FileDescriptor read_end;
  FileDescriptor write_end;
};

// Returns the error number, 0 on success.
int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pipe.read_end = FileDescriptor(fds[0]);
  pipe.write_end = FileDescriptor(fds[1]);
  return 0;
}

// Keeps SIGPIPE from ending the process while this thread writes to a pipe
// whose reader may be gone; the write then fails with EPIPE instead. The
// process-wide disposition stays untouched: the signal is blocked in this
// thread only, and one raised by our own writes is taken off before the old
// mask comes back.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigset_t sigpipe_only;
    sigemptyset(&sigpipe_only);
    sigaddset(&sigpipe_only, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &sigpipe_only, &previous_mask_);
  }
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;
  ~SigpipeGuard() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        sigset_t sigpipe_only;
        sigemptyset(&sigpipe_only);
        sigaddset(&sigpipe_only, SIGPIPE);
        const timespec no_wait{0, 0};
        while (sigtimedwait(&sigpipe_only, nullptr, &no_wait) == -1 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
  }

 private:
  sigset_t previous_mask_{};
  bool was_pending_ = false;
};

// The application's environment as NAME=VALUE items, with `changes` made.
std::vector<std::string> changed_environment(const EnvironmentChanges& changes) {
  const auto is_changed = [&](std::string_view name) {
    return std::any_of(changes.set.begin(), changes.set.end(), [&](const auto& item) { return item.first == name; }) ||
           std::find(changes.removed.begin(), changes.removed.end(), name) != changes.removed.end();
  };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view item(*entry);
    if (!is_changed(item.substr(0, item.find('=')))) entries.emplace_back(item);
  }
  for (const auto& [name, value] : changes.set) entries.push_back(name + "=" + value);
  return entries;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The child starts with no blocked signals and the default SIGPIPE action,
    // whatever the calling thread has set up for itself.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // A group of its own: a child that has to be stopped is stopped with
    // whatever it started, which might hold its output pipes open.
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }

  void connect(int parent_fd, int child_fd) { posix_spawn_file_actions_adddup2(&actions_, parent_fd, child_fd); }
  void open_null_input() { posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0); }
  // Last, after the standard streams are in place: whatever the rest of the
  // application opened without close-on-exec never reaches the child.
  void close_inherited_descriptors() { posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1); }

  // Returns the error number, 0 on success.
  int spawn(const std::string& program, const std::vector<std::string>& arguments,
            const EnvironmentChanges& environment, pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (environment.set.empty() && environment.removed.empty()) {
      return posix_spawnp(&pid, program.c_str(), &actions_, &attributes_, argv.data(), environ);
    }
    std::vector<std::string> entries = changed_environment(environment);
    std::vector<char*> envp;
    envp.reserve(entries.size() + 1);
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    return posix_spawnp(&pid, program.c_str(), &actions_, &attributes_, argv.data(), envp.data());
  }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

// Waits for `pid` to end and collects it; its exit status is not read.
void collect(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
}

// A child whose input write failed is not waited for, but it must not stay a
// zombie for the rest of the application's life: a detached thread collects it.
void reap_in_background(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) != 0) return;
  try {
    std::thread([pid] { collect(pid); }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the zombie stays until the application ends.
  }
}

RunOutcome failure(RunStage stage, std::string cause) {
  RunOutcome outcome;
  outcome.failure = RunFailure{stage, std::move(cause)};
  return outcome;
}

std::string duration_text(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

std::string stopped_text(std::string_view program) { return std::string(program) + " was stopped before it ended"; }

// Kills the child's whole group and collects the child; SIGKILL cannot be
// caught, so the collection does not wait on the child's good will.
void kill_and_collect(pid_t pid) {
  ::kill(-pid, SIGKILL);
  collect(pid);
}

// Returns the error number of a failed read, 0 otherwise; closes `fd` at its end.
int read_available(FileDescriptor& fd, std::string& sink) {
  char buffer[16384];
  const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
  if (count > 0) {
    sink.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0) {
    fd.reset();
  } else if (errno != EINTR && errno != EAGAIN) {
    const int error_number = errno;
    fd.reset();
    return error_number;
  }
  return 0;
}

struct WriteProgress {
  std::span<const std::uint8_t> remaining;
  std::optional<std::string> failure;
};

void write_available(FileDescriptor& fd, WriteProgress& progress) {
  const ssize_t count = ::write(fd.get(), progress.remaining.data(), progress.remaining.size());
  if (count > 0) {
    progress.remaining = progress.remaining.subspan(static_cast<std::size_t>(count));
    if (progress.remaining.empty()) fd.reset();  // end of data
  } else if (count == 0) {
    progress.failure = "failed to write whole buffer";
  } else if (errno != EINTR && errno != EAGAIN) {
    progress.failure = os_error_text(errno);
  }
}

// The system reads each item only up to a NUL: the child would get other arguments than asked.
bool holds_nul(std::string_view program, const std::vector<std::string>& arguments) {
  if (program.find('\0') != std::string_view::npos) return true;
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) return true;
  }
  return false;
}

RunOutcome run(std::string_view program, const std::vector<std::string>& arguments,
               std::optional<std::span<const std::uint8_t>> input, std::chrono::milliseconds time_limit,
               std::stop_token stop, const EnvironmentChanges& environment) {
  if (holds_nul(program, arguments)) return failure(RunStage::start, os_error_text(EINVAL));
  if (stop.stop_requested()) return failure(RunStage::start, stopped_text(program));
  const StopWake stop_wake(std::move(stop));
  if (const int error_number = stop_wake.setup_error()) return failure(RunStage::start, os_error_text(error_number));
  Pipe input_pipe;
  Pipe output_pipe;
  Pipe error_pipe;
  if (input) {
    if (const int error_number = make_pipe(input_pipe)) return failure(RunStage::start, os_error_text(error_number));
  }
  if (const int error_number = make_pipe(output_pipe)) return failure(RunStage::start, os_error_text(error_number));
  if (const int error_number = make_pipe(error_pipe)) return failure(RunStage::start, os_error_text(error_number));

  SpawnSetup setup;
  if (input) {
    setup.connect(input_pipe.read_end.get(), STDIN_FILENO);
  } else {
    setup.open_null_input();
  }
  setup.connect(output_pipe.write_end.get(), STDOUT_FILENO);
  setup.connect(error_pipe.write_end.get(), STDERR_FILENO);
  setup.close_inherited_descriptors();
  pid_t pid = -1;
  if (const int error_number = setup.spawn(std::string(program), arguments, environment, pid)) {
    return failure(RunStage::start, os_error_text(error_number));
  }
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  // Readable once the child has ended: the wait for it shares the time limit.
  // Safe from reuse: the pid stays the child's until it is collected.
  const FileDescriptor child_end(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!child_end.is_open()) {
    const int error_number = errno;
    kill_and_collect(pid);
    return failure(RunStage::start, os_error_text(error_number));
  }
  input_pipe.read_end.reset();
  output_pipe.write_end.reset();
  error_pipe.write_end.reset();

  // Input is written while the output is read, so a child that answers as it
  // reads never stalls on a full output pipe.
  FileDescriptor& to_child = input_pipe.write_end;
  WriteProgress progress{input.value_or(std::span<const std::uint8_t>{}), std::nullopt};
  if (to_child.is_open()) {
    if (progress.remaining.empty()) {
      to_child.reset();
    } else {
      ::fcntl(to_child.get(), F_SETFL, ::fcntl(to_child.get(), F_GETFL) | O_NONBLOCK);
    }
  }

  RunOutcome outcome;
  int read_error = 0;
  bool child_ended = false;
  {
    SigpipeGuard sigpipe_guard;
    while (to_child.is_open() || output_pipe.read_end.is_open() || error_pipe.read_end.is_open() || !child_ended) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) {
        kill_and_collect(pid);
        return failure(RunStage::wait,
                       std::string(program) + " did not end within " + duration_text(time_limit) + " and was stopped");
      }
      pollfd watched[5] = {{to_child.get(), POLLOUT, 0},
                           {output_pipe.read_end.get(), POLLIN, 0},
                           {error_pipe.read_end.get(), POLLIN, 0},
                           {child_ended ? -1 : child_end.get(), POLLIN, 0},
                           {stop_wake.descriptor(), POLLIN, 0}};
      if (::poll(watched, 5, static_cast<int>(std::min<std::int64_t>(remaining.count(), INT_MAX))) < 0) {
        if (errno == EINTR) continue;
        read_error = errno;
        break;
      }
      if (watched[4].revents != 0) {
        kill_and_collect(pid);
        return failure(RunStage::wait, stopped_text(program));
      }
      if (watched[3].revents != 0) child_ended = true;
      if (watched[0].revents != 0) {
        write_available(to_child, progress);
        if (progress.failure) {
          to_child.reset();
          output_pipe.read_end.reset();
          error_pipe.read_end.reset();
          reap_in_background(pid);
          return failure(RunStage::write_input, std::move(*progress.failure));
        }
      }
      if (watched[1].revents != 0 && read_error == 0) {
        read_error = read_available(output_pipe.read_end, outcome.result.standard_output);
      }
      if (watched[2].revents != 0 && read_error == 0) {
        read_error = read_available(error_pipe.read_end, outcome.result.standard_error);
      }
      if (read_error != 0) break;
    }
  }
  to_child.reset();
  output_pipe.read_end.reset();
  error_pipe.read_end.reset();
  if (read_error != 0) {
    kill_and_collect(pid);
    return failure(RunStage::wait, os_error_text(read_error));
  }

  // The child has ended: this wait only collects it.
  int status = 0;
  while (::waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) return failure(RunStage::wait, os_error_text(errno));
  }
  outcome.result.exited_with_success = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return outcome;
}

// The places where a bare program name is looked for, in the search path's order.
std::vector<std::string> program_candidates(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  std::vector<std::string> candidates;
  const char* path = std::getenv("PATH");
  const std::string search_path = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t begin = 0;
  while (begin <= search_path.size()) {
    std::size_t end = search_path.find(':', begin);
    if (end == std::string::npos) end = search_path.size();
    const std::string directory = search_path.substr(begin, end - begin);
    candidates.push_back((directory.empty() ? std::string(".") : directory) + "/" + program);
    begin = end + 1;
  }
  return candidates;
}

// Runs in the grandchild after fork: only async-signal-safe calls.
[[noreturn]] void exec_detached(const std::vector<char*>& candidates, char* const* argv, int report_fd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  ::setsid();
  // Only the standard streams and the report pipe (close-on-exec) stay open.
  if (report_fd > STDERR_FILENO + 1) ::close_range(STDERR_FILENO + 1, static_cast<unsigned>(report_fd) - 1, 0);
  ::close_range(static_cast<unsigned>(report_fd) + 1, ~0U, 0);
  int error_number = ENOENT;
  bool saw_access_denied = false;
  for (char* candidate : candidates) {
    ::execve(candidate, argv, environ);
    error_number = errno;
    if (error_number == EACCES) {
      saw_access_denied = true;
    } else if (error_number != ENOENT && error_number != ENOTDIR && error_number != ESTALE && error_number != ENODEV &&
               error_number != ETIMEDOUT) {
      break;
    }
  }
  if (saw_access_denied && (error_number == ENOENT || error_number == ENOTDIR)) error_number = EACCES;
  ssize_t ignored = ::write(report_fd, &error_number, sizeof error_number);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

RunOutcome run_process(std::string_view program, const std::vector<std::string>& arguments,
                       std::span<const std::uint8_t> input, std::chrono::milliseconds time_limit, std::stop_token stop,
                       const EnvironmentChanges& environment) {
  return run(program, arguments, input, time_limit, std::move(stop), environment);
}

RunOutcome run_process(std::string_view program, const std::vector<std::string>& arguments,
                       std::chrono::milliseconds time_limit, std::stop_token stop,
                       const EnvironmentChanges& environment) {
  return run(program, arguments, std::nullopt, time_limit, std::move(stop), environment);
}

Result<void> start_detached(std::string_view program, const std::vector<std::string>& arguments) {
  const std::string program_name(program);
  if (program_name.empty()) return make_error(os_error_text(ENOENT));
  // Everything the children need is prepared here: after fork they may not allocate.
  std::vector<std::string> candidate_paths = program_candidates(program_name);
  std::vector<char*> candidates;
  for (std::string& candidate : candidate_paths) candidates.push_back(candidate.data());
  std::vector<std::string> argument_copies;
  argument_copies.reserve(arguments.size() + 1);
  argument_copies.push_back(program_name);
  argument_copies.insert(argument_copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argument_copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  Pipe report;
  if (const int error_number = make_pipe(report)) return make_error(os_error_text(error_number));

  // Double fork: the middle child ends at once and is collected here, so the
  // program becomes a child of init and never a zombie of ours.
  const pid_t middle = ::fork();
  if (middle < 0) return make_error(os_error_text(errno));
  if (middle == 0) {
    ::close(report.read_end.get());
    const pid_t program_pid = ::_Fork();
    if (program_pid == 0) exec_detached(candidates, argv.data(), report.write_end.get());
    if (program_pid < 0) {
      int error_number = errno;
      ssize_t ignored = ::write(report.write_end.get(), &error_number, sizeof error_number);
      (void)ignored;
    }
    ::_exit(0);
  }
  report.write_end.reset();
  collect(middle);

  // The report pipe closes on a successful exec; an error number arrives otherwise.
  int error_number = 0;
  ssize_t count = 0;
  do {
    count = ::read(report.read_end.get(), &error_number, sizeof error_number);
  } while (count < 0 && errno == EINTR);
  if (count == static_cast<ssize_t>(sizeof error_number)) return make_error(os_error_text(error_number));
  return {};
}

}  // namespace zumeli::platform
