#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "shell/error_handler.h"

namespace {

bool StatPath(std::string_view path, struct stat& info) {
  std::string host = HostPath(path);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return ::stat(host.c_str(), &info) == 0;
}

}  // namespace

std::string HostPath(std::string_view dosPath) {
  std::string host(dosPath);
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  return host;
}

int16_t ErrorNumberOf(int error) {
  switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES: case EPERM: case EROFS: return kErrorPermissionDenied;
    case ENOSPC: case EDQUOT: return kErrorDiskFull;
    case EMFILE: case ENFILE: return kErrorTooManyFiles;
    case EISDIR: return kErrorPathFileAccess;
    case ENAMETOOLONG: return kErrorBadFileName;
    case ENOMEM: return kErrorOutOfMemory;
    default: return kErrorDeviceIo;
  }
}

bool PosixFileSystem::DirectoryExists(std::string_view path) {
  struct stat info;
  return !path.empty() && StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::FileExists(std::string_view path) {
  struct stat info;
  return !path.empty() && StatPath(path, info) && S_ISREG(info.st_mode);
}

int16_t PosixFileSystem::OpenFile(std::string_view path, FileMode mode,
                                  FileHandle& file) {
  int flags = O_RDONLY;
  if (mode == FileMode::kWrite) flags = O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == FileMode::kAppend) flags = O_WRONLY | O_CREAT | O_APPEND;
  std::string host = HostPath(path);
  int descriptor = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (descriptor < 0) return ErrorNumberOf(errno);
  struct stat info;
  if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(descriptor);
    return kErrorPathFileAccess;
  }
  file.descriptor = descriptor;
  return 0;
}

int16_t PosixFileSystem::ReadAt(FileHandle file, int64_t offset,
                                uint8_t* buffer, int32_t size, int32_t& got) {
  got = 0;
  while (got < size) {
    ssize_t n = ::pread(file.descriptor, buffer + got, size - got,
                        offset + got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOf(errno);
    }
    if (n == 0) break;
    got += static_cast<int32_t>(n);
  }
  return 0;
}

int16_t PosixFileSystem::WriteBytes(FileHandle file, std::string_view bytes,
                                    int64_t& written) {
  written = 0;
  while (written < static_cast<int64_t>(bytes.size())) {
    ssize_t n = ::write(file.descriptor, bytes.data() + written,
                        bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOf(errno);
    }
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
  file.descriptor = -1;
}

int16_t PosixFileSystem::DeleteFile(std::string_view path) {
  std::string host = HostPath(path);
  if (::unlink(host.c_str()) != 0) return ErrorNumberOf(errno);
  return 0;
}
