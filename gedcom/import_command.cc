#include "gedcom/import_command.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "gedcom/character_set.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"
#include "platform/command_options.h"
#include "platform/cp437.h"
#include "platform/progress_line.h"
#include "tools/database_builder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;
constexpr int32_t kFaultsShown = 100;
constexpr std::uintmax_t kLargestFile = 1024ull * 1024 * 1024;

constexpr std::string_view kDatabaseFiles[] = {
    "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

constexpr const char* kProgram = "linden-import";

constexpr const char* kSynopsis =
    "usage: linden-import [options] FILE.ged DIR\n";

constexpr const char* kUsageText =
    "usage: linden-import [options] FILE.ged DIR\n"
    "Reads a GEDCOM 5.5 or 5.5.1 file (- for standard input) and writes\n"
    "INDIV2.DAT, MARR2.DAT, NAME2.DAT and NOTES2.DAT into DIR, a directory\n"
    "that holds no database yet (it is made when missing).\n"
    "  -v, --verbose  one line for every text cut, date not held, character\n"
    "                 replaced and link the database cannot hold\n"
    "  --charset=SET  read the file in SET whatever its header says: ANSEL,\n"
    "                 UTF-8, ASCII, IBMPC, CP850, ANSI, ISO-8859-1,\n"
    "                 MACINTOSH, UTF-16LE, UTF-16BE\n"
    "  -q, --quiet    no progress line on the terminal\n"
    "  -h, --help     show this help;  --version  show the version\n"
    "Exit status: 0 the database was written, 1 it was not, 2 a usage\n"
    "error.\n";

// The options, in the order of kImportOptions.
enum ImportOption : size_t {
  kVerbose,
  kCharset,
  kQuiet,
};

constexpr CommandOption kImportOptions[] = {
    {"verbose", 'v', ""},
    {"charset", 0, "a character set"},
    {"quiet", 'q', ""},
};

struct ImportOptions {
  bool verbose = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
  bool charsetGiven = false;
  CharacterSet charset = CharacterSet::kAnsel;
  std::string gedcomPath;  // "-": standard input
  std::string directory;
};

bool ParseOptions(const std::vector<std::string>& arguments,
                  ImportOptions& options, std::string& error) {
  CommandLine line;
  if (!ParseCommandLine(arguments, kImportOptions, line, error)) return false;
  options.help = line.help;
  options.version = line.version;
  if (options.help || options.version) return true;
  for (const GivenOption& given : line.given) {
    switch (given.option) {
      case kVerbose:
        options.verbose = true;
        break;
      case kCharset:
        if (!ParseCharacterSetName(given.value, options.charset)) {
          error = "unknown character set \"" + given.value +
                  "\" (--charset takes ANSEL, UTF-8, ASCII, IBMPC, CP850, "
                  "ANSI, ISO-8859-1, MACINTOSH, UTF-16LE or UTF-16BE)";
          return false;
        }
        options.charsetGiven = true;
        break;
      case kQuiet:
        options.quiet = true;
        break;
    }
  }
  if (line.operands.size() != 2) {
    error = "give the GEDCOM file and the directory to write";
    return false;
  }
  options.gedcomPath = line.operands[0];
  options.directory = line.operands[1];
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

// Reads `in` to its end, refusing more than kLargestFile bytes.
bool ReadWholeStream(std::istream& in, std::string& bytes,
                     std::string& error) {
  char buffer[1 << 16];
  bytes.clear();
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kLargestFile) {
      error = "standard input holds more than 1 GiB; that is no GEDCOM "
              "file this database could hold";
      return false;
    }
  }
  if (in.bad()) {
    error = "cannot read standard input";
    return false;
  }
  return true;
}

// The file at `path`, or `in` for "-".
bool ReadWholeFile(const std::string& path, std::istream& standardInput,
                   std::string& bytes, std::string& error) {
  if (path == "-") return ReadWholeStream(standardInput, bytes, error);
  std::error_code failure;
  if (fs::is_directory(path, failure)) {
    error = path + " is a directory, not a GEDCOM file";
    return false;
  }
  std::uintmax_t size = fs::file_size(path, failure);
  if (!failure && size > kLargestFile) {
    error = path + " is larger than 1 GiB; that is no GEDCOM file this "
                   "database could hold";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  bytes = content.str();
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

// Removes what a failed write left behind, the directory too when it was
// made for the import and is empty.
void RemovePartialDatabase(const std::string& directory, bool made) {
  std::error_code ignored;
  for (std::string_view name : kDatabaseFiles) {
    fs::remove(fs::path(directory) / name, ignored);
  }
  if (made) fs::remove(directory, ignored);
}

CharacterSet ChooseSet(const ImportOptions& options, std::string_view bytes,
                       ImportReport& report) {
  if (options.charsetGiven) return options.charset;
  CharacterSetChoice choice = DetectCharacterSet(bytes);
  if (!choice.warning.empty()) {
    AddReport(report, ReportKind::kFault, 0, choice.warning);
  }
  return choice.set;
}

void PrintTotals(const ImportOptions& options, const ImportTotals& totals,
                 CharacterSet set, std::ostream& out) {
  out << "Wrote " << options.directory << ": " << totals.individuals
      << " individuals, " << totals.families << " marriages, "
      << totals.names << " names and places, " << totals.noteRecords
      << " note records (read as " << CharacterSetName(set)
      << (totals.rinsFromFile ? "; RINs from the file" : "") << ").\n";
}

int Import(const ImportOptions& options, std::istream& in,
           std::ostream& out, std::ostream& err, bool errIsTerminal) {
  std::string error, bytes;
  if (!CheckDirectory(options.directory, error) ||
      !ReadWholeFile(options.gedcomPath, in, bytes, error)) {
    err << "linden-import: " << error << '\n';
    return kNotWritten;
  }
  ImportReport report;
  CharacterSet set = ChooseSet(options, bytes, report);
  std::string text = DecodeToUtf8(bytes, set);
  bytes.clear();
  ProgressLine progress;
  StartProgress(progress, errIsTerminal && !options.quiet, kProgram, "lines",
                0);
  GedcomFile file = ReadGedcom(text, CharacterSetName(set), report, &progress);
  BuiltDatabase built;
  ImportTotals totals;
  if (!file.isGedcom) {
    EndProgress(progress);
    PrintReportMessages(report, options.verbose, kFaultsShown, out);
    err << "linden-import: "
        << (options.gedcomPath == "-" ? "standard input"
                                      : options.gedcomPath)
        << " is not a GEDCOM file; nothing written\n";
    return kNotWritten;
  }
  const bool converted =
      ConvertGedcomFile(file, built, report, totals, error, &progress);
  EndProgress(progress);
  if (!converted) {
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  bool made = !fs::exists(options.directory);
  if (!WriteDatabase(built, options.directory, error)) {
    RemovePartialDatabase(options.directory, made);
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  PrintReportMessages(report, options.verbose, kFaultsShown, out);
  PrintTotals(options, totals, set, out);
  PrintReportSummary(report, out);
  return kWritten;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments, std::ostream& out,
              std::ostream& err, bool errIsTerminal, std::istream* in) {
  ImportOptions options;
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    err << UsageErrorText(kProgram, error, kSynopsis);
    return kUsage;
  }
  if (options.help || options.version) {
    out << (options.help ? kUsageText : VersionText(kProgram));
    return kWritten;
  }
  return Import(options, in != nullptr ? *in : std::cin, out, err,
                errIsTerminal);
}
