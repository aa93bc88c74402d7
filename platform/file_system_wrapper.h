// SPDX-License-Identifier: MIT
// A file system that hands every call on to a target file system. Test
// doubles derive from it and override only the calls they change; a call
// added to FileSystem is forwarded here once, not in every double.
#ifndef LINDEN_PLATFORM_FILE_SYSTEM_WRAPPER_H_
#define LINDEN_PLATFORM_FILE_SYSTEM_WRAPPER_H_

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem* target) : target_(target) {}

  FileSystem* target() const { return target_; }

  bool DirectoryExists(std::string_view path) override {
    return target_->DirectoryExists(path);
  }
  bool FileExists(std::string_view path) override {
    return target_->FileExists(path);
  }
  bool LinkExists(std::string_view path) override {
    return target_->LinkExists(path);
  }
  bool IdentifyFile(std::string_view path, FileIdentity& identity) override {
    return target_->IdentifyFile(path, identity);
  }
  bool IdentifyOpenFile(FileHandle file, FileIdentity& identity) override {
    return target_->IdentifyOpenFile(file, identity);
  }
  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override {
    return target_->OpenFile(path, mode, file);
  }
  int16_t ReadAt(FileHandle file, int64_t offset, uint8_t* buffer,
                 int32_t size, int32_t& got) override {
    return target_->ReadAt(file, offset, buffer, size, got);
  }
  int16_t WriteBytes(FileHandle file, std::string_view bytes,
                     int64_t& written) override {
    return target_->WriteBytes(file, bytes, written);
  }
  int16_t FileLength(FileHandle file, int64_t& length) override {
    return target_->FileLength(file, length);
  }
  void CloseFile(FileHandle& file) override { target_->CloseFile(file); }
  int16_t DeleteFile(std::string_view path) override {
    return target_->DeleteFile(path);
  }
  int16_t RenameFile(std::string_view from, std::string_view to) override {
    return target_->RenameFile(from, to);
  }

 private:
  FileSystem* target_;
};

#endif  // LINDEN_PLATFORM_FILE_SYSTEM_WRAPPER_H_
