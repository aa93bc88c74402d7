// SPDX-License-Identifier: MIT
#include "sheet/sheet_options.h"

#include <iterator>
#include <string_view>

#include "command/command_options.h"

namespace {

// Turns the command line into SheetOptions, or returns false with a message in error.
// ParseSheetOptions() has ParseCommandLine() split the arguments, applies the options in the order
// given, checks which of them go together, and only then reads the operands: the directory first,
// RINs after it. The help texts and the choice between UTF-8 and code page 437 are here too.
constexpr int32_t kLargestRin = 32767;
// Counts list entries, not distinct RINs: "10-20" and "15" together make 12.
constexpr size_t kMostRins = 32767;

bool ParseNumber(std::string_view text, int32_t& number) {
  // Nine digits give at most 999999999, which fits int32_t, so the loop below cannot overflow.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// "25" or "10-20"; numbers past the largest RIN stay in, to be reported
// as out of range.
bool ParseRins(std::string_view text, std::vector<int32_t>& rins,
               std::string& error) {
  // The search starts at the second character, so "-5" is not split but goes whole to
  // ParseNumber(), which refuses the sign. "10-" fails on its empty second half, "10-20-30" on the
  // dash left in "20-30".
  size_t dash = text.find('-', 1);
  int32_t first = 0, last = 0;
  // For a single number the comma expression copies first into last and yields true, making it a
  // range of one.
  bool good = dash == std::string_view::npos
                  ? ParseNumber(text, first) && (last = first, true)
                  : ParseNumber(text.substr(0, dash), first) &&
                        ParseNumber(text.substr(dash + 1), last);
  if (!good || last < first) {
    error = "\"" + std::string(text) + "\" is no RIN nor range FIRST-LAST";
    return false;
  }
  // Keeps just one number past the limit, enough for the report: "32760-99999" becomes 32760 to
  // 32768, nine entries. A range that starts past the limit is not shortened.
  if (last > kLargestRin && first <= kLargestRin) last = kLargestRin + 1;
  // Checked before anything is appended, so a refused range adds nothing. "1-32767" just fits an
  // empty list; "1-99999", cut to 1-32768, is one too many.
  if (rins.size() + static_cast<size_t>(last - first) + 1 > kMostRins) {
    error = "more than 32767 RINs asked for; use --all";
    return false;
  }
  for (int32_t rin = first; rin <= last; ++rin) rins.push_back(rin);
  return true;
}

struct FormatName {
  std::string_view name;
  SheetFormat format;
};

// The values of --format, as they are named in messages.
constexpr FormatName kFormatNames[] = {
    {"cp437", SheetFormat::kCp437},
    {"utf8", SheetFormat::kUtf8},
    {"pdf", SheetFormat::kPdf},
    {"text", SheetFormat::kText},
    {"csv", SheetFormat::kCsv},
};

// Names match exactly, case included; format is left as it was when none does.
bool ParseFormat(std::string_view value, SheetFormat& format,
                 std::string& error) {
  for (const FormatName& name : kFormatNames) {
    if (value == name.name) {
      format = name.format;
      return true;
    }
  }
  // Accepted outside the table so that the message below does not list it as a further format.
  if (value == "utf-8") {
    format = SheetFormat::kUtf8;
    return true;
  }
  std::string names;
  for (size_t i = 0; i < std::size(kFormatNames); ++i) {
    // Puts " or " before the last name only: "cp437, utf8, pdf, text or csv".
    if (i > 0) names += i + 1 == std::size(kFormatNames) ? " or " : ", ";
    names += kFormatNames[i].name;
  }
  error = "unknown format \"" + std::string(value) + "\" (--format takes " +
          names + ")";
  return false;
}

// The options, in the order of kSheetOptions.
enum SheetOption : size_t {
  kAll,
  kOutput,
  kPrinter,
  kNotes,
  kNoNotes,
  kUtf8,
  kFormat,
  kQuiet,
  kGaps,
};

// A row's position is its SheetOption value, which the switch in ParseSheetOptions() relies on; a
// row put in without its enumerator would make later options run the wrong case. The third field
// is filled for the options that take a value.
constexpr CommandOption kSheetOptions[] = {
    {"all", 0, ""},
    {"output", 'o', "a file name"},
    {"printer", 0, ""},
    {"notes", 0, ""},
    {"no-notes", 0, ""},
    {"utf8", 0, ""},
    {"format", 0, "a format"},
    {"quiet", 'q', ""},
    {"gaps", 0, ""},
};

}  // namespace

const char* const kSheetProgram = "linden-sheet";

const char* const kSheetSynopsis =
    "usage: linden-sheet [options] DIR RIN...\n"
    "       linden-sheet [options] --all DIR\n";

// Kept by hand beside kSheetOptions and kFormatNames, so a new option or format needs its text
// here as well. The first two lines repeat kSheetSynopsis.
const char* const kSheetUsage =
    "usage: linden-sheet [options] DIR RIN...\n"
    "       linden-sheet [options] --all DIR\n"
    "       linden-sheet --gaps [--format text|csv] (--all DIR | DIR RIN...)\n"
    "Writes the research worksheets of the individuals of the PAF database\n"
    "in DIR, as the program writes them to its output file.\n"
    "  RIN             a record number, or a range FIRST-LAST\n"
    "  --all           every individual (deleted records are skipped)\n"
    "  -o, --output=FILE\n"
    "                  write to FILE (replaced) instead of standard output;\n"
    "                  - is standard output\n"
    "  --printer       the bytes sent to the printer, with the settings of\n"
    "                  DIR's LINDEN.CFG (margins, page breaks, compressed\n"
    "                  printing codes, form feeds)\n"
    "  --notes         print the notes;  --no-notes  leave them out\n"
    "                  (default: as LINDEN.CFG says, else printed)\n"
    "  --format=FORMAT cp437: the program's own bytes (the default with\n"
    "                  --printer, and where the locale is not UTF-8);\n"
    "                  utf8: the text in UTF-8 (the default where the\n"
    "                  locale is UTF-8); a terminal always gets UTF-8;\n"
    "                  pdf: the printed pages (as --printer lays them\n"
    "                  out, with the paper of the platform configuration)\n"
    "                  as one PDF\n"
    "  --utf8          the same as --format utf8\n"
    "  --gaps          instead of the worksheets, the research plan: every\n"
    "                  fact they would show as a rule, with the years to\n"
    "                  search and the nearest known place (UTF-8); its\n"
    "                  --format is text (grouped by place, the default) or\n"
    "                  csv (one row per missing fact)\n"
    "  -q, --quiet     no progress line on the terminal\n"
    "  -h, --help      show this help;  --version  show the version\n"
    "Exit status: 0 every worksheet written, 1 some RIN not written (out\n"
    "of range or deleted) or a failure, 2 a usage error.\n";

// A given format outweighs both the printer and the locale: --printer with --format utf8 is true,
// --format pdf is false even in a UTF-8 locale. Whether the output is a terminal is not considered
// here.
bool WorksheetsInUtf8(const SheetOptions& options, bool localeUtf8) {
  if (options.formatGiven) return options.format == SheetFormat::kUtf8;
  return !options.printer && localeUtf8;
}

std::string LocaleFormatHelp(bool localeUtf8) {
  return std::string(
             "Without --format or --printer, worksheets to a file or a pipe "
             "follow the\nlocale: utf8 where its character set is UTF-8, "
             "else cp437; here: ") +
         (localeUtf8 ? "utf8" : "cp437") + ".\n";
}

bool ParseSheetOptions(const std::vector<std::string>& arguments,
                       SheetOptions& options, std::string& error) {
  CommandLine line;
  if (!ParseCommandLine(arguments, kSheetOptions, line, error)) return false;
  options.help = line.help;
  options.version = line.version;
  // Leaves before the checks below, so --help works without a directory.
  if (options.help || options.version) return true;
  // Later options overwrite earlier ones: --notes --no-notes leaves the notes out, and --format
  // pdf --utf8 ends as UTF-8.
  for (const GivenOption& given : line.given) {
    switch (given.option) {
      case kAll:
        options.all = true;
        break;
      case kOutput:  // "-": standard output, as without the option
        // The empty path stands for standard output, so a later "-o -" also undoes an earlier file
        // name.
        options.outputPath = given.value == "-" ? "" : given.value;
        break;
      case kPrinter:
        options.printer = true;
        break;
      case kNotes:
        options.notes = NotesChoice::kOn;
        break;
      case kNoNotes:
        options.notes = NotesChoice::kOff;
        break;
      case kUtf8:  // the same as --format utf8
        options.format = SheetFormat::kUtf8;
        options.formatGiven = true;
        break;
      case kFormat:
        if (!ParseFormat(given.value, options.format, error)) return false;
        options.formatGiven = true;
        break;
      case kQuiet:
        options.quiet = true;
        break;
      case kGaps:
        options.gaps = true;
        break;
    }
  }
  // Has to come before the check of planFormat, which refuses --gaps with any format but text and
  // csv.
  if (options.gaps && !options.formatGiven) {
    options.format = SheetFormat::kText;
  }
  // The tie holds both ways: --gaps --utf8 is refused, and so is --format csv without --gaps.
  const bool planFormat = options.format == SheetFormat::kText ||
                          options.format == SheetFormat::kCsv;
  if (options.gaps) {
    if (!planFormat) {
      error = "with --gaps, --format takes text or csv";
      return false;
    }
    if (options.printer) {
      error = "--printer does not go with --gaps";
      return false;
    }
  } else if (planFormat) {
    error = "--format text|csv goes with --gaps";
    return false;
  }
  const std::vector<std::string>& plain = line.operands;
  if (plain.empty()) {
    error = "give the database directory";
    return false;
  }
  options.directory = plain[0];
  for (size_t i = 1; i < plain.size(); ++i) {
    if (!ParseRins(plain[i], options.rins, error)) return false;
  }
  // True when both or neither were given: --all with RINs compares true with true, no --all and no
  // RINs false with false. The message then tells the two apart by options.all.
  if (options.all == !options.rins.empty()) {
    error = options.all ? "give either --all or RINs, not both"
                        : "give the RINs to write, or --all";
    return false;
  }
  return true;
}
