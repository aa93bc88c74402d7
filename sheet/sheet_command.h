// SPDX-License-Identifier: MIT
// linden-sheet DIR RIN...: worksheets without the screens, through the
// program's own worksheet writer and output channel.
#ifndef LINDEN_SHEET_SHEET_COMMAND_H_
#define LINDEN_SHEET_SHEET_COMMAND_H_

#include <iosfwd>
#include <string>
#include <vector>

struct SheetStreams {
  std::ostream& out;   // the worksheets, unless --output names a file
  std::ostream& err;   // messages
  bool outIsTerminal = false;  // then the text goes out in UTF-8
  bool errIsTerminal = false;  // then long runs show a progress line
  // The descriptor `out` writes to, or -1: a file of the database there
  // is refused before anything is written.
  int outDescriptor = -1;
  // The locale's character set is UTF-8: then worksheets to a file or a
  // pipe are written in UTF-8 unless --format or --printer says otherwise.
  bool localeUtf8 = false;
};

// Runs the command on its arguments (without the program name). Returns
// the exit status: 0 when every worksheet asked for was written (and for
// --help and --version), 1 when some were not (a RIN out of range, a
// deleted record) or the run failed, 2 for a usage error.
int RunSheet(const std::vector<std::string>& arguments,
             const SheetStreams& streams);

#endif  // LINDEN_SHEET_SHEET_COMMAND_H_
