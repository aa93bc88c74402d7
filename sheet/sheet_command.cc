#include "sheet/sheet_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "database/records.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "platform/run_settings.h"
#include "sheet/sheet_devices.h"
#include "sheet/sheet_options.h"
#include "shell/config_file.h"
#include "shell/error_handler.h"
#include "worksheet/output_channel.h"
#include "worksheet/worksheet_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAllWritten = 0;
constexpr int kSomeNotWritten = 1;
constexpr int kUsage = 2;
constexpr std::string_view kDatabaseLink = "DB";
constexpr std::string_view kSheetFile = "SHEET.TXT";
constexpr size_t kScreenLinesShown = 2;

// A short private directory for the channel's output file and a link to
// the database, so that every path fits the program's 60-character fields.
struct WorkDirectory {
  std::string path;
  ~WorkDirectory() {
    if (path.empty()) return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

bool MakeWorkDirectory(const std::string& database, WorkDirectory& work,
                       std::string& error) {
  std::string base = "/tmp";
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && *tmp == '/' && std::string(tmp).size() < 30) {
    base = tmp;
  }
  std::string pattern = base + "/linden-sheet.XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a work directory in " + base;
    return false;
  }
  work.path = pattern;
  std::error_code failure;
  fs::path target = fs::absolute(database, failure);
  if (!failure) {
    fs::create_directory_symlink(target, fs::path(work.path) / kDatabaseLink,
                                 failure);
  }
  if (failure) {
    error = "cannot reach " + database + ": " + failure.message();
    return false;
  }
  return true;
}

struct SheetRun {
  SheetOptions options;
  std::string databaseDir;  // ends in a separator
  std::string sheetFile;    // host path of the channel's output file
  RunSettings settings;
  std::ostream* sink = nullptr;  // standard output, unless `output` is open
  int output = -1;               // the descriptor of --output's file
  bool utf8 = false;
  bool failed = false;
  CollectingPrinter* printer = nullptr;
  IndividualRecord individual;
  MarriageRecord marriage;
};

bool CheckDatabase(const SheetRun& run, std::string& error) {
  std::error_code failure;
  if (!fs::is_directory(run.options.directory, failure)) {
    error = run.options.directory + " is not a directory";
    return false;
  }
  for (std::string_view name :
       {kNameFileName, kIndividualFileName, kMarriageFileName}) {
    if (!Files().FileExists(run.databaseDir + std::string(name))) {
      error = run.options.directory + " holds no database (" +
              std::string(name) + " is missing)";
      return false;
    }
  }
  return true;
}

void LoadSettings(SheetRun& run) {
  RunSettings& settings = run.settings;
  if (Files().FileExists(run.databaseDir + std::string(kConfigFileName))) {
    LoadConfigFile(run.databaseDir, settings);
  }
  if (run.options.notes == NotesChoice::kOn) settings.printNotes = kTrue;
  if (run.options.notes == NotesChoice::kOff) settings.printNotes = kFalse;
  settings.outputTarget = run.options.printer ? OutputPrinter : OutputFile;
  settings.databaseDir = PadPathField(run.databaseDir);
  settings.outputFileName = PadPathField(run.sheetFile);
  settings.individualCount =
      ReadRecordCount(run.databaseDir, kIndividualFileName);
  settings.marriageCount = ReadRecordCount(run.databaseDir, kMarriageFileName);
}

// Opens --output's file without emptying it, so that what was opened can
// be looked at first: a file of the database, by any name, is refused
// untouched; a terminal gets the glyphs, never the raw bytes.
bool OpenOutput(SheetRun& run, std::string& error) {
  const std::string& path = run.options.outputPath;
  if (IsDatabaseFileName(path)) {
    error = path + " is a file of the database";
    return false;
  }
  int descriptor = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (::fstat(descriptor, &info) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
  } else {
    const FileIdentity identity{static_cast<uint64_t>(info.st_dev),
                                static_cast<uint64_t>(info.st_ino)};
    if (IsDatabaseFile(run.databaseDir, identity)) {
      error = path + " is a file of the database";
    } else if (S_ISREG(info.st_mode) && ::ftruncate(descriptor, 0) != 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
    }
  }
  if (!error.empty()) {
    ::close(descriptor);
    return false;
  }
  if (::isatty(descriptor) == 1) run.utf8 = true;
  run.output = descriptor;
  return true;
}

bool OpenSink(SheetRun& run, const SheetStreams& streams,
              std::string& error) {
  run.utf8 = run.options.utf8 ||
             (run.options.outputPath.empty() && streams.outIsTerminal);
  if (run.options.outputPath.empty()) {
    run.sink = &streams.out;
    return true;
  }
  return OpenOutput(run, error);
}

// All of the bytes to --output's file; false when it fails.
bool WriteOutput(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string TakeSheetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  in.close();
  std::error_code ignored;
  fs::remove(path, ignored);
  return bytes.str();
}

// Moves what the last worksheet wrote on to the sink.
bool Flush(SheetRun& run) {
  std::string bytes = run.options.printer ? run.printer->Take()
                                          : TakeSheetFile(run.sheetFile);
  if (run.utf8) bytes = SheetBytesToUtf8(bytes);
  if (run.output >= 0) return WriteOutput(run.output, bytes);
  run.sink->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  run.sink->flush();
  return static_cast<bool>(*run.sink);
}

void WriteRin(SheetRun& run, int32_t rin, std::ostream& err) {
  if (rin < 1 || rin > run.settings.individualCount) {
    err << "linden-sheet: RIN " << rin << " is out of range (the database "
        << "holds RINs 1 to " << run.settings.individualCount << ")\n";
    run.failed = true;
    return;
  }
  ReadIndividual(run.databaseDir, rin, run.individual);
  if (run.individual.sex == 'D') {
    if (run.options.all) return;
    err << "linden-sheet: RIN " << rin << " is a deleted record\n";
    run.failed = true;
    return;
  }
  WorksheetWriter(rin, run.individual, run.marriage, run.settings);
}

void ReportStop(const SheetStopped& stop, int32_t rin, std::ostream& err) {
  err << "linden-sheet: stopped at RIN " << rin << ":\n";
  std::istringstream lines(stop.screen);
  std::string line;
  for (size_t n = 0; n < kScreenLinesShown && std::getline(lines, line); ++n) {
    err << "  " << line << '\n';
  }
}

std::vector<int32_t> RinsToWrite(const SheetRun& run) {
  if (!run.options.all) return run.options.rins;
  std::vector<int32_t> rins;
  for (int32_t rin = 1; rin <= run.settings.individualCount; ++rin) {
    rins.push_back(rin);
  }
  return rins;
}

int WriteWorksheets(SheetRun& run, const SheetStreams& streams) {
  int32_t rin = 0;
  try {
    LoadSettings(run);
    for (int32_t next : RinsToWrite(run)) {
      rin = next;
      WriteRin(run, rin, streams.err);
      if (!Flush(run)) {
        streams.err << "linden-sheet: cannot write the worksheets\n";
        return kSomeNotWritten;
      }
    }
  } catch (const SheetStopped& stop) {
    Flush(run);
    ReportStop(stop, rin, streams.err);
    return kSomeNotWritten;
  }
  return run.failed ? kSomeNotWritten : kAllWritten;
}

int Sheet(SheetRun& run, const SheetStreams& streams) {
  std::string error;
  WorkDirectory work;
  if (!MakeWorkDirectory(run.options.directory, work, error)) {
    streams.err << "linden-sheet: " << error << '\n';
    return kSomeNotWritten;
  }
  run.databaseDir = work.path + "/" + std::string(kDatabaseLink) + "/";
  run.sheetFile = work.path + "/" + std::string(kSheetFile);
  PosixFileSystem files;
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  SilentConsole console;
  CollectingPrinter printer;
  run.printer = &printer;
  ResetPrinterLineWidth();
  int status = kSomeNotWritten;
  if (!CheckDatabase(run, error) || !OpenSink(run, streams, error)) {
    streams.err << "linden-sheet: " << error << '\n';
  } else {
    status = WriteWorksheets(run, streams);
  }
  if (run.output >= 0 && ::close(run.output) != 0 && status == kAllWritten) {
    streams.err << "linden-sheet: cannot write the worksheets\n";
    status = kSomeNotWritten;
  }
  InstallFileSystem(previousFiles);
  return status;
}

}  // namespace

int RunSheet(const std::vector<std::string>& arguments,
             const SheetStreams& streams) {
  // A fatal error shows the shell's error screen on the silent console,
  // which ends the sheet with its text.
  InstallShellErrorHandler();
  SheetRun run;
  std::string error;
  if (!ParseSheetOptions(arguments, run.options, error)) {
    streams.err << "linden-sheet: " << error << '\n' << kSheetUsage;
    return kUsage;
  }
  if (run.options.help) {
    streams.out << kSheetUsage;
    return kAllWritten;
  }
  return Sheet(run, streams);
}
