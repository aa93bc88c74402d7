// The one handler for run-time errors. Printer time-out (24) and paper out
// (27) are shown to the user and then the failed output is tried again;
// every other error ends the program on the fatal error screen, with
// status 1.
#ifndef LINDEN_SHELL_ERROR_HANDLER_H_
#define LINDEN_SHELL_ERROR_HANDLER_H_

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
constexpr int16_t kErrorTooManyFiles = 67;
constexpr int16_t kErrorDeviceUnavailable = 68;
constexpr int16_t kErrorPermissionDenied = 70;
constexpr int16_t kErrorDiskNotReady = 71;
constexpr int16_t kErrorDiskMedia = 72;
constexpr int16_t kErrorPathFileAccess = 75;
constexpr int16_t kErrorPathNotFound = 76;

// Returns only for 24 and 27, after the user has pressed a key and the
// title screen has been drawn again; the caller then retries.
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

#endif  // LINDEN_SHELL_ERROR_HANDLER_H_
