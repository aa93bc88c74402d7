// SPDX-License-Identifier: MIT
#include "command/command_output.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>

#include "command/progress_line.h"

namespace {

constexpr size_t kOutputBlock = 64 * 1024;

// Writes all of `bytes` to `fd`, going on after interrupted and partial
// writes; the errno of a failure, else 0.
int WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return 0;
}

// Standard output in blocks of kOutputBlock bytes; a failed write throws
// OutputFailed (what was not written is dropped).
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer() : block_(kOutputBlock, '\0') {
    setp(block_.data(), block_.data() + block_.size());
  }

 protected:
  int_type overflow(int_type c) override {
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Drain();
    return 0;
  }

 private:
  void Drain() {
    const size_t count = static_cast<size_t>(pptr() - pbase());
    setp(block_.data(), block_.data() + block_.size());
    if (count == 0) return;
    int error = WriteAll(STDOUT_FILENO, block_.data(), count);
    if (error != 0) throw OutputFailed{error};
  }

  std::string block_;
};

// Standard error without a buffer; a progress line is taken away before
// each message.
class MessageBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    HideProgress();
    if (WriteAll(STDERR_FILENO, bytes, static_cast<size_t>(count)) != 0) {
      return 0;
    }
    return count;
  }
};

[[noreturn]] void EndByBrokenPipe() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);  // the shell's status for it, if raise fails
}

}  // namespace

std::ostream& CommandOutput() {
  // badbit among the exceptions: the stream passes OutputFailed on.
  struct StandardOutput {
    StandardOutputBuffer buffer;
    std::ostream stream{&buffer};
    StandardOutput() { stream.exceptions(std::ios::badbit); }
  };
  static StandardOutput output;
  return output.stream;
}

std::ostream& CommandMessages() {
  static MessageBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

int RunCommand(std::string_view program, const std::function<int()>& work) {
  std::signal(SIGPIPE, SIG_IGN);
  // A file grown past the size limit (ulimit -f) is a failed write
  // ("File too large") that the program cleans up after, not a kill.
  std::signal(SIGXFSZ, SIG_IGN);
  int error = 0;
  try {
    int status = work();
    CommandOutput().flush();
    return status;
  } catch (const OutputFailed& failed) {
    error = failed.error;
  } catch (const std::ios_base::failure&) {
    error = EIO;
  }
  HideProgress();
  if (error == EPIPE) EndByBrokenPipe();
  CommandMessages() << program << ": cannot write to standard output: "
                    << std::strerror(error) << '\n';
  return 1;
}
