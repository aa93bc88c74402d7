// SPDX-License-Identifier: MIT
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/run_time_error.h"

namespace {

// Carries out file operations on DOS-style paths with POSIX calls and reports failures as false or
// as run-time error numbers. Paths are resolved by ResolveDosPath against a drive map, and
// SingleFile adds the refusal of patterns and directories for operations on one file. Opening is
// split in two: OpenFlags picks the flags, then CheckOpened inspects the descriptor before
// OpenFile hands it out. Reads, writes and length queries use that descriptor until CloseFile sets
// it to -1.
enum class EntryKind { kDirectory, kFile };

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// stat follows links, so a link counts as whatever it leads to and a dangling one is neither kind,
// like a device or FIFO. An empty host path stands for the working directory.
bool IsKind(const std::string& host, EntryKind kind) {
  struct stat info;
  if (::stat(host.empty() ? "." : host.c_str(), &info) != 0) return false;
  return kind == EntryKind::kDirectory ? S_ISDIR(info.st_mode)
                                       : S_ISREG(info.st_mode);
}

// True when an entry matching the location's wildcard pattern is of the
// kind; hidden entries count, "." and ".." do not.
bool AnyMatchIs(const HostLocation& location, EntryKind kind) {
  const std::string& directory = location.directory;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view host = entry->d_name;
    if (host == "." || host == "..") continue;
    // The pattern is in code page 437, so the UTF-8 host name is converted before the two are
    // compared.
    if (!MatchesDosPattern(location.pattern, Utf8ToCp437(host, '\0'))) {
      continue;
    }
    // A match of the wrong kind does not end the scan: "*" may meet a directory first and still
    // find a file later.
    if (IsKind(JoinHostPath(directory, host), kind)) {
      found = true;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

bool EntryExists(std::string_view path, EntryKind kind,
                 const DriveMap& drives) {
  // Only one separator is dropped, and for files too: "NAME2.DAT\" is looked up as "NAME2.DAT". A
  // lone "\" becomes empty and gives false, so DirectoryExists handles the root before it calls
  // here.
  if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  if (path.empty()) return false;
  HostLocation location = ResolveDosPath(path, drives);
  if (location.error != 0) return false;
  if (!location.pattern.empty()) return AnyMatchIs(location, kind);
  return location.exists && IsKind(LocationPath(location), kind);
}

// Writing never follows a link at the last component, and empties a file
// only after CheckOpened has seen what was opened.
int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::kWrite: return O_WRONLY | O_CREAT | O_NOFOLLOW;
    case FileMode::kAppend: return O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
    case FileMode::kRead: break;
  }
  // Reading goes without O_NOFOLLOW, so a link is opened at its target.
  return O_RDONLY;
}

// Files are opened without blocking (a FIFO would wait for its other end);
// reading takes regular files only, writing also devices and FIFOs but
// never a terminal (the screen is the program's own). A file to be emptied
// must have no other name: emptying it would empty that one too.
int16_t CheckOpened(int descriptor, FileMode mode) {
  struct stat info;
  // Asking the descriptor rather than the path describes the file really opened, even if the name
  // has been replaced since.
  if (::fstat(descriptor, &info) != 0) return ErrorNumberOf(errno);
  // open accepts a directory for reading, so it has to be turned away here.
  if (S_ISDIR(info.st_mode)) return kErrorPathFileAccess;
  if (mode == FileMode::kRead && !S_ISREG(info.st_mode)) {
    return kErrorPathFileAccess;
  }
  if (mode != FileMode::kRead && ::isatty(descriptor) == 1) {
    return kErrorPathFileAccess;
  }
  // Devices and FIFOs skip this step because ftruncate would fail on them. Appending skips it too,
  // so a file with several names can still be appended to.
  if (mode == FileMode::kWrite && S_ISREG(info.st_mode)) {
    if (info.st_nlink > 1) return kErrorPathFileAccess;
    if (::ftruncate(descriptor, 0) != 0) return ErrorNumberOf(errno);
  }
  // Reading the flags first lets O_NONBLOCK be cleared while O_APPEND stays. Left non-blocking, a
  // write to a full FIFO would fail with EAGAIN instead of waiting.
  int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    return ErrorNumberOf(errno);
  }
  return 0;
}

// Inode numbers repeat from one file system to another, so the device number is needed to make the
// pair unique.
FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev),
          static_cast<uint64_t>(info.st_ino)};
}

// The location of a path that must name one file, not a pattern and not a
// directory.
HostLocation SingleFile(std::string_view path, const DriveMap& drives) {
  // An error from resolving is passed on unchanged. A directory named as the last component may
  // still get through, which is why CheckOpened and DeleteFile test for one again.
  HostLocation location = ResolveDosPath(path, drives);
  if (location.error != 0) return location;
  if (!location.pattern.empty()) {
    location.error = kErrorBadFileNameText;
  } else if (location.name.empty()) {
    location.error = kErrorPathFileAccess;
  }
  return location;
}

}  // namespace

PosixFileSystem::PosixFileSystem() : drives_(DefaultDriveMap()) {}

PosixFileSystem::PosixFileSystem(DriveMap drives)
    : drives_(std::move(drives)) {}

std::string HostPath(std::string_view dosPath) {
  return HostPath(dosPath, DefaultDriveMap());
}

std::string HostPath(std::string_view dosPath, const DriveMap& drives) {
  HostLocation location = ResolveDosPath(dosPath, drives);
  if (location.error != 0) return {};
  if (!location.pattern.empty()) {
    return JoinHostPath(location.directory, Cp437ToUtf8(location.pattern));
  }
  std::string host = LocationPath(location);
  // The working directory is returned as "." so that an empty result is left to mean failure.
  return host.empty() ? "." : host;
}

// Pass errno on before another library call can change it. Codes without a case of their own, such
// as EIO or EAGAIN, become kErrorDeviceIo.
int16_t ErrorNumberOf(int error) {
  switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: case ELOOP: return kErrorPathNotFound;
    case EACCES: case EPERM: case EROFS: return kErrorPermissionDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return kErrorDiskFull;
    case EMFILE: case ENFILE: return kErrorTooManyFiles;
    case EISDIR: case ETXTBSY: case EBUSY: case EEXIST:
      return kErrorPathFileAccess;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return kErrorBadFileNameText;
    case EBADF: return kErrorBadFileName;
    case ENXIO: case ENODEV: return kErrorDeviceUnavailable;
    case ENOMEM: return kErrorOutOfMemory;
    default: return kErrorDeviceIo;
  }
}

bool PosixFileSystem::DirectoryExists(std::string_view path) {
  if (path.empty()) return false;
  if (path.size() == 1 && IsSeparator(path[0])) {
    return IsKind("/", EntryKind::kDirectory);
  }
  // Three characters with a colon, as in "C:\", are answered from the drive map alone. "C:" and
  // longer paths such as "D:DATA" go through EntryExists.
  if (path.size() == 3 && path[1] == ':') return DrivePresent(drives_, path[0]);
  return EntryExists(path, EntryKind::kDirectory, drives_);
}

bool PosixFileSystem::FileExists(std::string_view path) {
  return EntryExists(path, EntryKind::kFile, drives_);
}

bool PosixFileSystem::LinkExists(std::string_view path) {
  HostLocation location = SingleFile(path, drives_);
  if (location.error != 0 || !location.exists) return false;
  struct stat info;
  // lstat describes the link itself, so a dangling link counts as well.
  return ::lstat(LocationPath(location).c_str(), &info) == 0 &&
         S_ISLNK(info.st_mode);
}

bool PosixFileSystem::IdentifyFile(std::string_view path,
                                   FileIdentity& identity) {
  HostLocation location = ResolveDosPath(path, drives_);
  if (location.error != 0 || !location.pattern.empty() || !location.exists) {
    return false;
  }
  std::string host = LocationPath(location);
  struct stat info;
  // Because stat follows links, a link has the identity of its target. On failure `identity` is
  // left as it was.
  if (::stat(host.empty() ? "." : host.c_str(), &info) != 0) return false;
  identity = IdentityOf(info);
  return true;
}

bool PosixFileSystem::IdentifyOpenFile(FileHandle file,
                                       FileIdentity& identity) {
  struct stat info;
  if (::fstat(file.descriptor, &info) != 0) return false;
  identity = IdentityOf(info);
  return true;
}

int16_t PosixFileSystem::OpenFile(std::string_view path, FileMode mode,
                                  FileHandle& file) {
  HostLocation location = SingleFile(path, drives_);
  if (location.error != 0) return location.error;
  // Only reading needs an existing file; for the writing modes O_CREAT makes a missing one.
  if (!location.exists && mode == FileMode::kRead) return kErrorFileNotFound;
  std::string host = LocationPath(location);
  // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
  // from becoming the controlling one. The umask still narrows the 0666 of a new file.
  int descriptor = ::open(host.c_str(),
                          OpenFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                          0666);
  if (descriptor < 0) {
    // With O_NOFOLLOW a link at the last component gives ELOOP; the
    // directories before it were resolved already.
    if (errno == ELOOP && mode != FileMode::kRead) return kErrorPathFileAccess;
    return ErrorNumberOf(errno);
  }
  int16_t error = CheckOpened(descriptor, mode);
  if (error != 0) {
    ::close(descriptor);
    return error;
  }
  // The handle is assigned only on success, so after a failed open it keeps its earlier value.
  file.descriptor = descriptor;
  return 0;
}

int16_t PosixFileSystem::ReadAt(FileHandle file, int64_t offset,
                                uint8_t* buffer, int32_t size, int32_t& got) {
  got = 0;
  if (offset < 0) return kErrorBadRecordNumber;
  if (size < 0 || (size > 0 && buffer == nullptr)) {
    return kErrorIllegalFunctionCall;
  }
  // pread may return less than asked, so the loop goes on from `got`. It leaves the descriptor's
  // own position alone, and `got` still counts what arrived before an error.
  while (got < size) {
    ssize_t n = ::pread(file.descriptor, buffer + got, size - got,
                        offset + got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOf(errno);
    }
    // The end of the file is no error: 8 bytes asked for at offset 7 of a 10-byte file give 0 with
    // `got` at 3.
    if (n == 0) break;
    got += static_cast<int32_t>(n);
  }
  return 0;
}

int16_t PosixFileSystem::WriteBytes(FileHandle file, std::string_view bytes,
                                    int64_t& written) {
  written = 0;
  // A partial write is continued from where it stopped. On an error `written` holds the bytes that
  // did go out.
  while (written < static_cast<int64_t>(bytes.size())) {
    ssize_t n = ::write(file.descriptor, bytes.data() + written,
                        bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOf(errno);
    }
    // Without this, a write that makes no progress would repeat for ever.
    if (n == 0) return kErrorDeviceIo;
    written += n;
  }
  return 0;
}

int16_t PosixFileSystem::FileLength(FileHandle file, int64_t& length) {
  struct stat info;
  if (::fstat(file.descriptor, &info) != 0) return ErrorNumberOf(errno);
  length = info.st_size;
  return 0;
}

void PosixFileSystem::CloseFile(FileHandle& file) {
  if (file.descriptor >= 0) ::close(file.descriptor);
  // The reset makes a second CloseFile on the same handle do nothing, instead of closing a
  // descriptor number that may since have been reused.
  file.descriptor = -1;
}

int16_t PosixFileSystem::RenameFile(std::string_view from,
                                    std::string_view to) {
  HostLocation source = SingleFile(from, drives_);
  if (source.error != 0) return source.error;
  if (!source.exists) return kErrorFileNotFound;
  HostLocation target = SingleFile(to, drives_);
  if (target.error != 0) return target.error;
  std::string sourceHost = LocationPath(source);
  std::string targetHost = LocationPath(target);
  // rename replaces an existing target file and moves a link itself, not what it leads to. It
  // cannot cross file systems: EXDEV falls to the default, kErrorDeviceIo.
  if (::rename(sourceHost.c_str(), targetHost.c_str()) != 0) {
    return ErrorNumberOf(errno);
  }
  return 0;
}

int16_t PosixFileSystem::DeleteFile(std::string_view path) {
  HostLocation location = SingleFile(path, drives_);
  if (location.error != 0) return location.error;
  if (!location.exists) return kErrorFileNotFound;
  // A link is removed itself, wherever it leads.
  std::string host = LocationPath(location);
  struct stat info;
  // With lstat a link to a directory is not taken for the directory. The test comes first because
  // unlink may report a directory as EPERM, which would read as permission denied.
  if (::lstat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return kErrorPathFileAccess;
  }
  if (::unlink(host.c_str()) != 0) return ErrorNumberOf(errno);
  return 0;
}
