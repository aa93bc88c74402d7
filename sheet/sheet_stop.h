// SPDX-License-Identifier: MIT
// How linden-sheet stops on a run-time error: there is no printer to put
// right and no user to ask, so its error handler throws, and the run ends
// with the error's number on standard error, and the file and the reason
// where a file operation failed.
#ifndef LINDEN_SHEET_SHEET_STOP_H_
#define LINDEN_SHEET_SHEET_STOP_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "sheet/sheet_files.h"
#include "ui/console.h"

struct SheetStopped {
  int16_t number = 0;
  std::string file;    // the file whose operation failed, or empty
  std::string reason;  // why it failed
};

// The run-time error handler of linden-sheet.
[[noreturn]] inline void StopSheet(int16_t number) {
  SheetStopped stop{number, {}, {}};
  FileFailure failure = LastFileFailure();
  if (failure.number == number) {
    stop.file = failure.path;
    stop.reason = failure.reason;
  } else {
    stop.reason = FailureReason(number, 0);
  }
  throw stop;
}

// The first two lines of the program's fatal error screen, with the file
// and the reason between them: "  NOTES2.DAT: No such file or directory".
inline void WriteSheetStop(const SheetStopped& stop, std::ostream& err) {
  err << "  Error number " << FormatNumber(stop.number) << " has occurred.\n";
  if (!stop.file.empty()) {
    err << "  " << stop.file << ": " << stop.reason << '\n';
  } else if (!stop.reason.empty()) {
    err << "  " << stop.reason << '\n';
  }
  err << "  The program can not recover from this error.\n";
}

#endif  // LINDEN_SHEET_SHEET_STOP_H_
