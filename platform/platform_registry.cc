// SPDX-License-Identifier: MIT
// The installed file system, printer and output forms.
#include "platform/file_system.h"
#include "platform/platform_config.h"
#include "platform/printer.h"

namespace {
// Keeps one file system, one printer and one set of output forms for the whole program. The
// Install functions store pointers without taking ownership but copy the forms. Files() and
// Printer() dereference without a check, so installing must come first; the Installed functions
// may return null.
FileSystem* files = nullptr;
PrinterDevice* printer = nullptr;
OutputForms outputForms;
}  // namespace

FileSystem& Files() { return *files; }
void InstallFileSystem(FileSystem* newFiles) { files = newFiles; }
FileSystem* InstalledFileSystem() { return files; }

PrinterDevice& Printer() { return *printer; }
void InstallPrinter(PrinterDevice* newPrinter) { printer = newPrinter; }
PrinterDevice* InstalledPrinter() { return printer; }

void InstallOutputForms(const OutputForms& forms) { outputForms = forms; }
const OutputForms& InstalledOutputForms() { return outputForms; }
