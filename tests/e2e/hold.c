/* Runs a command and holds every process started under it, so that none
   outlives the run unnoticed, however the run ends.

   Usage: zumeli-hold COMMAND [ARG...]
     The holder is the command's child subreaper: whatever the command starts,
     however deep and once orphaned, stays under the holder, which ends only
     once every one of them is gone, with the command's status (128 + N for
     signal N). SIGTERM, SIGINT and SIGHUP go to the command and, once it has
     ended, to the children it had then, which it would have ended had it been
     able to. SIGUSR1 kills everything held, and so does the end of the
     holder's parent: nothing held outlives what started it. When file
     descriptor 3 is open, the holder tells on it, one line each: "started
     PID" (the command's), "ended exit N" or "ended signal N" (the command's
     own end), "killed PID COMMAND LINE" for each process it killed; the
     command does not get it.

   Usage: zumeli-hold --namespace SECONDS COMMAND [ARG...]
     Runs the command, held as above, in a mount and a PID namespace of its
     own: what it mounts stays private to it and goes with it, and the kernel
     ends every process in it when the holder ends, even by SIGKILL. The
     command's own end gives the rest SECONDS to end; whatever is still
     running then is named on standard error, killed, and the holder fails. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { REPORT_FD = 3, MAX_CHILDREN = 4096 };

struct process {
  pid_t pid;
  pid_t parent;
  unsigned long long start;
};

static FILE* report; /* fd 3, or NULL */

static void tell(const char* format, ...) {
  if (!report) return;
  va_list args;
  va_start(args, format);
  vfprintf(report, format, args);
  va_end(args);
  fflush(report);
}

static void fail(const char* what) {
  fprintf(stderr, "zumeli-hold: %s: %s\n", what, strerror(errno));
  exit(125);
}

/* Reads the parent and start time of `pid` from /proc; 0 when it is gone. */
static int read_process(pid_t pid, struct process* out) {
  char path[64];
  char text[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  ssize_t length = read(fd, text, sizeof text - 1);
  close(fd);
  if (length <= 0) return 0;
  text[length] = '\0';
  /* The command name may hold blanks and parentheses: the fields start after its last ')'. */
  char* rest = strrchr(text, ')');
  if (!rest) return 0;
  char state;
  int parent;
  unsigned long long start;
  if (sscanf(rest + 2, "%c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &state,
             &parent, &start) != 3)
    return 0;
  out->pid = pid;
  out->parent = parent;
  out->start = start;
  return 1;
}

/* The processes whose parent is `parent`, at most `limit` of them; gives how many. */
static size_t children_of(pid_t parent, struct process* found, size_t limit) {
  DIR* proc = opendir("/proc");
  if (!proc) fail("cannot read /proc");
  size_t count = 0;
  struct dirent* entry;
  while ((entry = readdir(proc)) && count < limit) {
    char* end;
    long pid = strtol(entry->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    struct process each;
    if (read_process((pid_t)pid, &each) && each.parent == parent) found[count++] = each;
  }
  closedir(proc);
  return count;
}

/* The command line of `pid`, blanks between its words, into `line`. */
static void command_line(pid_t pid, char* line, size_t size) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/cmdline", pid);
  line[0] = '\0';
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ssize_t length = read(fd, line, size - 1);
  close(fd);
  if (length <= 0) length = 0;
  line[length] = '\0';
  while (length > 0 && line[length - 1] == '\0') length--;
  for (ssize_t i = 0; i < length; i++)
    if (line[i] == '\0') line[i] = ' ';
}

struct holder {
  pid_t command;
  int command_status;
  int command_ended;
  /* The command's children when it was asked to end, to be asked in turn once it has. */
  struct process ending[MAX_CHILDREN];
  size_t ending_count;
  int ending_signal;
  int killed_any;
};

static void command_ended(struct holder* holder, int status) {
  holder->command_ended = 1;
  holder->command_status = status;
  if (WIFSIGNALED(status))
    tell("ended signal %d\n", WTERMSIG(status));
  else
    tell("ended exit %d\n", WEXITSTATUS(status));
  /* Only those that are now the holder's own, not reaped yet, so no id given again is signalled. */
  for (size_t i = 0; i < holder->ending_count; i++) {
    struct process now;
    if (read_process(holder->ending[i].pid, &now) && now.parent == getpid() && now.start == holder->ending[i].start)
      kill(now.pid, holder->ending_signal);
  }
}

/* Collects every held process that has ended; gives 0 once none is left. */
static int reap(struct holder* holder) {
  for (;;) {
    int status;
    pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      if (pid == holder->command) command_ended(holder, status);
      continue;
    }
    if (pid == 0) return 1;
    if (errno == EINTR) continue;
    if (errno == ECHILD) return 0;
    fail("cannot wait for the held processes");
  }
}

/* Kills every held process. Only the holder's own children are signalled,
   never reaped meanwhile, so each id still names the process listed; theirs
   come to the holder as they go, and are killed in the next round. Each is
   named on the report, or on standard error with `to_stderr`. */
static void kill_all(struct holder* holder, int to_stderr) {
  static struct process children[MAX_CHILDREN];
  for (;;) {
    size_t count = children_of(getpid(), children, MAX_CHILDREN);
    if (count == 0) break;
    for (size_t i = 0; i < count; i++) {
      char line[512];
      command_line(children[i].pid, line, sizeof line);
      if (line[0] != '\0') {
        if (to_stderr)
          fprintf(stderr, "%s %d (%s)", holder->killed_any ? "," : "", children[i].pid, line);
        else
          tell("killed %d %s\n", children[i].pid, line);
        holder->killed_any = 1;
      }
      kill(children[i].pid, SIGKILL);
    }
    for (size_t i = 0; i < count; i++) {
      int status;
      while (waitpid(children[i].pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (children[i].pid == holder->command) command_ended(holder, status);
    }
  }
  reap(holder);
}

static int exit_code(int status) { return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); }

/* Runs argv held; with `grace` >= 0, what outlives the command by `grace` seconds is killed and named. */
static int hold(char** argv, int grace) {
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) fail("cannot become the subreaper");
  if (grace < 0 && fcntl(REPORT_FD, F_GETFD) != -1) {
    if (fcntl(REPORT_FD, F_SETFD, FD_CLOEXEC) != 0) fail("cannot keep the report from the command");
    report = fdopen(REPORT_FD, "w");
  }
  sigset_t handled, original;
  sigemptyset(&handled);
  const int signals[] = {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGUSR1};
  for (size_t i = 0; i < sizeof signals / sizeof signals[0]; i++) sigaddset(&handled, signals[i]);
  if (sigprocmask(SIG_BLOCK, &handled, &original) != 0) fail("cannot take the signals");
  /* A report to a parent that has ended must not end the holder before it has killed what it holds. */
  signal(SIGPIPE, SIG_IGN);
  int orphaned = 0;
  if (grace < 0) {
    pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGUSR1) != 0) fail("cannot tie the holder to its parent");
    orphaned = getppid() != parent;
  }

  static struct holder holder;
  holder.command = fork();
  if (holder.command < 0) fail("cannot start the command");
  if (holder.command == 0) {
    sigprocmask(SIG_SETMASK, &original, NULL);
    signal(SIGPIPE, SIG_DFL);
    execvp(argv[0], argv);
    fprintf(stderr, "zumeli-hold: cannot run %s: %s\n", argv[0], strerror(errno));
    _exit(127);
  }
  tell("started %d\n", holder.command);

  if (orphaned) kill_all(&holder, 0);
  struct timespec deadline = {0, 0};
  while (reap(&holder)) {
    if (grace >= 0 && holder.command_ended && deadline.tv_sec == 0) {
      clock_gettime(CLOCK_MONOTONIC, &deadline);
      deadline.tv_sec += grace;
    }
    siginfo_t info;
    int got;
    if (deadline.tv_sec != 0) {
      struct timespec now, left;
      clock_gettime(CLOCK_MONOTONIC, &now);
      long long nanoseconds = (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
      if (nanoseconds <= 0) {
        fprintf(stderr, "zumeli-hold: still running %d s after the command ended, then killed:", grace);
        kill_all(&holder, 1);
        fprintf(stderr, "\n");
        break;
      }
      left.tv_sec = (time_t)(nanoseconds / 1000000000LL);
      left.tv_nsec = (long)(nanoseconds % 1000000000LL);
      got = sigtimedwait(&handled, &info, &left);
    } else {
      got = sigwaitinfo(&handled, &info);
    }
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      fail("cannot wait for a signal");
    }
    if (got == SIGUSR1) {
      kill_all(&holder, 0);
    } else if (got != SIGCHLD && !holder.command_ended) {
      holder.ending_count = children_of(holder.command, holder.ending, MAX_CHILDREN);
      holder.ending_signal = got;
      kill(holder.command, got);
    }
  }
  int code = exit_code(holder.command_status);
  return holder.killed_any && grace >= 0 && code == 0 ? 1 : code;
}

/* Enters a mount and a PID namespace of the holder's own, and gives the
   holder's exit code from outside them. */
static int hold_in_namespaces(char** argv, int grace) {
  if (geteuid() != 0) {
    /* A user namespace gives an ordinary user the right to make the others. */
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER) != 0) fail("cannot make a user namespace");
    char map[64];
    struct {
      const char* path;
      const char* text;
    } writes[] = {{"/proc/self/setgroups", "deny"}, {"/proc/self/uid_map", NULL}, {"/proc/self/gid_map", NULL}};
    for (int i = 0; i < 3; i++) {
      if (i == 1) snprintf(map, sizeof map, "%u %u 1", uid, uid);
      if (i == 2) snprintf(map, sizeof map, "%u %u 1", gid, gid);
      const char* text = writes[i].text ? writes[i].text : map;
      int fd = open(writes[i].path, O_WRONLY | O_CLOEXEC);
      if (fd < 0 || write(fd, text, strlen(text)) < 0) fail(writes[i].path);
      close(fd);
    }
  }
  if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0) fail("cannot make the namespaces");
  int alive[2];
  if (pipe2(alive, O_CLOEXEC) != 0) fail("cannot make a pipe");
  pid_t init = fork();
  if (init < 0) fail("cannot start the namespace's first process");
  if (init == 0) {
    /* The first process ends with the holder outside; its end ends every process in the namespace. */
    close(alive[1]);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail("cannot tie the namespace to the holder");
    struct pollfd gone = {alive[0], POLLIN, 0};
    if (poll(&gone, 1, 0) != 0) _exit(125); /* the holder ended before the tie was made */
    close(alive[0]);
    /* Nothing mounted here reaches the machine, nor anything the machine mounts later. */
    if (mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) != 0) fail("cannot make the mounts private");
    if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, NULL) != 0) fail("cannot mount /proc");
    exit(hold(argv, grace));
  }
  close(alive[0]);
  int status;
  while (waitpid(init, &status, 0) < 0)
    if (errno != EINTR) fail("cannot wait for the namespace");
  return exit_code(status);
}

int main(int argc, char** argv) {
  int first = 1;
  int grace = -1;
  if (argc > 2 && strcmp(argv[1], "--namespace") == 0) {
    char* end;
    long seconds = strtol(argv[2], &end, 10);
    if (*end != '\0' || seconds < 0 || seconds > 86400) {
      fprintf(stderr, "zumeli-hold: --namespace takes whole seconds, not %s\n", argv[2]);
      return 125;
    }
    grace = (int)seconds;
    first = 3;
  }
  if (first < argc && strcmp(argv[first], "--") == 0) first++;
  if (first >= argc) {
    fprintf(stderr, "usage: zumeli-hold [--namespace SECONDS] COMMAND [ARG...]\n");
    return 125;
  }
  return grace >= 0 ? hold_in_namespaces(argv + first, grace) : hold(argv + first, grace);
}
