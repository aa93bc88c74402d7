// SPDX-License-Identifier: MIT
// Doubles for the fault tests: a file system that passes every call to the
// installed one while it fails writes after a number of bytes, refuses
// write-mode opens under one directory and records every open; a scripted
// console that keeps the screen of every wait for a key; checksums of the
// files of a directory.
#ifndef LINDEN_TESTS_FAULTS_FAULT_INJECTION_H_
#define LINDEN_TESTS_FAULTS_FAULT_INJECTION_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "builder/built_database.h"
#include "platform/file_system.h"
#include "platform/file_system_wrapper.h"
#include "tests/kit/scripted_console.h"

struct OpenCall {
  std::string path;
  FileMode mode;
};

// Installed for its lifetime over the file system installed before it.
class FaultyFileSystem : public FileSystemWrapper {
 public:
  FaultyFileSystem();
  ~FaultyFileSystem() override;
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

  // Bytes the disk takes, over all writes; the write that would pass it
  // takes what is left and fails with 61. Below 0: no limit.
  int64_t diskSpace = -1;
  // Opens other than for reading, and deletes, of a path inside this host
  // directory fail with 70. Empty: none.
  std::string readOnlyDirectory;

  std::vector<OpenCall> opens;       // every open asked for, in order
  std::vector<std::string> deletes;  // every delete asked for
  std::vector<std::string> renames;  // every rename, "FROM -> TO"
  int64_t bytesWritten = 0;          // bytes the disk took

  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override;
  int16_t WriteBytes(FileHandle file, std::string_view bytes,
                     int64_t& written) override;
  int16_t DeleteFile(std::string_view path) override;
  int16_t RenameFile(std::string_view from, std::string_view to) override;

 private:
  bool InReadOnlyDirectory(std::string_view path) const;
};

// The file name of a path the program used (after its last separator), in
// capitals.
std::string BaseNameOf(std::string_view path);

// A scripted console that keeps the screen, as ScreenDump shows it, each
// time the program waits for a key.
class SnapshotConsole : public ScriptedConsole {
 public:
  std::vector<std::string> waits;  // one dump per key asked for
  KeyCode ReadKey(const ScreenModel& screen) override;
};

// Row 1-25 of a ScreenDump, as ScreenRowUtf8 gives it.
std::string DumpRow(const std::string& dump, int row);
// The first of the screens that holds `text`; empty when none does.
std::string FirstScreenShowing(const std::vector<std::string>& screens,
                               std::string_view text);

// Runs the main flow with the argument until the program ends; false, with
// the screen the program waited on, when the script ran out of keys first.
bool RunProgramToEnd(std::string_view argument, std::string& failure);

// Writes the database that testdata/`descriptionFile` describes into the host
// directory, after `damage` has changed its records; false with a message
// on failure.
bool BuildDescribedDatabase(const std::string& descriptionFile,
                            const std::string& dir,
                            const std::function<void(BuiltDatabase&)>& damage,
                            std::string& error);
// The same for testdata/hostile_family.txt.
bool BuildHostileFamily(const std::string& dir,
                        const std::function<void(BuiltDatabase&)>& damage,
                        std::string& error);

// A checksum of the contents of every file in the host directory, by name.
std::map<std::string, uint64_t> DirectoryChecksums(const std::string& dir);

#endif  // LINDEN_TESTS_FAULTS_FAULT_INJECTION_H_
