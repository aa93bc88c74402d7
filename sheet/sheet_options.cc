#include "sheet/sheet_options.h"

#include <string_view>

namespace {

constexpr int32_t kLargestRin = 32767;
constexpr size_t kMostRins = 32767;

bool ParseNumber(std::string_view text, int32_t& number) {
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
  size_t dash = text.find('-', 1);
  int32_t first = 0, last = 0;
  bool good = dash == std::string_view::npos
                  ? ParseNumber(text, first) && (last = first, true)
                  : ParseNumber(text.substr(0, dash), first) &&
                        ParseNumber(text.substr(dash + 1), last);
  if (!good || last < first) {
    error = "\"" + std::string(text) + "\" is no RIN nor range FIRST-LAST";
    return false;
  }
  if (last > kLargestRin && first <= kLargestRin) last = kLargestRin + 1;
  if (rins.size() + static_cast<size_t>(last - first) + 1 > kMostRins) {
    error = "more than 32767 RINs asked for; use --all";
    return false;
  }
  for (int32_t rin = first; rin <= last; ++rin) rins.push_back(rin);
  return true;
}

bool TakeValue(const std::vector<std::string>& arguments, size_t& i,
               std::string& value, std::string& error) {
  if (i + 1 == arguments.size()) {
    error = arguments[i] + " needs a file name";
    return false;
  }
  value = arguments[++i];
  return true;
}

}  // namespace

const char* const kSheetUsage =
    "usage: linden-sheet [options] DIR RIN...\n"
    "       linden-sheet [options] --all DIR\n"
    "       linden-sheet --gaps [--format text|csv] (--all DIR | DIR RIN...)\n"
    "Writes the research worksheets of the individuals of the PAF database\n"
    "in DIR, as the program writes them to its output file.\n"
    "  RIN             a record number, or a range FIRST-LAST\n"
    "  --all           every individual (deleted records are skipped)\n"
    "  --output FILE   write to FILE (replaced) instead of standard output\n"
    "  --printer       the bytes sent to the printer, with the settings of\n"
    "                  DIR's LINDEN.CFG (margins, page breaks, compressed\n"
    "                  printing codes, form feeds)\n"
    "  --notes         print the notes;  --no-notes  leave them out\n"
    "                  (default: as LINDEN.CFG says, else printed)\n"
    "  --utf8          code page 437 turned into UTF-8 (always so when\n"
    "                  standard output is a terminal)\n"
    "  --gaps          instead of the worksheets, the research plan: every\n"
    "                  fact they would show as a rule, with the years to\n"
    "                  search and the nearest known place (UTF-8)\n"
    "  --format text|csv  the plan grouped by place (default), or one CSV\n"
    "                  row per missing fact\n"
    "Exit status: 0 every worksheet written, 1 some RIN not written (out\n"
    "of range or deleted) or a failure, 2 a usage error.\n";

bool ParseSheetOptions(const std::vector<std::string>& arguments,
                       SheetOptions& options, std::string& error) {
  std::vector<std::string> plain;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--all") {
      options.all = true;
    } else if (argument == "--output" || argument == "-o") {
      if (!TakeValue(arguments, i, options.outputPath, error)) return false;
    } else if (argument == "--printer") {
      options.printer = true;
    } else if (argument == "--notes") {
      options.notes = NotesChoice::kOn;
    } else if (argument == "--no-notes") {
      options.notes = NotesChoice::kOff;
    } else if (argument == "--utf8") {
      options.utf8 = true;
    } else if (argument == "--gaps") {
      options.gaps = true;
    } else if (argument == "--format") {
      if (i + 1 == arguments.size()) {
        error = "--format needs text or csv";
        return false;
      }
      options.format = arguments[++i];
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return false;
    } else {
      plain.push_back(argument);
    }
  }
  if (options.help) return true;
  if (!options.format.empty() && !options.gaps) {
    error = "--format text|csv goes with --gaps";
    return false;
  }
  if (options.gaps && !options.format.empty() && options.format != "text" &&
      options.format != "csv") {
    error = "--format takes text or csv, not \"" + options.format + "\"";
    return false;
  }
  if (options.gaps && options.printer) {
    error = "--printer does not go with --gaps";
    return false;
  }
  if (plain.empty()) {
    error = "give the database directory";
    return false;
  }
  options.directory = plain[0];
  for (size_t i = 1; i < plain.size(); ++i) {
    if (!ParseRins(plain[i], options.rins, error)) return false;
  }
  if (options.all == !options.rins.empty()) {
    error = options.all ? "give either --all or RINs, not both"
                        : "give the RINs to write, or --all";
    return false;
  }
  return true;
}
