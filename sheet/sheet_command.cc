#include "sheet/sheet_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "database/database_view.h"
#include "database/records.h"
#include "platform/command_options.h"
#include "platform/file_system.h"
#include "platform/pdf_document.h"
#include "platform/platform_config.h"
#include "platform/posix_file_system.h"
#include "platform/progress_line.h"
#include "platform/run_settings.h"
#include "platform/run_time_error.h"
#include "sheet/gaps_report.h"
#include "sheet/sheet_devices.h"
#include "sheet/sheet_options.h"
#include "sheet/sheet_stop.h"
#include "shell/config_file.h"
#include "ui/console.h"
#include "worksheet/output_channel.h"
#include "worksheet/worksheet_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAllWritten = 0;
constexpr int kSomeNotWritten = 1;
constexpr int kUsage = 2;
constexpr const char* kNoPdfOnATerminal =
    "a PDF is not written to a terminal; give --output FILE or a pipe";

struct SheetRun {
  SheetOptions options;
  std::string databaseDir;  // the host path, ending in a separator
  RunSettings settings;
  std::ostream* stream = nullptr;  // standard output, unless `output` is open
  int output = -1;                 // the descriptor of --output's file
  int writeError = 0;              // the errno of a failed write to it
  bool utf8 = false;
  bool pdf = false;                  // --format pdf
  PaperSize paper = PaperSize::kA4;  // of the PDF
  bool failed = false;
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

void LoadSettings(SheetRun& run, DatabaseView& view) {
  RunSettings& settings = run.settings;
  if (Files().FileExists(run.databaseDir + std::string(kConfigFileName))) {
    LoadConfigFile(run.databaseDir, settings);
  }
  if (run.options.notes == NotesChoice::kOn) settings.printNotes = kTrue;
  if (run.options.notes == NotesChoice::kOff) settings.printNotes = kFalse;
  // The layout of the printer (its pages, for a PDF) or of the output
  // file; the bytes go to the sheet's own stream either way.
  settings.outputTarget =
      run.options.printer || run.pdf ? OutputPrinter : OutputFile;
  settings.databaseDir = PadPathField(run.databaseDir);
  settings.individualCount = ReadRecordCount(view, kIndividualFile);
  settings.marriageCount = ReadRecordCount(view, kMarriageFile);
}

// True when the file looked at is one of the database's files.
bool IsDatabaseFile(const SheetRun& run, const struct stat& info) {
  return IsDatabaseFile(run.databaseDir,
                        FileIdentity{static_cast<uint64_t>(info.st_dev),
                                     static_cast<uint64_t>(info.st_ino)});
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
  } else if (IsDatabaseFile(run, info)) {
    error = path + " is a file of the database";
  } else if (S_ISREG(info.st_mode) && ::ftruncate(descriptor, 0) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
  }
  if (!error.empty()) {
    ::close(descriptor);
    return false;
  }
  if (::isatty(descriptor) == 1) {
    if (run.pdf) {
      ::close(descriptor);
      error = kNoPdfOnATerminal;
      return false;
    }
    run.utf8 = true;
  }
  run.output = descriptor;
  return true;
}

bool OpenStream(SheetRun& run, const SheetStreams& streams,
                std::string& error) {
  run.utf8 = run.options.format == SheetFormat::kUtf8 ||
             (run.options.outputPath.empty() && streams.outIsTerminal);
  if (run.options.outputPath.empty()) {
    if (run.pdf && streams.outIsTerminal) {
      error = kNoPdfOnATerminal;
      return false;
    }
    // `>> DB/INDIV2.DAT`: the shell opened it, nothing was written yet.
    struct stat info;
    if (streams.outDescriptor >= 0 &&
        ::fstat(streams.outDescriptor, &info) == 0 &&
        IsDatabaseFile(run, info)) {
      error = "standard output is a file of the database";
      return false;
    }
    run.stream = &streams.out;
    return true;
  }
  return OpenOutput(run, error);
}

// The paper of the PDF: that of the platform configuration, as the
// program's printer takes it (its own default: the locale's paper). The
// configuration's problems are told, as the program tells them.
void LoadPaper(SheetRun& run, std::ostream& err) {
  PlatformConfig config;
  for (const std::string& problem : LoadPlatformConfig(config)) {
    err << kSheetProgram << ": " << problem << '\n';
  }
  run.paper = config.printer.paper;
}

// All of the bytes to --output's file; false with the errno in `error`
// when it fails.
bool WriteDescriptor(int descriptor, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

BlockWriter StreamWriter(SheetRun& run) {
  if (run.output >= 0) {
    const int descriptor = run.output;
    int* error = &run.writeError;
    return [descriptor, error](std::string_view bytes) {
      return WriteDescriptor(descriptor, bytes, *error);
    };
  }
  std::ostream* stream = run.stream;
  return [stream](std::string_view bytes) {
    stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream->flush();
    return static_cast<bool>(*stream);
  };
}

void WriteRin(SheetRun& run, DatabaseView& view, OutputSink& sink, int32_t rin,
              std::ostream& err) {
  if (rin < 1 || rin > run.settings.individualCount) {
    err << "linden-sheet: RIN " << rin << " is out of range (the database "
        << "holds RINs 1 to " << run.settings.individualCount << ")\n";
    run.failed = true;
    return;
  }
  ReadIndividual(view, rin, run.individual);
  if (run.individual.sex == 'D') {
    if (run.options.all) return;
    err << "linden-sheet: RIN " << rin << " is a deleted record\n";
    run.failed = true;
    return;
  }
  WorksheetWriter(rin, run.individual, run.marriage, run.settings, view,
                  &sink);
}

std::vector<int32_t> RinsToWrite(const SheetRun& run) {
  if (!run.options.all) return run.options.rins;
  std::vector<int32_t> rins;
  for (int32_t rin = 1; rin <= run.settings.individualCount; ++rin) {
    rins.push_back(rin);
  }
  return rins;
}

// The first two lines of the program's fatal error screen.
void ReportStop(const SheetStopped& stop, int32_t rin, std::ostream& err) {
  err << "linden-sheet: stopped at RIN " << rin << ":\n";
  WriteSheetStop(stop, err);
}

// ": REASON" of a failed write to --output's file, or of a PDF that could
// not be made for want of cairo or FreeType, when it is known.
std::string WriteReason(const SheetRun& run) {
  if (run.writeError != 0) {
    return std::string(": ") + std::strerror(run.writeError);
  }
  if (run.pdf && !PdfLibrariesMissing().empty()) {
    return ": " + PdfLibrariesMissing();
  }
  return {};
}

int WriteWorksheets(SheetRun& run, const SheetStreams& streams) {
  // Every file of the database is opened once for the run and every block
  // read is kept: a database of 32,767 individuals takes some 4 MB.
  DatabaseView view(run.databaseDir, kWholeDatabaseCacheBytes,
                    kScanBlockSize);
  SheetSink bytes(StreamWriter(run), run.utf8);
  SheetPdfSink pdf(StreamWriter(run), run.settings, run.paper,
                   !run.options.all && run.options.rins.size() == 1);
  OutputSink& sink = run.pdf ? static_cast<OutputSink&>(pdf) : bytes;
  // The PDF is written at the end of the run, the bytes as they come.
  auto finish = [&] { return run.pdf ? pdf.Finish() : bytes.Finish(); };
  int32_t rin = 0;
  ProgressLine progress;
  try {
    LoadSettings(run, view);
    const std::vector<int32_t> rins = RinsToWrite(run);
    // Not among worksheets shown on the same terminal.
    const bool onTerminal = run.stream == &streams.out && streams.outIsTerminal;
    StartProgress(progress,
                  streams.errIsTerminal && !onTerminal && !run.options.quiet,
                  kSheetProgram, "worksheets", std::ssize(rins));
    for (size_t i = 0; i < rins.size(); ++i) {
      rin = rins[i];
      WriteRin(run, view, sink, rin, streams.err);
      // Nothing more once the stream has failed.
      if (bytes.failed()) break;
      StepProgress(progress, static_cast<int64_t>(i) + 1);
    }
  } catch (const SheetStopped& stop) {
    EndProgress(progress);
    finish();
    ReportStop(stop, rin, streams.err);
    return kSomeNotWritten;
  }
  EndProgress(progress);
  if (!finish()) {
    streams.err << "linden-sheet: cannot write the worksheets"
                << WriteReason(run) << '\n';
    return kSomeNotWritten;
  }
  return run.failed ? kSomeNotWritten : kAllWritten;
}

// The research plan, written to the stream as it is made.
int WriteGaps(SheetRun& run, const SheetStreams& streams) {
  GapsRequest request;
  request.databaseDir = run.databaseDir;
  request.rins = run.options.rins;
  request.all = run.options.all;
  request.csv = run.options.format == SheetFormat::kCsv;
  bool writeFailed = false;
  const int status =
      WriteGapsPlan(request, StreamWriter(run), streams.err, writeFailed);
  if (writeFailed) {
    streams.err << "linden-sheet: cannot write the plan" << WriteReason(run)
                << '\n';
    return kSomeNotWritten;
  }
  return status;
}

// The database directory as a host path that ends in a separator.
std::string DatabaseDirectory(const std::string& directory) {
  std::error_code failure;
  std::string path = fs::absolute(directory, failure).string();
  if (failure) path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

int Sheet(SheetRun& run, const SheetStreams& streams) {
  run.databaseDir = DatabaseDirectory(run.options.directory);
  PosixFileSystem files;
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  RunTimeErrorHook previousHook = InstallRunTimeErrorHook(StopSheet);
  ResetPrinterLineWidth();
  run.pdf = run.options.format == SheetFormat::kPdf;
  if (run.pdf) LoadPaper(run, streams.err);
  std::string error;
  int status = kSomeNotWritten;
  if (!CheckDatabase(run, error) || !OpenStream(run, streams, error)) {
    streams.err << "linden-sheet: " << error << '\n';
  } else {
    status = run.options.gaps ? WriteGaps(run, streams)
                              : WriteWorksheets(run, streams);
  }
  if (run.output >= 0 && ::close(run.output) != 0 && status == kAllWritten) {
    run.writeError = errno;
    streams.err << "linden-sheet: cannot write the worksheets"
                << WriteReason(run) << '\n';
    status = kSomeNotWritten;
  }
  InstallRunTimeErrorHook(previousHook);
  InstallFileSystem(previousFiles);
  return status;
}

}  // namespace

int RunSheet(const std::vector<std::string>& arguments,
             const SheetStreams& streams) {
  SheetRun run;
  std::string error;
  if (!ParseSheetOptions(arguments, run.options, error)) {
    streams.err << UsageErrorText(kSheetProgram, error, kSheetSynopsis);
    return kUsage;
  }
  if (run.options.help || run.options.version) {
    streams.out << (run.options.help ? kSheetUsage
                                     : VersionText(kSheetProgram));
    return kAllWritten;
  }
  return Sheet(run, streams);
}
