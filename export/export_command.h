// SPDX-License-Identifier: MIT
// linden-export: the command line, the output file (written beside and
// renamed into place) and the run, reported on standard error.
#ifndef LINDEN_EXPORT_EXPORT_COMMAND_H_
#define LINDEN_EXPORT_EXPORT_COMMAND_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "export/export_date.h"
#include "export/export_text.h"

constexpr const char* kExportProgram = "linden-export";

// Exit statuses.
constexpr int kExportWritten = 0;  // written (losses, if any, reported)
constexpr int kExportFailed = 1;   // not written: no database, a failed write

struct ExportOptions {
  std::string directory;
  std::string outputPath;  // empty or "-": standard output
  GedcomVersion version = GedcomVersion::k551;
  ExportCharset charset = ExportCharset::kUtf8;
  bool quiet = false;
  bool eventsFromNotes = false;  // notes lines back into GEDCOM structures
};

struct ExportStreams {
  std::ostream& out;   // the file, unless --output names one
  std::ostream& err;
  int outDescriptor = -1;  // standard output's, to refuse a database file
};

// False with a usage error in `error`; `help` and `version` set when asked.
bool ParseExportOptions(const std::vector<std::string>& arguments,
                        ExportOptions& options, bool& help, bool& version,
                        std::string& error);
std::string ExportHelpText();

// The whole program on `arguments`; its exit status.
int RunExport(const std::vector<std::string>& arguments,
              const ExportStreams& streams);

#endif  // LINDEN_EXPORT_EXPORT_COMMAND_H_
