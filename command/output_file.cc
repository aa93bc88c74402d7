// SPDX-License-Identifier: MIT
#include "command/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The temporary files being written, removed by the handler of the ending
// signals. A slot's path is set before it is marked used, and it is
// marked free before the path changes.
struct PendingFile {
  volatile sig_atomic_t used = 0;
  std::array<char, 4096> path{};
};
std::array<PendingFile, 4> pendingFiles;
struct sigaction previousActions[std::size(kEndingSignals)];
bool handlersInstalled = false;

extern "C" void RemovePendingAndEnd(int number) {
  for (PendingFile& pending : pendingFiles) {
    if (pending.used != 0) ::unlink(pending.path.data());
  }
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == number) {
      sigaction(number, &previousActions[i], nullptr);
    }
  }
  std::raise(number);
}

void InstallHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  struct sigaction action{};
  action.sa_handler = RemovePendingAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(kEndingSignals[i], &action, nullptr);
  }
}

// Marks `path` for removal on an ending signal, where a slot is free and
// the path fits (it is written all the same otherwise).
void Remember(const std::string& path) {
  for (PendingFile& pending : pendingFiles) {
    if (pending.used != 0 || path.size() >= pending.path.size()) continue;
    std::memcpy(pending.path.data(), path.c_str(), path.size() + 1);
    pending.used = 1;
    return;
  }
}

void Forget(const std::string& path) {
  for (PendingFile& pending : pendingFiles) {
    if (pending.used != 0 && path == pending.path.data()) pending.used = 0;
  }
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev),
                      static_cast<uint64_t>(info.st_ino)};
}

std::string CannotWrite(const CommandOutputFile& file, int error) {
  return "cannot write " + file.path + ": " + std::strerror(error);
}

// Where the bytes of `path` end up: the file a link leads to, else the
// name itself.
std::string TargetOf(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  std::error_code failure;
  fs::path end = fs::canonical(path, failure);
  return failure ? path : end.string();
}

// Opens an existing file that is not replaced: a device, a FIFO, or a
// regular file whose folder takes no new file (emptied then).
bool OpenDirectly(CommandOutputFile& file, const OutputRefusal& refuse,
                  std::string& error) {
  file.descriptor = ::open(file.target.c_str(),
                           O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (file.descriptor < 0) {
    error = CannotWrite(file, errno);
    return false;
  }
  struct stat info;
  if (::fstat(file.descriptor, &info) != 0) {
    error = CannotWrite(file, errno);
  } else if (std::string refusal = refuse(IdentityOf(info));
             !refusal.empty()) {
    error = refusal;
  } else if (S_ISREG(info.st_mode) && ::ftruncate(file.descriptor, 0) != 0) {
    error = CannotWrite(file, errno);
  }
  if (!error.empty()) {
    ::close(file.descriptor);
    file.descriptor = -1;
    return false;
  }
  file.regular = S_ISREG(info.st_mode);
  file.terminal = ::isatty(file.descriptor) == 1;
  return true;
}

// The permissions a new file at the name would get: those of the file it
// replaces, else the usual ones of a new file.
mode_t NewFileMode(bool exists, const struct stat& info) {
  if (exists) return info.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the temporary file beside the target; errno or 0.
int OpenTemporary(CommandOutputFile& file, bool exists,
                  const struct stat& info) {
  fs::path target(file.target);
  std::string name = "." + target.filename().string() + ".XXXXXX";
  std::string temporary = (target.parent_path() / name).string();
  // No ending signal between making the file and noting it for removal.
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int number : kEndingSignals) sigaddset(&ending, number);
  InstallHandlers();
  sigprocmask(SIG_BLOCK, &ending, &previous);
  int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  const int error = errno;
  if (descriptor >= 0) Remember(temporary);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (descriptor < 0) return error;
  ::fchmod(descriptor, NewFileMode(exists, info));
  file.descriptor = descriptor;
  file.temporary = temporary;
  file.regular = true;
  return 0;
}

}  // namespace

bool OpenOutputFile(const std::string& path, const OutputRefusal& refuse,
                    CommandOutputFile& file, std::string& error) {
  file = CommandOutputFile{};
  file.path = path;
  file.target = TargetOf(path);
  struct stat info;
  const bool exists = ::stat(file.target.c_str(), &info) == 0;
  if (exists) {
    if (std::string refusal = refuse(IdentityOf(info)); !refusal.empty()) {
      error = refusal;
      return false;
    }
    if (!S_ISREG(info.st_mode)) return OpenDirectly(file, refuse, error);
    // A file that may not be written is not replaced either.
    if (::access(file.target.c_str(), W_OK) != 0) {
      error = CannotWrite(file, errno);
      return false;
    }
  }
  const int failure = OpenTemporary(file, exists, info);
  if (failure == 0) return true;
  if (exists && (failure == EACCES || failure == EPERM || failure == EROFS)) {
    return OpenDirectly(file, refuse, error);
  }
  error = CannotWrite(file, failure);
  return false;
}

int WriteOutputFile(const CommandOutputFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(file.descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

bool CommitOutputFile(CommandOutputFile& file, const OutputRefusal& refuse,
                      std::string& error) {
  if (file.descriptor < 0) return true;
  // Some file systems tell a full disk only when the file is closed.
  int failure = ::close(file.descriptor) != 0 ? errno : 0;
  file.descriptor = -1;
  if (failure == 0 && !file.temporary.empty()) {
    // A database file put at the name meanwhile is not replaced.
    struct stat info;
    if (::stat(file.target.c_str(), &info) == 0) {
      error = refuse(IdentityOf(info));
    }
    if (error.empty() &&
        ::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      failure = errno;
    }
  }
  if (failure != 0) error = CannotWrite(file, failure);
  if (!error.empty()) {
    DiscardOutputFile(file);
    return false;
  }
  Forget(file.temporary);
  file.temporary.clear();
  return true;
}

void DiscardOutputFile(CommandOutputFile& file) {
  if (file.descriptor >= 0) ::close(file.descriptor);
  file.descriptor = -1;
  if (file.temporary.empty()) return;
  ::unlink(file.temporary.c_str());
  Forget(file.temporary);
  file.temporary.clear();
}
