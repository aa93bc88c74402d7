// How linden-sheet stops on a run-time error: there is no printer to put
// right and no user to ask, so its error handler throws, and the run ends
// with the error's number on standard error.
#ifndef LINDEN_SHEET_SHEET_STOP_H_
#define LINDEN_SHEET_SHEET_STOP_H_

#include <cstdint>
#include <ostream>

#include "ui/console.h"

struct SheetStopped {
  int16_t number = 0;
};

// The run-time error handler of linden-sheet.
[[noreturn]] inline void StopSheet(int16_t number) {
  throw SheetStopped{number};
}

// The first two lines of the program's fatal error screen.
inline void WriteSheetStop(const SheetStopped& stop, std::ostream& err) {
  err << "  Error number " << FormatNumber(stop.number) << " has occurred.\n"
      << "  The program can not recover from this error.\n";
}

#endif  // LINDEN_SHEET_SHEET_STOP_H_
