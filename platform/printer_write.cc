// SPDX-License-Identifier: MIT
#include "platform/printer_write.h"

#include <linux/lp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/run_time_error.h"

namespace {

// Offers the bytes to the descriptor piece by piece until all are taken, an error comes, or the
// device stays idle too long. The guarded write hands back its result and errno, the loop sorts
// these into retry, pause or failure, and two helpers turn a failure into a run-time error number.
constexpr auto kBusyPause = std::chrono::milliseconds(10);

// What the port's status lines say of a printer that stopped taking bytes.
int16_t StatusError(int descriptor, bool isPort) {
  int status = 0;
  if (isPort && ::ioctl(descriptor, LPGETSTATUS, &status) == 0 &&
      (status & LP_POUTPA) != 0) {
    return kErrorOutOfPaper;
  }
  return kErrorDeviceTimeout;
}

int16_t WriteError(int error) {
  return error == ENOSPC ? kErrorOutOfPaper : kErrorDeviceTimeout;
}

}  // namespace

ssize_t WriteWithoutSigpipe(int descriptor, const char* data, size_t size) {
  sigset_t pipe;
  sigset_t previous;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &previous);
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  // A SIGPIPE that was already pending is not this write's to swallow, so it is noted beforehand.
  bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t written = ::write(descriptor, data, size);
  int error = errno;
  if (written < 0 && error == EPIPE && !wasPending) {
    // Takes back the SIGPIPE this write raised while it is still blocked; restoring the mask first
    // would deliver it.
    timespec noWait{};
    while (sigtimedwait(&pipe, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // The calls since the write may have changed errno, which the caller's loop reads.
  errno = error;
  return written;
}

int16_t WritePrinterBytes(int descriptor, std::string_view bytes,
                          int32_t waitMilliseconds, bool isPort,
                          size_t& taken) {
  using Clock = std::chrono::steady_clock;
  const auto wait = std::chrono::milliseconds(waitMilliseconds);
  auto lastProgress = Clock::now();
  taken = 0;
  while (taken < bytes.size()) {
    ssize_t written = WriteWithoutSigpipe(descriptor, bytes.data() + taken,
                                          bytes.size() - taken);
    if (written > 0) {
      taken += static_cast<size_t>(written);
      lastProgress = Clock::now();
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      return WriteError(errno);
    }
    // Counted from the last accepted bytes, so a long job may outlast the wait. A write of zero
    // bytes also lands here.
    if (Clock::now() - lastProgress >= wait) {
      return StatusError(descriptor, isPort);
    }
    std::this_thread::sleep_for(kBusyPause);
  }
  return 0;
}
