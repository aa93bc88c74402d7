// SPDX-License-Identifier: MIT
// The file system linden-sheet reads through: the host's, keeping the file
// and the system's reason of the last operation that failed, so that a
// run-time error on the command line can say which file and why beside its
// number.
#ifndef LINDEN_SHEET_SHEET_FILES_H_
#define LINDEN_SHEET_SHEET_FILES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/file_system_wrapper.h"

struct FileFailure {
  int16_t number = 0;  // the run-time error number, 0: none yet
  std::string path;    // the file, as the program named it
  std::string reason;  // "No such file or directory"
};

// While one lives, LastFileFailure() tells its last failure.
class RecordingFileSystem : public FileSystemWrapper {
 public:
  explicit RecordingFileSystem(FileSystem* target);
  ~RecordingFileSystem() override;
  RecordingFileSystem(const RecordingFileSystem&) = delete;
  RecordingFileSystem& operator=(const RecordingFileSystem&) = delete;

  const FileFailure& lastFailure() const { return last_; }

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

 private:
  // Keeps `number` (when not 0) with the path and reason; returns it.
  int16_t Note(int16_t number, std::string_view path, int error);
  std::string PathOf(FileHandle file) const;

  FileFailure last_;
  std::map<int, std::string> paths_;  // of the open files, by descriptor
};

// The last failure of the living RecordingFileSystem; number 0 when there
// is none.
FileFailure LastFileFailure();

// What a run-time error number means, in words ("Input past end of
// file"); for the numbers that come from the system, `error` (an errno, 0
// for none) says it in the system's words.
std::string FailureReason(int16_t number, int error);

#endif  // LINDEN_SHEET_SHEET_FILES_H_
