// SPDX-License-Identifier: MIT
// The DOS file system over POSIX: DOS paths resolved onto host paths
// through a drive map (see platform/dos_path.h), failures as run-time error
// numbers.
#ifndef LINDEN_PLATFORM_POSIX_FILE_SYSTEM_H_
#define LINDEN_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/file_system.h"

class PosixFileSystem : public FileSystem {
 public:
  // With the default drives: C: is the home directory.
  PosixFileSystem();
  explicit PosixFileSystem(DriveMap drives);

  bool DirectoryExists(std::string_view path) override;
  bool FileExists(std::string_view path) override;
  bool LinkExists(std::string_view path) override;
  bool IdentifyFile(std::string_view path, FileIdentity& identity) override;
  bool IdentifyOpenFile(FileHandle file, FileIdentity& identity) override;
  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override;
  int16_t ReadAt(FileHandle file, int64_t offset, uint8_t* buffer,
                 int32_t size, int32_t& got) override;
  int16_t WriteBytes(FileHandle file, std::string_view bytes,
                     int64_t& written) override;
  int16_t FileLength(FileHandle file, int64_t& length) override;
  void CloseFile(FileHandle& file) override;
  int16_t DeleteFile(std::string_view path) override;
  int16_t RenameFile(std::string_view from, std::string_view to) override;

  const DriveMap& drives() const { return drives_; }
  void SetDrives(const DriveMap& drives) { drives_ = drives; }

 private:
  DriveMap drives_;
};

// The host path a DOS path names under the default drives (or `drives`):
// existing components with their host names, a missing last one as given.
// Empty when the path cannot name a host file (absent drive, a missing
// directory, control bytes).
std::string HostPath(std::string_view dosPath);
std::string HostPath(std::string_view dosPath, const DriveMap& drives);
// The run-time error number of a failed system call's errno.
int16_t ErrorNumberOf(int error);

#endif  // LINDEN_PLATFORM_POSIX_FILE_SYSTEM_H_
