#include "gedcom/import_command.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "builder/database_builder.h"
#include "gedcom/character_set.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;
constexpr int32_t kFaultsShown = 100;
constexpr std::uintmax_t kLargestFile = 1024ull * 1024 * 1024;

constexpr std::string_view kDatabaseFiles[] = {
    "INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"};

constexpr const char* kUsageText =
    "usage: linden-import [--verbose] [--charset SET] FILE.ged DIR\n"
    "Reads a GEDCOM 5.5 or 5.5.1 file and writes INDIV2.DAT, MARR2.DAT,\n"
    "NAME2.DAT and NOTES2.DAT into DIR, a directory that holds no database\n"
    "yet (it is made when missing).\n"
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

bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::string& error) {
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

int Import(const ImportOptions& options, std::ostream& out,
           std::ostream& err) {
  std::string error, bytes;
  if (!CheckDirectory(options.directory, error) ||
      !ReadWholeFile(options.gedcomPath, bytes, error)) {
    err << "linden-import: " << error << '\n';
    return kNotWritten;
  }
  ImportReport report;
  CharacterSet set = ChooseSet(options, bytes, report);
  std::string text = DecodeToUtf8(bytes, set);
  bytes.clear();
  GedcomFile file = ReadGedcom(text, CharacterSetName(set), report);
  BuiltDatabase built;
  ImportTotals totals;
  if (!file.isGedcom) {
    PrintReportMessages(report, options.verbose, kFaultsShown, out);
    err << "linden-import: " << options.gedcomPath
        << " is not a GEDCOM file; nothing written\n";
    return kNotWritten;
  }
  if (!ConvertGedcomFile(file, built, report, totals, error)) {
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
  return Import(options, out, err);
}
