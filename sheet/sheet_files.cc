// SPDX-License-Identifier: MIT
#include "sheet/sheet_files.h"

#include <cerrno>
#include <cstring>

#include "platform/run_time_error.h"

namespace {

// Wraps the host's file calls so that a failure can later be told with its file and reason. The
// calls set errno to 0, forward to the base class and pass a nonzero result to Note(), which keeps
// number, path and words in last_. Calls that get only a handle find their path in paths_, which
// OpenFile() fills and CloseFile() empties. The recording pointer leads LastFileFailure() to the
// wrapper made last.
struct NumberText {
  int16_t number;
  bool fromSystem;  // the system's errno says it better, where there is one
  const char* text;
};

constexpr NumberText kNumberTexts[] = {
    {kErrorOutOfMemory, false, "Out of memory"},
    {kErrorBadFileName, false, "Bad file name"},
    {kErrorFileNotFound, true, "File not found"},
    {kErrorBadFileMode, false, "Bad file mode"},
    {kErrorFileAlreadyOpen, false, "File already open"},
    {kErrorDeviceIo, true, "Device I/O error"},
    {kErrorDiskFull, true, "Disk full"},
    {kErrorInputPastEnd, false, "Input past end of file"},
    {kErrorBadRecordNumber, false, "Bad record number"},
    {kErrorBadFileNameText, false, "Bad file name"},
    {kErrorTooManyFiles, true, "Too many files"},
    {kErrorDeviceUnavailable, true, "Device unavailable"},
    {kErrorPermissionDenied, true, "Permission denied"},
    {kErrorDiskNotReady, true, "Disk not ready"},
    {kErrorDiskMedia, true, "Disk media error"},
    {kErrorPathFileAccess, false, "Path/File access error"},
    {kErrorPathNotFound, true, "Path not found"},
};

const RecordingFileSystem* recording = nullptr;

}  // namespace

RecordingFileSystem::RecordingFileSystem(FileSystem* target)
    : FileSystemWrapper(target) {
  // The newest wrapper takes over from one still living.
  recording = this;
}

RecordingFileSystem::~RecordingFileSystem() {
  // An older wrapper destroyed after a newer one was made must not unhook the newer one, hence the
  // comparison.
  if (recording == this) recording = nullptr;
}

FileFailure LastFileFailure() {
  // Returned by value, so the caller's copy outlives the wrapper.
  return recording != nullptr ? recording->lastFailure() : FileFailure{};
}

std::string FailureReason(int16_t number, int error) {
  for (const NumberText& entry : kNumberTexts) {
    if (entry.number != number) continue;
    // An entry marked false ignores errno: kErrorPathFileAccess gives "Path/File access error"
    // whatever the system said.
    if (entry.fromSystem && error != 0) return std::strerror(error);
    return entry.text;
  }
  // For numbers outside the table: the system's words if there is an errno, else for example
  // "Error 99".
  return error != 0 ? std::strerror(error) : "Error " + std::to_string(number);
}

int16_t RecordingFileSystem::Note(int16_t number, std::string_view path,
                                  int error) {
  // Success leaves last_ alone, so a failure can still be told after later calls have succeeded.
  if (number != 0) {
    last_.number = number;
    last_.path = std::string(path);
    last_.reason = FailureReason(number, error);
  }
  return number;
}

// Empty for a descriptor that OpenFile() did not record or CloseFile() has already dropped.
std::string RecordingFileSystem::PathOf(FileHandle file) const {
  auto found = paths_.find(file.descriptor);
  return found != paths_.end() ? found->second : std::string();
}

int16_t RecordingFileSystem::OpenFile(std::string_view path, FileMode mode,
                                      FileHandle& file) {
  // Successful calls need not reset errno, so without this an old value could be given as the
  // reason for a new failure.
  errno = 0;
  int16_t number = FileSystemWrapper::OpenFile(path, mode, file);
  // Assignment, not insertion: a descriptor the system hands out again takes its new path.
  if (number == 0) paths_[file.descriptor] = std::string(path);
  return Note(number, path, errno);
}

int16_t RecordingFileSystem::ReadAt(FileHandle file, int64_t offset,
                                    uint8_t* buffer, int32_t size,
                                    int32_t& got) {
  errno = 0;
  int16_t number = FileSystemWrapper::ReadAt(file, offset, buffer, size, got);
  return number == 0 ? 0 : Note(number, PathOf(file), errno);
}

int16_t RecordingFileSystem::WriteBytes(FileHandle file,
                                        std::string_view bytes,
                                        int64_t& written) {
  errno = 0;
  int16_t number = FileSystemWrapper::WriteBytes(file, bytes, written);
  return number == 0 ? 0 : Note(number, PathOf(file), errno);
}

int16_t RecordingFileSystem::FileLength(FileHandle file, int64_t& length) {
  errno = 0;
  int16_t number = FileSystemWrapper::FileLength(file, length);
  return number == 0 ? 0 : Note(number, PathOf(file), errno);
}

void RecordingFileSystem::CloseFile(FileHandle& file) {
  // Erased first, because the base call takes the handle by reference and could change the
  // descriptor that is the key here.
  paths_.erase(file.descriptor);
  FileSystemWrapper::CloseFile(file);
}

int16_t RecordingFileSystem::DeleteFile(std::string_view path) {
  errno = 0;
  return Note(FileSystemWrapper::DeleteFile(path), path, errno);
}

// A failed rename is kept under the new name, not the old one.
int16_t RecordingFileSystem::RenameFile(std::string_view from,
                                        std::string_view to) {
  errno = 0;
  return Note(FileSystemWrapper::RenameFile(from, to), to, errno);
}
