#include "gedcom/import_command.h"

#include <filesystem>
#include <new>
#include <ostream>

#include "gedcom/character_set.h"
#include "gedcom/database_files.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/gedcom_lines.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"
#include "platform/cp437.h"
#include "tools/database_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;
constexpr int32_t kFaultsShown = 100;

constexpr std::string_view kDatabaseFiles[] = {
    "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

constexpr const char* kUsageText =
    "usage: linden-import [--verbose] [--charset SET] FILE.ged DIR\n"
    "Reads a GEDCOM 5.5, 5.5.1 or 7.0 file (gzip or zip too; - for standard\n"
    "input) and writes INDIV2.DAT, MARR2.DAT, NAME2.DAT and NOTES2.DAT into\n"
    "DIR, a directory that holds no database yet (it is made when missing).\n"
    "  --verbose      one line for every text cut, date not held, character\n"
    "                 replaced and link the database cannot hold\n"
    "  --charset SET  read the file in SET whatever its header says: ANSEL,\n"
    "                 UTF-8, ASCII, IBMPC, CP850, ANSI, ISO-8859-1,\n"
    "                 MACINTOSH, UTF-16LE, UTF-16BE\n";

struct ImportOptions {
  bool verbose = false;
  bool help = false;
  bool charsetGiven = false;
  CharacterSet charset = CharacterSet::kAnsel;
  std::string gedcomPath;
  std::string directory;
};

bool ParseOptions(const std::vector<std::string>& arguments,
                  ImportOptions& options, std::string& error) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--verbose" || argument == "-v") {
      options.verbose = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--charset") {
      if (i + 1 == arguments.size() ||
          !ParseCharacterSetName(arguments[i + 1], options.charset)) {
        error = "--charset needs one of the sets listed below";
        return false;
      }
      options.charsetGiven = true;
      ++i;
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return false;
    } else {
      paths.push_back(argument);
    }
  }
  if (options.help) return true;
  if (paths.size() != 2) {
    error = "give the GEDCOM file and the directory to write";
    return false;
  }
  options.gedcomPath = paths[0];
  options.directory = paths[1];
  return true;
}

std::string UpperName(const fs::path& path) {
  return UpperCaseLetters(path.filename().string());
}

// Refuses a path that is a file, or a directory that already holds a
// database file (under any case of its name).
bool CheckDirectory(const std::string& directory, std::string& error) {
  std::error_code failure;
  if (!fs::exists(directory, failure)) return true;
  if (!fs::is_directory(directory, failure)) {
    error = directory + " is not a directory";
    return false;
  }
  for (const auto& entry : fs::directory_iterator(directory, failure)) {
    std::string name = UpperName(entry.path());
    for (std::string_view database : kDatabaseFiles) {
      if (name == database) {
        error = directory + " already holds a database (" +
                entry.path().filename().string() +
                "); choose a new directory";
        return false;
      }
    }
  }
  if (failure) {
    error = "cannot read directory " + directory + ": " + failure.message();
    return false;
  }
  return true;
}

bool ChooseSet(const ImportOptions& options, GedcomInput& input,
               ImportReport& report, CharacterSet& set, std::string& error) {
  if (options.charsetGiven) {
    set = options.charset;
    return true;
  }
  CharacterSetChoice choice;
  if (!DetectInputCharacterSet(input, choice, error)) return false;
  if (!choice.warning.empty()) {
    AddReport(report, ReportKind::kFault, 0, choice.warning);
  }
  set = choice.set;
  return true;
}

struct InputCloser {
  GedcomInput& input;
  ~InputCloser() { CloseGedcomInput(input); }
};

// Reads and converts the file record by record; false with a message when
// it cannot be read.
bool ReadFile(const ImportOptions& options, GedcomInput& input,
              ImportReport& report, GedcomConversion& conversion,
              CharacterSet& set, bool& isGedcom, std::string& error) {
  if (!OpenGedcomInput(options.gedcomPath, input, error) ||
      !ChooseSet(options, input, report, set, error)) {
    return false;
  }
  GedcomLines lines;
  StartLines(lines, input, set);
  GedcomReader reader;
  StartGedcomReader(
      reader, [&lines](std::string& line) { return NextLine(lines, line); },
      CharacterSetName(set), report);
  GedcomNode record;
  while (NextGedcomRecord(reader, record)) ConvertRecord(conversion, record);
  EndLines(lines);
  if (lines.failed) {
    error = lines.error;
    return false;
  }
  if (lines.linesCut > 0) {
    AddReport(report, ReportKind::kFault, 0,
              std::to_string(lines.linesCut) +
                  " lines longer than 9 MiB; the rest of each left out");
  }
  isGedcom = reader.isGedcom;
  return true;
}

void PrintTotals(const ImportOptions& options, const ImportTotals& totals,
                 CharacterSet set, std::ostream& out) {
  out << "Wrote " << options.directory << ": "
      << totals.individuals - totals.deleted << " individuals, ";
  if (totals.deleted > 0) {
    out << totals.deleted << " deleted records in RIN gaps, ";
  }
  out << totals.families << " marriages, "
      << totals.names << " names and places, " << totals.noteRecords
      << " note records (read as " << CharacterSetName(set)
      << (totals.rinsFromFile ? "; RINs from the file" : "") << ").\n";
}

int Import(const ImportOptions& options, std::ostream& out,
           std::ostream& err, MadePaths& made) {
  std::string error;
  if (!CheckDirectory(options.directory, error)) {
    err << "linden-import: " << error << '\n';
    return kNotWritten;
  }
  ImportReport report;
  report.keepAll = options.verbose;
  report.faultLimit = kFaultsShown;
  GedcomConversion conversion;
  conversion.report = &report;
  GedcomInput input;
  InputCloser closer{input};
  CharacterSet set = CharacterSet::kUtf8;
  bool isGedcom = false;
  if (!ReadFile(options, input, report, conversion, set, isGedcom, error)) {
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  if (!isGedcom) {
    PrintReportMessages(report, options.verbose, kFaultsShown, out);
    err << "linden-import: " << input.name
        << " is not a GEDCOM file; nothing written\n";
    return kNotWritten;
  }
  BuiltDatabase built;
  ImportTotals totals;
  if (!FinishConversion(conversion, built, totals, error)) {
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  conversion = GedcomConversion{};
  if (!MakeDirectories(options.directory, made, error) ||
      !WriteDatabaseFiles(built, options.directory, made, error)) {
    RemoveMadePaths(made);
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  made = MadePaths{};  // written: nothing to take back
  PrintReportMessages(report, options.verbose, kFaultsShown, out);
  PrintReportNotices(report, out);
  PrintTotals(options, totals, set, out);
  PrintReportSummary(report, out);
  return kWritten;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments, std::ostream& out,
              std::ostream& err) {
  ImportOptions options;
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    err << "linden-import: " << error << '\n' << kUsageText;
    return kUsage;
  }
  if (options.help) {
    out << kUsageText;
    return kWritten;
  }
  MadePaths made;
  try {
    return Import(options, out, err, made);
  } catch (const std::bad_alloc&) {
    RemoveMadePaths(made);
    err << "linden-import: out of memory importing "
        << (options.gedcomPath == "-" ? "standard input" : options.gedcomPath)
        << "; nothing written\n";
    return kNotWritten;
  }
}
