// The printers of the host: a printer port device file, a print command
// fed each worksheet on its standard input, a file the printed bytes are
// appended to (for PDF jobs: a file of its own for each job), or none.
// They report 24 (not on) and 27 (out of paper).
#ifndef LINDEN_PLATFORM_PRINTER_DEVICES_H_
#define LINDEN_PLATFORM_PRINTER_DEVICES_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform_config.h"
#include "platform/printer.h"

// The printer of the configured target. Nothing is opened or run before
// the first bytes are sent.
std::unique_ptr<PrinterDevice> MakePrinterDevice(const PrinterTarget& target);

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

#endif  // LINDEN_PLATFORM_PRINTER_DEVICES_H_
