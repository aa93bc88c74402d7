// SPDX-License-Identifier: MIT
// Run-time errors: the numbers every operation that can fail returns, and
// the one program-wide handler they go to. The handler itself belongs to
// the program that runs (the shell installs its screens); this layer only
// hands each failure on to it.
#ifndef LINDEN_PLATFORM_RUN_TIME_ERROR_H_
#define LINDEN_PLATFORM_RUN_TIME_ERROR_H_

#include <cstdint>

// Error numbers the program raises.
constexpr int16_t kErrorIllegalFunctionCall = 5;
constexpr int16_t kErrorOverflow = 6;
constexpr int16_t kErrorOutOfMemory = 7;
constexpr int16_t kErrorSubscriptOutOfRange = 9;
constexpr int16_t kErrorDeviceTimeout = 24;
constexpr int16_t kErrorDeviceFault = 25;
constexpr int16_t kErrorOutOfPaper = 27;
constexpr int16_t kErrorBadFileName = 52;
constexpr int16_t kErrorFileNotFound = 53;
constexpr int16_t kErrorBadFileMode = 54;
constexpr int16_t kErrorFileAlreadyOpen = 55;
constexpr int16_t kErrorDeviceIo = 57;
constexpr int16_t kErrorDiskFull = 61;
constexpr int16_t kErrorInputPastEnd = 62;
constexpr int16_t kErrorBadRecordNumber = 63;
// Bad file name: a name the host cannot take (control bytes, wildcards
// where one file is meant, too long).
constexpr int16_t kErrorBadFileNameText = 64;
constexpr int16_t kErrorTooManyFiles = 67;
constexpr int16_t kErrorDeviceUnavailable = 68;
constexpr int16_t kErrorPermissionDenied = 70;
constexpr int16_t kErrorDiskNotReady = 71;
constexpr int16_t kErrorDiskMedia = 72;
constexpr int16_t kErrorPathFileAccess = 75;
constexpr int16_t kErrorPathNotFound = 76;

// The handler a program installs: it returns only for the errors it lets
// the caller try again (the shell: printer time-out 24 and paper out 27,
// after the user has put the printer right) and ends the run on every
// other.
using RunTimeErrorHook = void (*)(int16_t number);

// Installs `hook` as the handler and returns the one it replaces (nullptr
// when there was none).
RunTimeErrorHook InstallRunTimeErrorHook(RunTimeErrorHook hook);

// Hands the failure to the installed handler; returns when the handler
// does, and then the caller retries. With no handler installed the run is
// aborted: every program installs one before it does any work.
void HandleRunTimeError(int16_t number);

// Runs `operation` (returning 0 or an error number) until it succeeds,
// handing each failure to HandleRunTimeError.
template <typename Operation>
void RunWithRetry(Operation operation) {
  for (;;) {
    int16_t error = operation();
    if (error == 0) return;
    HandleRunTimeError(error);
  }
}

#endif  // LINDEN_PLATFORM_RUN_TIME_ERROR_H_
