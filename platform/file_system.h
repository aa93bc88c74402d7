// SPDX-License-Identifier: MIT
// The DOS file system the program speaks: paths with an optional drive
// letter and backslashes (forward slashes work too), names matched without
// regard to case; a path may also start with `~` for the home directory.
// Files opened for writing are never reached through a symbolic link at
// the last component, and are never a terminal. Every operation that can
// fail returns 0 or the run-time error number of the failure (53 file not
// found, 61 disk full, 64 bad file name, 70 permission denied, 71 drive
// absent or not ready, 75 path/file access error, 76 path not found, ...);
// none of them asks the user.
#ifndef LINDEN_PLATFORM_FILE_SYSTEM_H_
#define LINDEN_PLATFORM_FILE_SYSTEM_H_

#include <cstdint>
#include <string_view>

struct FileHandle {
  int descriptor = -1;
};

// Which file a name or an open file leads to: two names lead to the same
// file (a link, another spelling) exactly when their identities are equal.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

enum class FileMode {
  kRead,      // existing file, reading only
  kWrite,     // created or emptied, writing; never one with other names
  kAppend,    // created when missing, writing at its end
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // True when the path names an existing directory (a drive alone: the drive
  // is present); wildcards * and ? are allowed in the last component.
  virtual bool DirectoryExists(std::string_view path) = 0;
  // True when the path names an existing file, wildcards allowed as above.
  virtual bool FileExists(std::string_view path) = 0;
  // True when the last component of the path is a symbolic link, whether
  // or not it leads anywhere (no wildcards).
  virtual bool LinkExists(std::string_view path) = 0;
  // The identity of the file the path leads to, links followed; false when
  // it leads to none.
  virtual bool IdentifyFile(std::string_view path,
                            FileIdentity& identity) = 0;
  virtual bool IdentifyOpenFile(FileHandle file, FileIdentity& identity) = 0;

  virtual int16_t OpenFile(std::string_view path, FileMode mode,
                           FileHandle& file) = 0;
  // Reads up to `size` bytes at `offset`; `got` tells how many came (fewer
  // at the end of the file, which is no error).
  virtual int16_t ReadAt(FileHandle file, int64_t offset, uint8_t* buffer,
                         int32_t size, int32_t& got) = 0;
  // Writes all bytes at the file's position; on failure `written` tells how
  // many were taken.
  virtual int16_t WriteBytes(FileHandle file, std::string_view bytes,
                             int64_t& written) = 0;
  virtual int16_t FileLength(FileHandle file, int64_t& length) = 0;
  virtual void CloseFile(FileHandle& file) = 0;
  virtual int16_t DeleteFile(std::string_view path) = 0;
  // Puts the file `from` in the place of `to` (replacing it) in one step;
  // both lie in the same directory.
  virtual int16_t RenameFile(std::string_view from, std::string_view to) = 0;
};

// The file system every part of the program uses; installed by the entry
// point or a test.
FileSystem& Files();
void InstallFileSystem(FileSystem* files);
FileSystem* InstalledFileSystem();

// A file that closes itself: holds the handle from a successful Open to
// Close or the end of its scope, whichever comes first, on the installed
// file system.
class ScopedFile {
 public:
  ScopedFile() = default;
  ~ScopedFile() { Close(); }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  // 0 or the error number of the open; a file still open is closed first.
  int16_t Open(std::string_view path, FileMode mode) {
    Close();
    return Files().OpenFile(path, mode, file_);
  }
  void Close() {
    if (file_.descriptor < 0) return;
    Files().CloseFile(file_);
    file_.descriptor = -1;
  }
  FileHandle& handle() { return file_; }

 private:
  FileHandle file_;
};

#endif  // LINDEN_PLATFORM_FILE_SYSTEM_H_
