// SPDX-License-Identifier: MIT
#include "platform/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace {

// How often the program looks whether the command has ended.
constexpr int64_t kLongestPauseMilliseconds = 20;

// The process group (the shell's pid) of the command that is running, 0
// when none is. Set and cleared with every signal held back; a handler can
// only see it while some process of the group is still unreaped, so the
// group's number cannot have gone to another group.
volatile sig_atomic_t runningGroup = 0;

struct Child {
  pid_t pid = -1;
  int input = -1;  // the program's end of the command's standard input
};

enum class Feed { kAll, kClosedEarly, kStopped };

// NowMilliseconds, Pause, GroupGone, AwaitGroupGone and EndGroup are
// async-signal-safe: a signal handler ends a command through them.
int64_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The terminal watched while a command runs, -1 for none, and whether it
// has hung up since the command started.
int watchedTerminal = -1;
bool terminalLost = false;

// Sleeps for up to `milliseconds`, or until `descriptor` (when not -1) can
// take bytes or, with `watchTerminal`, the terminal hangs up. With `mask`
// given, the sleep is the one span in which the signals it lets through
// are taken.
void Pause(int64_t milliseconds, const sigset_t* mask, int descriptor = -1,
           bool watchTerminal = false) {
  pollfd ready[2] = {{descriptor, POLLOUT, 0}, {-1, 0, 0}};
  if (watchTerminal) ready[1].fd = watchedTerminal;  // POLLHUP comes unasked
  timespec wait{};
  milliseconds = std::max<int64_t>(milliseconds, 0);
  wait.tv_sec = static_cast<time_t>(milliseconds / 1000);
  wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  if (ppoll(ready, 2, &wait, mask) > 0 &&
      (ready[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    terminalLost = true;
  }
}

// Reaps what has ended of the group; true when no process of it is left
// among the program's children. The command's orphans are the program's
// children too (see PrepareForCommands), so that is the whole group but for
// a process that moved into it from elsewhere.
bool GroupGone(pid_t group) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(-group, &status, WNOHANG);
    if (done > 0) continue;
    if (done == 0) return false;
    if (errno != EINTR) return true;
  }
}

// Waits up to `milliseconds` for the group to be gone.
bool AwaitGroupGone(pid_t group, int64_t milliseconds, const sigset_t* mask) {
  const int64_t deadline = NowMilliseconds() + milliseconds;
  int64_t pause = 1;
  while (!GroupGone(group)) {
    const int64_t left = deadline - NowMilliseconds();
    if (left <= 0) return false;
    Pause(std::min(pause, left), mask);
    pause = std::min(pause * 2, kLongestPauseMilliseconds);
  }
  return true;
}

// SIGTERM to the group, SIGKILL after the grace; returns when the group is
// gone, or a grace after SIGKILL (a process stuck in the kernel dies when
// it comes back). Only called while a process of the group is unreaped.
void EndGroup(pid_t group, const sigset_t* mask) {
  kill(-group, SIGTERM);
  kill(-group, SIGCONT);  // a stopped process acts on SIGTERM only then
  if (AwaitGroupGone(group, kPrintCommandGraceMilliseconds, mask)) return;
  kill(-group, SIGKILL);
  AwaitGroupGone(group, kPrintCommandGraceMilliseconds, mask);
}

// The program reaps its commands and everything they leave behind: their
// orphans come to it rather than to init, and their ends are waited for
// even if the program was started with SIGCHLD ignored.
void PrepareForCommands() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction current{};
  if (sigaction(SIGCHLD, nullptr, &current) == 0 &&
      current.sa_handler == SIG_IGN) {
    struct sigaction defaults{};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGCHLD, &defaults, nullptr);
  }
}

// In the child: only async-signal-safe calls from here to exec.
[[noreturn]] void ExecCommand(const char* const* argv, int input, int null) {
  setpgid(0, 0);
  dup2(input, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  struct sigaction defaults{};
  defaults.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve("/bin/sh", const_cast<char* const*>(argv), environ);
  _exit(127);
}

// The command's standard input is a stream socket rather than a pipe: a
// pipe holds a whole worksheet at once, so a command that ends without
// reading it would go unnoticed, while a socket whose reader closes with
// bytes unread reports ECONNRESET to the writer.
Child StartCommand(const std::string& command) {
  Child child;
  PrepareForCommands();
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    return child;
  }
  shutdown(pair[1], SHUT_WR);  // the command's end only reads
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  if (null >= 0) child.pid = fork();
  if (child.pid == 0) ExecCommand(argv, pair[1], null);
  close(pair[1]);
  if (null >= 0) close(null);
  if (child.pid < 0) {
    close(pair[0]);
    return child;
  }
  setpgid(child.pid, child.pid);
  runningGroup = child.pid;
  child.input = pair[0];
  return child;
}

Feed FeedJob(int input, std::string_view job, int64_t deadline,
             const sigset_t* mask) {
  size_t sent = 0;
  while (sent < job.size()) {
    const ssize_t n = send(input, job.data() + sent, job.size() - sent,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      return Feed::kClosedEarly;  // EPIPE, ECONNRESET: the reader has gone
    }
    const int64_t left = deadline - NowMilliseconds();
    if (left <= 0 || terminalLost) return Feed::kStopped;
    Pause(left, mask, input, true);
  }
  return Feed::kAll;
}

// Waits for the shell to exit, up to the deadline or until the terminal
// hangs up; true with its status.
bool AwaitShell(pid_t pid, int64_t deadline, int& status,
                const sigset_t* mask) {
  int64_t pause = 1;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return false;
    const int64_t left = deadline - NowMilliseconds();
    if (left <= 0 || terminalLost) return false;
    Pause(std::min(pause, left), mask, -1, true);
    pause = std::min(pause * 2, kLongestPauseMilliseconds);
  }
}

// True when bytes were still waiting in the command's input as the last of
// its holders closed it.
bool InputLeftUnread(int input) {
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(input, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
         error != 0;
}

}  // namespace

bool RunPrintCommand(const std::string& command, std::string_view job,
                     int32_t timeoutMilliseconds) {
  const int64_t deadline = NowMilliseconds() + timeoutMilliseconds;
  sigset_t all;
  sigset_t sleepMask;  // the program's mask, in force only while it sleeps
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &sleepMask);
  bool printed = false;
  terminalLost = false;
  const Child child = StartCommand(command);
  if (child.pid > 0) {
    const Feed fed = FeedJob(child.input, job, deadline, &sleepMask);
    shutdown(child.input, SHUT_WR);  // the end of the job
    int status = 0;
    const bool exited = fed != Feed::kStopped &&
                        AwaitShell(child.pid, deadline, status, &sleepMask);
    if (!exited || !GroupGone(child.pid)) EndGroup(child.pid, &sleepMask);
    runningGroup = 0;
    printed = exited && fed == Feed::kAll && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0 && !InputLeftUnread(child.input);
    close(child.input);
  }
  sigprocmask(SIG_SETMASK, &sleepMask, nullptr);
  return printed;
}

void WatchTerminalWhilePrinting(int descriptor) {
  watchedTerminal = descriptor;
}

void EndRunningPrintCommand() {
  const pid_t group = runningGroup;
  if (group == 0) return;
  EndGroup(group, nullptr);
  runningGroup = 0;
}
