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
#include "platform/command_options.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "platform/progress_line.h"
#include "platform/run_time_error.h"

namespace fs = std::filesystem;

namespace {

struct ExportStopped {
  int16_t number = 0;
};

[[noreturn]] void StopExport(int16_t number) { throw ExportStopped{number}; }

std::string DatabaseDirectory(const std::string& directory) {
  std::error_code failure;
  std::string path = fs::absolute(directory, failure).string();
  if (failure) path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool CheckDatabase(const ExportOptions& options, const std::string& dir,
                   std::string& error) {
  std::error_code failure;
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

bool IsDatabaseIdentity(const std::string& dir, const struct stat& info) {
  return IsDatabaseFile(dir, FileIdentity{static_cast<uint64_t>(info.st_dev),
                                          static_cast<uint64_t>(info.st_ino)});
}

// The output file, written beside its place under a name of its own and
// renamed into place when it is whole: a failed run leaves what was there.
struct OutputFile {
  std::string path;
  std::string temporary;
  int descriptor = -1;
  int error = 0;
};

bool OpenOutputFile(OutputFile& file, const std::string& dir,
                    std::string& error) {
  if (IsDatabaseFileName(file.path)) {
    error = file.path + " is a file of the database";
    return false;
  }
  struct stat info;
  if (::stat(file.path.c_str(), &info) == 0 && IsDatabaseIdentity(dir, info)) {
    error = file.path + " is a file of the database";
    return false;
  }
  fs::path place(file.path);
  fs::path beside = place.parent_path() /
                    ("." + place.filename().string() + ".linden-XXXXXX");
  std::string name = beside.string();
  file.descriptor = ::mkstemp(name.data());
  if (file.descriptor < 0) {
    error = "cannot write " + file.path + ": " + std::strerror(errno);
    return false;
  }
  file.temporary = name;
  return true;
}

bool WriteAll(int descriptor, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Closes the file and renames it into place, or removes it.
bool FinishOutputFile(OutputFile& file, bool keep) {
  if (file.descriptor < 0) return false;
  if (::fchmod(file.descriptor, 0666 & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
      }()) != 0 && keep) {
    file.error = errno;
    keep = false;
  }
  if (::close(file.descriptor) != 0 && keep) {
    file.error = errno;
    keep = false;
  }
  file.descriptor = -1;
  if (keep && ::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
    file.error = errno;
    keep = false;
  }
  if (!keep) ::unlink(file.temporary.c_str());
  return keep;
}

int Export(const ExportOptions& options, const ExportStreams& streams) {
  const std::string dir = DatabaseDirectory(options.directory);
  std::string error;
  if (!CheckDatabase(options, dir, error)) {
    streams.err << kExportProgram << ": " << error << '\n';
    return kExportFailed;
  }
  OutputFile file;
  GedcomOut out;
  out.version = options.version;
  out.charset = options.version == GedcomVersion::k70 ? ExportCharset::kUtf8
                                                      : options.charset;
  if (!options.outputPath.empty()) {
    file.path = options.outputPath;
    if (!OpenOutputFile(file, dir, error)) {
      streams.err << kExportProgram << ": " << error << '\n';
      return kExportFailed;
    }
    out.sink = [&file](std::string_view bytes) {
      return WriteAll(file.descriptor, bytes, file.error);
    };
  } else {
    struct stat info;
    if (streams.outDescriptor >= 0 && ::fstat(streams.outDescriptor, &info) == 0 &&
        IsDatabaseIdentity(dir, info)) {
      streams.err << kExportProgram
                  << ": standard output is a file of the database\n";
      return kExportFailed;
    }
    std::ostream* stream = &streams.out;
    out.sink = [stream](std::string_view bytes) {
      stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return static_cast<bool>(*stream);
    };
  }
  ExportReport report;
  ProgressLine progress;
  bool written = false;
  try {
    DatabaseView view(dir, kWholeDatabaseCacheBytes, kScanBlockSize);
    const int32_t count = ReadRecordCount(view, kIndividualFile);
    StartProgress(progress, ProgressWanted(options.quiet), kExportProgram,
                  "individuals", count);
    PutGedcomHeader(out, ExportTime());
    written = PutDatabaseRecords(view, out, report, [&progress](int32_t done) {
      StepProgress(progress, done);
    });
    PutGedcomTrailer(out);
    written = FlushGedcom(out) && written;
  } catch (const ExportStopped& stop) {
    EndProgress(progress);
    FinishOutputFile(file, false);
    streams.err << kExportProgram << ": error number " << stop.number
                << " reading the database; nothing written\n";
    return kExportFailed;
  }
  EndProgress(progress);
  if (!options.outputPath.empty()) written = FinishOutputFile(file, written);
  if (!written) {
    streams.err << kExportProgram << ": cannot write "
                << (options.outputPath.empty() ? "standard output"
                                               : options.outputPath);
    if (file.error != 0) streams.err << ": " << std::strerror(file.error);
    streams.err << '\n';
    return kExportFailed;
  }
  WriteExportReport(streams.err, report, kExportProgram);
  return kExportWritten;
}

}  // namespace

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
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  RunTimeErrorHook previousHook = InstallRunTimeErrorHook(StopExport);
  const int status = Export(options, streams);
  InstallRunTimeErrorHook(previousHook);
  InstallFileSystem(previousFiles);
  return status;
}
