// SPDX-License-Identifier: MIT
// Shared test helpers: a headless platform (scripted console, the real file
// system on a temporary directory) and small file helpers.
#ifndef LINDEN_TESTS_KIT_TEST_SUPPORT_H_
#define LINDEN_TESTS_KIT_TEST_SUPPORT_H_

#include <string>
#include <string_view>

#include "platform/platform_config.h"
#include "platform/posix_file_system.h"
#include "tests/kit/scripted_console.h"

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // The directory as a database directory prefix: the path with a final
  // separator.
  std::string Prefix() const { return path_ + "/"; }
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

void WriteHostFile(const std::string& path, std::string_view bytes);
std::string ReadHostFile(const std::string& path);
bool HostFileExists(const std::string& path);

// A pseudo-terminal in raw mode: bytes written to `path()` are read from
// its other end. `ok()` is false where none can be had.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return terminal_ >= 0; }
  const std::string& path() const { return path_; }
  // Everything written so far.
  std::string Read();

 private:
  int master_ = -1;
  int terminal_ = -1;  // kept open, so that the pair outlives its writers
  std::string path_;
};

// The scripted console and the real file system installed for one test.
struct HeadlessPlatform {
  HeadlessPlatform();
  ~HeadlessPlatform();
  ScriptedConsole console;
  PosixFileSystem files;
  FileSystem* previousFiles;
};

// The output forms installed for one test, the earlier ones back after it.
class ScopedOutputForms {
 public:
  explicit ScopedOutputForms(const OutputForms& forms)
      : previous_(InstalledOutputForms()) {
    InstallOutputForms(forms);
  }
  ~ScopedOutputForms() { InstallOutputForms(previous_); }
  ScopedOutputForms(const ScopedOutputForms&) = delete;
  ScopedOutputForms& operator=(const ScopedOutputForms&) = delete;

 private:
  OutputForms previous_;
};

#endif  // LINDEN_TESTS_KIT_TEST_SUPPORT_H_
