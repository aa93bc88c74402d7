#include "sheet/sheet_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>

#include "command/command_options.h"
#include "command/output_file.h"
#include "command/progress_line.h"
#include "database/database_view.h"
#include "database/records.h"
#include "platform/file_system.h"
#include "pdf/pdf_library.h"
#include "platform/platform_config.h"
#include "platform/posix_file_system.h"
#include "platform/run_settings.h"
#include "platform/run_time_error.h"
#include "sheet/gaps_report.h"
#include "sheet/sheet_devices.h"
#include "sheet/sheet_files.h"
#include "sheet/sheet_options.h"
#include "sheet/sheet_rins.h"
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
  CommandOutputFile output;        // --output's file
  int writeError = 0;              // the errno of a failed write to it
  bool utf8 = false;
  bool pdf = false;                  // --format pdf
  PaperSize paper = PaperSize::kA4;  // of the PDF
  bool failed = false;   // some RIN was not written
  bool stopped = false;  // the run failed: --output's old file stays
  IndividualRecord individual;
  MarriageRecord marriage;
  WorksheetWork work;  // the worksheets' buffers, made once for the run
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

// Refuses --output's file where it is one of the database's files.
OutputRefusal DatabaseRefusal(const SheetRun& run) {
  return [&run](const FileIdentity& file) {
    return IsDatabaseFile(run.databaseDir, file)
               ? run.options.outputPath + " is a file of the database"
               : std::string();
  };
}

// Opens --output's file: a file of the database, by any name, is refused
// untouched; a regular file is written beside and renamed into place at
// the end; a terminal gets the glyphs, never the raw bytes.
bool OpenOutput(SheetRun& run, std::string& error) {
  const std::string& path = run.options.outputPath;
  if (IsDatabaseFileName(path)) {
    error = path + " is a file of the database";
    return false;
  }
  if (!OpenOutputFile(path, DatabaseRefusal(run), run.output, error)) {
    return false;
  }
  if (run.output.terminal) {
    if (run.pdf) {
      DiscardOutputFile(run.output);
      error = kNoPdfOnATerminal;
      return false;
    }
    run.utf8 = true;
  }
  return true;
}

bool OpenStream(SheetRun& run, const SheetStreams& streams,
                std::string& error) {
  run.utf8 = (!run.pdf && WorksheetsInUtf8(run.options, streams.localeUtf8)) ||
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

BlockWriter StreamWriter(SheetRun& run) {
  if (run.output.descriptor >= 0) {
    const CommandOutputFile* file = &run.output;
    int* error = &run.writeError;
    return [file, error](std::string_view bytes) {
      *error = WriteOutputFile(*file, bytes);
      return *error == 0;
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
  auto isDeleted = [&](int32_t asked) {
    ReadIndividual(view, asked, run.individual);
    return run.individual.sex == 'D';
  };
  if (run.options.all) {
    if (isDeleted(rin)) return;
  } else if (!CheckSheetRin(rin, run.settings.individualCount, isDeleted,
                            err)) {
    run.failed = true;
    return;
  }
  WorksheetWriter(rin, run.individual, run.marriage, run.settings, view,
                  &sink, run.work);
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

// "cannot write the WHAT to FILE: REASON" of a failed write, the reason
// where it is known (a PDF may fail for want of cairo, FreeType or the
// font).
std::string WriteFailure(const SheetRun& run, std::string_view what) {
  std::string text = "cannot write the " + std::string(what) + " to ";
  text += run.output.descriptor >= 0 ? run.options.outputPath
                                     : std::string("standard output");
  if (run.writeError != 0) {
    text += std::string(": ") + std::strerror(run.writeError);
  } else if (run.pdf && !PdfUnavailable().empty()) {
    text += ": " + PdfUnavailable();
  }
  return text;
}

// UTF-8 in the printer's layout is what the text printer takes; in the
// output file's layout it keeps the file's CR LF line ends.
ByteForm SheetByteForm(const SheetRun& run) {
  if (!run.utf8) return ByteForm::kCp437;
  return run.options.printer ? ByteForm::kUtf8 : ByteForm::kUtf8CrLf;
}

int WriteWorksheets(SheetRun& run, const SheetStreams& streams) {
  // Every file of the database is opened once for the run and every block
  // read is kept: a database of 32,767 individuals takes some 4 MB.
  DatabaseView view(run.databaseDir, kWholeDatabaseCacheBytes,
                    kScanBlockSize);
  view.keepNames = true;
  SheetSink bytes(StreamWriter(run), SheetByteForm(run));
  PdfSink pdf =
      MakeSheetPdfSink(StreamWriter(run), run.settings, run.paper,
                       !run.options.all && run.options.rins.size() == 1);
  OutputSink& sink = run.pdf ? static_cast<OutputSink&>(pdf) : bytes;
  // Both are written as they are made; the PDF's end at the end of the run.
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
    run.stopped = true;
    return kSomeNotWritten;
  }
  EndProgress(progress);
  if (!finish()) {
    streams.err << kSheetProgram << ": " << WriteFailure(run, "worksheets")
                << '\n';
    run.stopped = true;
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
  GapsEnd end;
  const int status = WriteGapsPlan(request, StreamWriter(run), streams.err, end);
  if (end.writeFailed) {
    streams.err << kSheetProgram << ": " << WriteFailure(run, "plan") << '\n';
    run.stopped = true;
    return kSomeNotWritten;
  }
  // A plan stopped by a run-time error is stopped before a byte of it is
  // written, not even its header: --output's old file then stays.
  if (end.stopped) {
    run.stopped = true;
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

// The worksheets or the plan; memory that runs out ends the run with a
// message, not an abort.
int WriteOrRunOutOfMemory(SheetRun& run, const SheetStreams& streams) {
  const char* what = run.options.gaps ? "plan" : "worksheets";
  try {
    return run.options.gaps ? WriteGaps(run, streams)
                            : WriteWorksheets(run, streams);
  } catch (const std::bad_alloc&) {
    run.writeError = ENOMEM;
  }
  run.stopped = true;
  streams.err << kSheetProgram << ": " << WriteFailure(run, what) << '\n';
  return kSomeNotWritten;
}

// Puts --output's file in place when everything asked for could be written
// (RINs out of range aside), else removes it, so that the old file stays.
void EndOutput(SheetRun& run, int& status, std::ostream& err) {
  if (run.output.descriptor < 0) return;
  std::string error;
  if (status == kAllWritten || (status == kSomeNotWritten && !run.stopped)) {
    if (CommitOutputFile(run.output, DatabaseRefusal(run), error)) return;
    err << "linden-sheet: " << error << '\n';
    status = kSomeNotWritten;
  }
  DiscardOutputFile(run.output);
}

int Sheet(SheetRun& run, const SheetStreams& streams) {
  run.databaseDir = DatabaseDirectory(run.options.directory);
  PosixFileSystem host;
  RecordingFileSystem files(&host);
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  RunTimeErrorHook previousHook = InstallRunTimeErrorHook(StopSheet);
  run.pdf = run.options.format == SheetFormat::kPdf;
  if (run.pdf) LoadPaper(run, streams.err);
  std::string error;
  int status = kSomeNotWritten;
  if (!CheckDatabase(run, error) || !OpenStream(run, streams, error)) {
    streams.err << "linden-sheet: " << error << '\n';
  } else {
    status = WriteOrRunOutOfMemory(run, streams);
  }
  EndOutput(run, status, streams.err);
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
    if (run.options.help) {
      streams.out << kSheetUsage << LocaleFormatHelp(streams.localeUtf8);
    } else {
      streams.out << VersionText(kSheetProgram);
    }
    return kAllWritten;
  }
  return Sheet(run, streams);
}
