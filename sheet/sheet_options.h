// SPDX-License-Identifier: MIT
// The command line of linden-sheet: the database directory, the RINs (or
// --all) and how the worksheets are written.
#ifndef LINDEN_SHEET_SHEET_OPTIONS_H_
#define LINDEN_SHEET_SHEET_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

enum class NotesChoice { kFromConfig, kOn, kOff };

// What the worksheets are written as (--format).
enum class SheetFormat {
  kCp437,  // the program's own bytes (UTF-8 all the same on a terminal)
  kUtf8,   // code page 437 turned into UTF-8
  kPdf,    // the printer's pages as one PDF document
  kText,   // --gaps: the research plan grouped by place
  kCsv,    // --gaps: one CSV row per missing fact
};

struct SheetOptions {
  std::string directory;
  std::vector<int32_t> rins;  // in the order given; ranges spelled out
  bool all = false;           // every individual, deleted ones skipped
  std::string outputPath;     // empty (or "-" given): standard output
  bool printer = false;       // the printer's bytes instead of the file's
  NotesChoice notes = NotesChoice::kFromConfig;
  // The last --format or --utf8; see WorksheetsInUtf8 for the default.
  SheetFormat format = SheetFormat::kCp437;
  bool quiet = false;         // no progress line
  bool gaps = false;   // the research plan instead of the worksheets
  bool formatGiven = false;  // --format or --utf8 given
  bool help = false;
  bool version = false;
};

// Whether the worksheets' text goes out in UTF-8 to a file or a pipe: as
// --format says, else code page 437 for --printer (the printer's own
// bytes) and the locale's character set otherwise (`localeUtf8`). A
// terminal gets UTF-8 whatever this says.
bool WorksheetsInUtf8(const SheetOptions& options, bool localeUtf8);

// The line of --help that says which of them the locale gives.
std::string LocaleFormatHelp(bool localeUtf8);

// False with a message for a usage error. A RIN is a number or a range
// FIRST-LAST (at most 32767 numbers in all). --help and --version stand
// alone.
bool ParseSheetOptions(const std::vector<std::string>& arguments,
                       SheetOptions& options, std::string& error);

extern const char* const kSheetProgram;
// The usage lines, and the whole answer to --help.
extern const char* const kSheetSynopsis;
extern const char* const kSheetUsage;

#endif  // LINDEN_SHEET_SHEET_OPTIONS_H_
