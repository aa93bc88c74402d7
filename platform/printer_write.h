// SPDX-License-Identifier: MIT
// Writing printed bytes to a host descriptor without being killed by
// SIGPIPE, and the printer port's errors as run-time error numbers.
#ifndef LINDEN_PLATFORM_PRINTER_WRITE_H_
#define LINDEN_PLATFORM_PRINTER_WRITE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// write(2) with SIGPIPE held back: a reader that has gone gives EPIPE.
ssize_t WriteWithoutSigpipe(int descriptor, const char* data, size_t size);

// Writes all bytes to a non-blocking descriptor. A device that refuses
// bytes (EAGAIN) is waited for, up to `waitMilliseconds` without progress.
// Returns 0, or 27 for paper out (ENOSPC, or the port's status at the end of
// the wait when `isPort`) and 24 for every other failure; `taken` counts
// the bytes written before it.
int16_t WritePrinterBytes(int descriptor, std::string_view bytes,
                          int32_t waitMilliseconds, bool isPort,
                          size_t& taken);

#endif  // LINDEN_PLATFORM_PRINTER_WRITE_H_
