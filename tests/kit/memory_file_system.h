// SPDX-License-Identifier: MIT
// A file system held in memory, for the fuzz targets: files by name (the
// path after the last separator, upper-cased), read and written without
// touching the disk.
#ifndef LINDEN_TESTS_KIT_MEMORY_FILE_SYSTEM_H_
#define LINDEN_TESTS_KIT_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

class MemoryFileSystem : public FileSystem {
 public:
  // Files by their upper-case name; every directory exists.
  std::map<std::string, std::string> files;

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

  // How many files are open now, and whether a database file was ever
  // opened for writing.
  int openFiles = 0;
  bool wroteDatabase = false;

 private:
  std::vector<std::string> open_;  // name per descriptor; empty when free
};

#endif  // LINDEN_TESTS_KIT_MEMORY_FILE_SYSTEM_H_
