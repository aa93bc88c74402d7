// SPDX-License-Identifier: MIT
#include "export/export_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "database/database_view.h"
#include "database/records.h"
#include "export/export_header.h"
#include "export/export_records.h"
#include "export/export_report.h"
#include "export/gedcom_out.h"
#include "command/command_options.h"
#include "command/output_file.h"
#include "command/progress_line.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"

namespace fs = std::filesystem;

namespace {

// Runs one export of a database directory to a GEDCOM file or to standard output, from the
// arguments to the exit status. RunExport installs the file system and the error hook that the
// reading needs, then calls Export, which checks the directory, sets up a sink for the output,
// writes header, records and trailer through it, and commits or discards the file. A database
// error arrives as an ExportStopped, thrown by StopExport from inside the reading code and caught
// in Export.
struct ExportStopped {
  int16_t number = 0;
};

// Throwing unwinds the reading code, so the DatabaseView is destroyed before Export's handler
// discards the output.
[[noreturn]] void StopExport(int16_t number) { throw ExportStopped{number}; }

// The result ends in a slash so that file names can be appended directly: "data" under /srv gives
// "/srv/data/". If no absolute path can be formed, the directory is used as typed.
std::string DatabaseDirectory(const std::string& directory) {
  std::error_code failure;
  std::string path = fs::absolute(directory, failure).string();
  if (failure) path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Stops at the first of the three files that is missing. Files are looked up under `dir`, while
// messages name the directory as the user typed it.
bool CheckDatabase(const ExportOptions& options, const std::string& dir,
                   std::string& error) {
  std::error_code failure;
  // The error_code form does not throw; a directory that cannot be examined counts as none.
  if (!fs::is_directory(options.directory, failure)) {
    error = options.directory + " is not a directory";
    return false;
  }
  for (std::string_view name :
       {kNameFileName, kIndividualFileName, kMarriageFileName}) {
    if (!Files().FileExists(dir + std::string(name))) {
      error = options.directory + " holds no database (" + std::string(name) +
              " is missing)";
      return false;
    }
  }
  return true;
}

// Device and inode identify the file itself, so a database file is recognised under another name
// or through a link.
bool IsDatabaseIdentity(const std::string& dir, const struct stat& info) {
  return IsDatabaseFile(dir, FileIdentity{static_cast<uint64_t>(info.st_dev),
                                          static_cast<uint64_t>(info.st_ino)});
}

// Refuses --output's file where it is one of the database's files.
OutputRefusal DatabaseRefusal(const std::string& dir, const std::string& path) {
  // `dir` and `path` are captured by copy because the function object outlives this call. An empty
  // string means no objection.
  return [dir, path](const FileIdentity& file) {
    return IsDatabaseFile(dir, file) ? path + " is a file of the database"
                                     : std::string();
  };
}

int Export(const ExportOptions& options, const ExportStreams& streams) {
  const std::string dir = DatabaseDirectory(options.directory);
  std::string error;
  if (!CheckDatabase(options, dir, error)) {
    streams.err << kExportProgram << ": " << error << '\n';
    return kExportFailed;
  }
  // `file` and `writeError` are declared before `out`, whose sink refers to both, so they outlive
  // it.
  CommandOutputFile file;
  int writeError = 0;
  GedcomOut out;
  out.version = options.version;
  // GEDCOM 7.0 is defined in UTF-8 only, so the charset option counts just for the other versions.
  out.charset = options.version == GedcomVersion::k70 ? ExportCharset::kUtf8
                                                      : options.charset;
  const std::string& path = options.outputPath;
  if (!path.empty()) {
    // This test sees only the name and comes before anything is opened; DatabaseRefusal then
    // judges the file by its identity.
    if (IsDatabaseFileName(path)) {
      streams.err << kExportProgram << ": " << path
                  << " is a file of the database\n";
      return kExportFailed;
    }
    if (!OpenOutputFile(path, DatabaseRefusal(dir, path), file, error)) {
      streams.err << kExportProgram << ": " << error << '\n';
      return kExportFailed;
    }
    out.sink = [&file, &writeError](std::string_view bytes) {
      writeError = WriteOutputFile(file, bytes);
      return writeError == 0;
    };
  } else {
    struct stat info;
    // Output redirected onto a database file has to be caught before the first byte is written.
    // Without a descriptor (-1), or when fstat fails, the export goes on.
    if (streams.outDescriptor >= 0 && ::fstat(streams.outDescriptor, &info) == 0 &&
        IsDatabaseIdentity(dir, info)) {
      streams.err << kExportProgram
                  << ": standard output is a file of the database\n";
      return kExportFailed;
    }
    std::ostream* stream = &streams.out;
    // The pointer is captured by value. A failed stream stays failed, so later writes report false
    // too.
    out.sink = [stream](std::string_view bytes) {
      stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return static_cast<bool>(*stream);
    };
  }
  ExportReport report;
  ProgressLine progress;
  bool written = false;
  try {
    // Opened inside the try, so that an error while opening or counting also reaches the handler
    // below.
    DatabaseView view(dir, kWholeDatabaseCacheBytes, kScanBlockSize);
    const int32_t count = ReadRecordCount(view, kIndividualFile);
    StartProgress(progress, ProgressWanted(options.quiet), kExportProgram,
                  "individuals", count);
    PutGedcomHeader(out, ExportTime());
    written = PutDatabaseRecords(view, out, report, [&progress](int32_t done) {
      StepProgress(progress, done);
    }, options.eventsFromNotes);
    PutGedcomTrailer(out);
    // FlushGedcom stands first because && would skip it when `written` is false; an earlier
    // failure still decides the result.
    written = FlushGedcom(out) && written;
  } catch (const ExportStopped& stop) {
    // The progress line may not have been started yet when the error came from opening the view.
    // It is ended before the message goes out.
    EndProgress(progress);
    DiscardOutputFile(file);
    streams.err << kExportProgram << ": error number " << stop.number
                << " reading the database; nothing written\n";
    return kExportFailed;
  }
  EndProgress(progress);
  if (!written) {
    DiscardOutputFile(file);
    streams.err << kExportProgram << ": cannot write "
                << (path.empty() ? "standard output" : path);
    // `writeError` is set only by the file's sink, so a failure on standard output is reported
    // without a system reason.
    if (writeError != 0) streams.err << ": " << std::strerror(writeError);
    streams.err << '\n';
    return kExportFailed;
  }
  // Standard output has nothing to commit. The refusal is passed again because what lies at `path`
  // may have changed while the records were written.
  if (!path.empty() &&
      !CommitOutputFile(file, DatabaseRefusal(dir, path), error)) {
    streams.err << kExportProgram << ": " << error << '\n';
    return kExportFailed;
  }
  // The report goes to the error stream, since the output stream may be carrying the GEDCOM text
  // itself.
  WriteExportReport(streams.err, report, kExportProgram);
  return kExportWritten;
}

}  // namespace

// Usage errors, help and version return before anything is installed, so they have nothing to
// restore.
int RunExport(const std::vector<std::string>& arguments,
              const ExportStreams& streams) {
  ExportOptions options;
  bool help = false;
  bool version = false;
  std::string error;
  if (!ParseExportOptions(arguments, options, help, version, error)) {
    streams.err << UsageErrorText(kExportProgram, error,
                                  "linden-export [OPTIONS] DIR");
    return kUsageErrorStatus;
  }
  if (help) {
    streams.out << ExportHelpText();
    return 0;
  }
  if (version) {
    streams.out << VersionText(kExportProgram);
    return 0;
  }
  PosixFileSystem files;
  // `files` lives on this stack frame, so the previous file system must be put back before
  // returning or the installed pointer would dangle. The hook is restored too, leaving the
  // caller's setup as it was.
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  RunTimeErrorHook previousHook = InstallRunTimeErrorHook(StopExport);
  const int status = Export(options, streams);
  InstallRunTimeErrorHook(previousHook);
  InstallFileSystem(previousFiles);
  return status;
}
