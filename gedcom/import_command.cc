// SPDX-License-Identifier: MIT
#include "gedcom/import_command.h"

#include <filesystem>
#include <new>
#include <ostream>

#include "builder/database_builder.h"
#include "builder/database_writer.h"
#include "command/command_options.h"
#include "command/progress_line.h"
#include "gedcom/character_set.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/gedcom_lines.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace {

// Carries out linden-import: it parses the arguments, reads a GEDCOM file record by record into a
// conversion, and writes the finished database into a directory. RunImport handles usage, help and
// running out of memory; Import does the work in a fixed order: check the directory, read, finish
// the conversion, write, print the report. Nothing is written until the whole input has been read
// and converted. One ImportReport gathers messages from all the reading steps, and MadePaths
// records what was created so that it can be taken back.
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;
// Serves twice: as the report's faultLimit while reading and as the limit when the messages are
// printed.
constexpr int32_t kFaultsShown = 100;

constexpr const char* kProgram = "linden-import";
// Lines read between two steps of the progress line.
constexpr int64_t kLinesPerProgressStep = 4096;

constexpr const char* kSynopsis =
    "usage: linden-import [options] FILE.ged DIR\n";

constexpr const char* kUsageText =
    "usage: linden-import [options] FILE.ged DIR\n"
    "Reads a GEDCOM 5.5, 5.5.1 or 7.0 file (gzip or zip too; - for standard\n"
    "input) and writes INDIV2.DAT, MARR2.DAT, NAME2.DAT and NOTES2.DAT into\n"
    "DIR, a directory that holds no database yet (it is made when missing).\n"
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
  // The enumerators serve as indexes: ParseOptions compares them with given.option, so a new
  // option needs the same position here and in kImportOptions.
  kVerbose,
  kCharset,
  kQuiet,
};

// Each entry has the long name, the short letter (0 for none) and a description of the value,
// empty for a plain switch. Help and version are absent because ParseCommandLine reports them in
// fields of their own.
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
  // Tells a set the user asked for from the initial value of charset, which ChooseSet does not
  // read while this is false.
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
  // Returns before the operands are counted, so --help works without a file and a directory.
  if (options.help || options.version) return true;
  // Options are applied in the order of line.given, so a later --charset entry replaces an earlier
  // one.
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

// Settles the character set before any line is read; the input must already be open, since
// detection looks into it.
bool ChooseSet(const ImportOptions& options, GedcomInput& input,
               ImportReport& report, CharacterSet& set, std::string& error) {
  // With --charset there is no detection, so neither a failure nor a warning can come from it.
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

// Closes the input on each way out of Import, an exception included. It holds only a reference, so
// it has to be declared after the input it closes.
struct InputCloser {
  GedcomInput& input;
  ~InputCloser() { CloseGedcomInput(input); }
};

// The number of line ends of the input, for the progress line; the input
// is back at its start afterwards.
bool CountInputLines(GedcomInput& input, int64_t& count, std::string& error) {
  std::string buffer(1 << 16, '\0');
  count = 0;
  for (;;) {
    // A negative result is a failure and 0 is the end of the input; otherwise it is the number of
    // bytes now valid in the buffer, which may be fewer than its size.
    int64_t got = ReadGedcomInput(input, buffer.data(), buffer.size(), error);
    if (got < 0) return false;
    if (got == 0) break;
    for (int64_t i = 0; i < got; ++i) {
      // Raw bytes are counted, before any conversion, so "\r\n" adds one.
      if (buffer[static_cast<size_t>(i)] == '\n') ++count;
    }
  }
  // Without this the real reading pass would start at the end of the input.
  return RewindGedcomInput(input, error);
}

// Reads and converts the file record by record; false with a message when
// it cannot be read. `progress` counts the lines read.
bool ReadFile(const ImportOptions& options, GedcomInput& input,
              ImportReport& report, GedcomConversion& conversion,
              CharacterSet& set, bool& isGedcom, ProgressLine& progress,
              std::string& error) {
  // The order matters: ChooseSet runs only once the input is open.
  if (!OpenGedcomInput(options.gedcomPath, input, error) ||
      !ChooseSet(options, input, report, set, error)) {
    return false;
  }
  // Counting costs an extra pass over the whole input, so it is done only when a progress line is
  // shown.
  if (progress.wanted) {
    int64_t total = 0;
    if (!CountInputLines(input, total, error)) return false;
    NextProgressStage(progress, "lines", total);
  }
  GedcomLines lines;
  StartLines(lines, input, set);
  GedcomReader reader;
  int64_t linesRead = 0;
  // The callback captures lines, linesRead and progress by reference; they must stay alive while
  // the reader is used.
  StartGedcomReader(
      reader,
      [&lines, &linesRead, &progress](std::string& line) {
        if (!NextLine(lines, line)) return false;
        if (++linesRead % kLinesPerProgressStep == 0) {
          StepProgress(progress, linesRead);
        }
        return true;
      },
      CharacterSetName(set), report);
  // One node is reused for all records, so the file's tree is never held in memory as a whole.
  GedcomNode record;
  while (NextGedcomRecord(reader, record)) ConvertRecord(conversion, record);
  report.record.clear();
  EndLines(lines);
  // The callback returns false at the end of the input and on a read failure alike, so the loop's
  // end does not tell them apart; this flag does.
  if (lines.failed) {
    error = lines.error;
    return false;
  }
  // Cut lines are reported as one fault with their number, not one by one.
  if (lines.linesCut > 0) {
    AddReport(report, ReportKind::kFault, 0,
              std::to_string(lines.linesCut) +
                  " lines longer than 9 MiB; the rest of each left out");
  }
  // Text that is no GEDCOM still counts as read; Import tells the two outcomes apart by this flag
  // and words its message accordingly.
  isGedcom = reader.isGedcom;
  return true;
}

// totals.individuals includes the deleted records: 12 with 2 deleted prints as "10 individuals, 2
// deleted records in RIN gaps".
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

// `made` belongs to the caller so that it outlives this function when std::bad_alloc unwinds it.
int Import(const ImportOptions& options, std::ostream& out,
           std::ostream& err, bool errIsTerminal, MadePaths& made) {
  std::string error;
  // Checked first, so a directory that already holds a database is refused before a long read.
  if (!PrepareDatabaseDirectory(options.directory, HeldDatabase::kRefuse,
                                error)) {
    err << "linden-import: " << error << '\n';
    return kNotWritten;
  }
  ImportReport report;
  report.keepAll = options.verbose;
  report.faultLimit = kFaultsShown;
  GedcomConversion conversion;
  // The conversion keeps a pointer to the report, which is declared before it and therefore
  // destroyed after it.
  conversion.report = &report;
  GedcomInput input;
  InputCloser closer{input};
  CharacterSet set = CharacterSet::kUtf8;
  bool isGedcom = false;
  ProgressLine progress;
  StartProgress(progress, errIsTerminal && !options.quiet, kProgram, "lines",
                0);
  const bool read = ReadFile(options, input, report, conversion, set,
                             isGedcom, progress, error);
  // Ended on success and failure alike, before any message is printed, so that no text lands on
  // the progress line.
  EndProgress(progress);
  if (!read) {
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  if (!isGedcom) {
    // The faults are printed here too, since they show why the text was not taken for GEDCOM.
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
  // Everything needed is now in `built` and `totals`; dropping the conversion frees its memory
  // before the write.
  conversion = GedcomConversion{};
  if (!WriteDatabaseFiles(built, options.directory, FileCreation::kNew, made,
                          error)) {
    err << "linden-import: " << error << "; nothing written\n";
    return kNotWritten;
  }
  // A std::bad_alloc while printing below would otherwise make RunImport remove the finished
  // database.
  made = MadePaths{};  // written: nothing to take back
  PrintReportMessages(report, options.verbose, kFaultsShown, out);
  PrintReportNotices(report, out);
  PrintTotals(options, totals, set, out);
  PrintReportSummary(report, out);
  return kWritten;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments, std::ostream& out,
              std::ostream& err, bool errIsTerminal) {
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
  // Declared outside the try block so that the handler can still reach it.
  MadePaths made;
  try {
    return Import(options, out, err, errIsTerminal, made);
  } catch (const std::bad_alloc&) {
    // Import's locals are already destroyed here, which has released their memory and closed the
    // input.
    RemoveMadePaths(made);
    err << "linden-import: out of memory importing "
        << (options.gedcomPath == "-" ? "standard input" : options.gedcomPath)
        << "; nothing written\n";
    return kNotWritten;
  }
}
