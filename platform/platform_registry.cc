// The installed file system and printer.
#include "platform/file_system.h"
#include "platform/printer.h"

namespace {
FileSystem* files = nullptr;
PrinterDevice* printer = nullptr;
}  // namespace

FileSystem& Files() { return *files; }
void InstallFileSystem(FileSystem* newFiles) { files = newFiles; }
FileSystem* InstalledFileSystem() { return files; }

PrinterDevice& Printer() { return *printer; }
void InstallPrinter(PrinterDevice* newPrinter) { printer = newPrinter; }
PrinterDevice* InstalledPrinter() { return printer; }
