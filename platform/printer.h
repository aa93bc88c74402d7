// SPDX-License-Identifier: MIT
// The printer port as the program sees it: a device that takes bytes and
// reports 24 (not on, off line, time-out) or 27 (out of paper).
#ifndef LINDEN_PLATFORM_PRINTER_H_
#define LINDEN_PLATFORM_PRINTER_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/file_system.h"

// Tells whether a file is one the printer must never write into.
using ProtectedFileTest = std::function<bool(const FileIdentity& identity)>;
// Tells whether a path bears a name the printer must never write to,
// whatever the path leads to now (the database's names in any case).
using ProtectedNameTest = std::function<bool(std::string_view path)>;

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Sends the bytes. Returns 0, or an error number with `taken` telling how
  // many of the bytes the device took before it failed; the caller sends
  // the rest again after the user has fixed the printer.
  virtual int16_t Send(std::string_view bytes, size_t& taken) = 0;
  // The end of one worksheet: a print command runs its job here. Returns 0
  // or an error number; called again after a failure, it retries the same
  // job.
  virtual int16_t EndJob() = 0;
  // The files never to be written (the database's). A printer that writes
  // to a host file looks at the file it opened before its first byte and
  // refuses one of these with 70 (permission denied); the others take no
  // notice.
  virtual void ProtectFiles(ProtectedFileTest isProtected) {
    static_cast<void>(isProtected);
  }
  // The names never to be written to: a printer that writes to a host file
  // refuses a path with such a name with 70 before it opens or creates
  // anything there.
  virtual void ProtectNames(ProtectedNameTest isProtectedName) {
    static_cast<void>(isProtectedName);
  }

  // The line width the worksheet channel last set for this printer; it
  // keeps it from one worksheet to the next (80 until first set).
  int32_t lineWidth = 80;
};

PrinterDevice& Printer();
void InstallPrinter(PrinterDevice* printer);
PrinterDevice* InstalledPrinter();

#endif  // LINDEN_PLATFORM_PRINTER_H_
