// SPDX-License-Identifier: MIT
// The printer of the configured target, where PDF jobs to a file each get
// a file of their own beside the target's path (pdf_job_file.h); every
// other target is the platform's printer device.
#ifndef LINDEN_PDF_PDF_PRINTER_H_
#define LINDEN_PDF_PDF_PRINTER_H_

#include <memory>

#include "platform/platform_config.h"
#include "platform/printer.h"

std::unique_ptr<PrinterDevice> MakeHostPrinter(const PrinterTarget& target);

#endif  // LINDEN_PDF_PDF_PRINTER_H_
