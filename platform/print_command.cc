#include "platform/print_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/printer_write.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int input = -1;  // the write end of the command's standard input
};

// In the child: only async-signal-safe calls from here to exec.
[[noreturn]] void ExecCommand(const char* const* argv, int input, int null) {
  ::setpgid(0, 0);
  ::dup2(input, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  struct sigaction defaults{};
  defaults.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve("/bin/sh", const_cast<char* const*>(argv), environ);
  ::_exit(127);
}

Child StartCommand(const std::string& command) {
  Child child;
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return child;
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  if (null >= 0) child.pid = ::fork();
  if (child.pid == 0) ExecCommand(argv, pipe[0], null);
  ::close(pipe[0]);
  if (null >= 0) ::close(null);
  if (child.pid < 0) {
    ::close(pipe[1]);
    return child;
  }
  ::setpgid(child.pid, child.pid);
  ::fcntl(pipe[1], F_SETFL, O_NONBLOCK);
  child.input = pipe[1];
  return child;
}

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Feeds the job; false when the deadline passed first. A command that stops
// reading early (EPIPE) is judged by its exit status alone.
bool FeedJob(int input, std::string_view job, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < job.size()) {
    ssize_t n = WriteWithoutSigpipe(input, job.data() + sent,
                                    job.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
    int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    pollfd ready{input, POLLOUT, 0};
    ::poll(&ready, 1, left);
  }
  return true;
}

// The command's exit status, or -1 when it was killed at the deadline or
// ended by a signal.
int AwaitExit(pid_t pid, Clock::time_point deadline) {
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return -1;
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (MillisecondsLeft(deadline) == 0) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return -1;
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
}

}  // namespace

bool RunPrintCommand(const std::string& command, std::string_view job,
                     int32_t timeoutMilliseconds) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  Child child = StartCommand(command);
  if (child.pid < 0) return false;
  bool fed = FeedJob(child.input, job, deadline);
  ::close(child.input);
  if (!fed) deadline = Clock::now();
  return AwaitExit(child.pid, deadline) == 0;
}
