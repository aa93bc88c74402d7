// The printers of the host: a printer port device file, a print command
// fed each worksheet on its standard input, a file the printed bytes are
// appended to, or none.
// They report 24 (not on) and 27 (out of paper).
#ifndef LINDEN_PLATFORM_PRINTER_DEVICES_H_
#define LINDEN_PLATFORM_PRINTER_DEVICES_H_

#include <memory>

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

#endif  // LINDEN_PLATFORM_PRINTER_DEVICES_H_
