// SPDX-License-Identifier: MIT
// The printers of the host: a printer port device file, a print command
// fed each worksheet on its standard input, a file the printed bytes are
// appended to, or none.
// They report 24 (not on) and 27 (out of paper).
#ifndef LINDEN_PLATFORM_PRINTER_DEVICES_H_
#define LINDEN_PLATFORM_PRINTER_DEVICES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform_config.h"
#include "platform/printer.h"

// The printer of the configured target, the file target as one file the
// printed bytes are appended to (for PDF jobs see pdf/pdf_printer.h).
// Nothing is opened or run before the first bytes are sent.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const PrinterTarget& target);

// 0 when the printer may write to the file it opened, else the error of
// the refusal: 70 for a protected file, 75 for a terminal where a file was
// configured (a device may be a serial line).
int16_t CheckOpenedFile(int descriptor, bool isDevice,
                        const ProtectedFileTest& isProtected);

// The PDF jobs the printers have finished since the last call: how many,
// and where the last one went (the path of its file for the file printer,
// the name of the command for a print command). Nothing for the raw and
// text formats.
struct PrintedPdfJobs {
  int32_t count = 0;
  std::string last;        // a host path, or the command's first word
  bool toCommand = false;  // `last` names a print command
};
PrintedPdfJobs TakePrintedPdfJobs();
// Counts a PDF job as finished (for the printers of pdf/ too).
void NotePdfJob(std::string last, bool toCommand);

#endif  // LINDEN_PLATFORM_PRINTER_DEVICES_H_
