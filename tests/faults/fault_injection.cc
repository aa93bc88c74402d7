// SPDX-License-Identifier: MIT
#include "tests/faults/fault_injection.h"

#include <algorithm>
#include <filesystem>

#include "builder/database_description.h"
#include "shell/error_handler.h"
#include "shell/main_flow.h"
#include "tests/kit/test_support.h"

namespace {

// Forward slashes, capitals, no separator at the end.
std::string Normalised(std::string_view path) {
  std::string text(path);
  for (char& c : text) {
    if (c == '\\') c = '/';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The cast to an unsigned byte keeps bytes from 0x80 up from sign-extending into the high bits. An
// empty file gives the starting value, so it still differs from a missing one.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

// The base is built before the body runs, so target() is the file system that was installed until
// now.
FaultyFileSystem::FaultyFileSystem()
    : FileSystemWrapper(InstalledFileSystem()) {
  InstallFileSystem(this);
}

// Puts the previous file system back, so nested doubles must be destroyed in reverse order of
// creation.
FaultyFileSystem::~FaultyFileSystem() { InstallFileSystem(target()); }

// Matches direct children only: with "/tmp/d/" set, "/tmp/d/a.dat" matches, while
// "/tmp/d/sub/a.dat" does not. A path without a separator never matches.
bool FaultyFileSystem::InReadOnlyDirectory(std::string_view path) const {
  if (readOnlyDirectory.empty()) return false;
  const std::string file = Normalised(path);
  const size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return false;
  return file.substr(0, slash) == Normalised(readOnlyDirectory);
}






int16_t FaultyFileSystem::OpenFile(std::string_view path, FileMode mode,
                                   FileHandle& file) {
  // Recorded before the refusal, so refused opens are listed too.
  opens.push_back({std::string(path), mode});
  if (mode != FileMode::kRead && InReadOnlyDirectory(path)) {
    return kErrorPermissionDenied;
  }
  return target()->OpenFile(path, mode, file);
}


int16_t FaultyFileSystem::WriteBytes(FileHandle file, std::string_view bytes,
                                     int64_t& written) {
  written = 0;
  const int64_t room = diskSpace < 0 ? INT64_MAX : diskSpace - bytesWritten;
  // With diskSpace 10 and 8 bytes already taken, a write of 5 passes on 2 and returns
  // kErrorDiskFull. The clamp to 0 covers a limit set below what is already written.
  const size_t taken =
      static_cast<size_t>(std::clamp<int64_t>(room, 0, bytes.size()));
  int16_t error = target()->WriteBytes(file, bytes.substr(0, taken), written);
  // Counts what the target reports, not what was offered, and does so even when it fails; its own
  // error then wins over disk full.
  bytesWritten += written;
  if (error != 0) return error;
  return taken < bytes.size() ? kErrorDiskFull : 0;
}


int16_t FaultyFileSystem::RenameFile(std::string_view from,
                                     std::string_view to) {
  renames.push_back(std::string(from) + " -> " + std::string(to));
  // Only the destination is checked, so a rename out of the directory passes.
  if (InReadOnlyDirectory(to)) return kErrorPermissionDenied;
  return target()->RenameFile(from, to);
}

int16_t FaultyFileSystem::DeleteFile(std::string_view path) {
  deletes.push_back(std::string(path));
  if (InReadOnlyDirectory(path)) return kErrorPermissionDenied;
  return target()->DeleteFile(path);
}

std::string BaseNameOf(std::string_view path) {
  const std::string normalised = Normalised(path);
  // Without a separator, npos + 1 wraps to 0 and the whole name is kept.
  return normalised.substr(normalised.find_last_of('/') + 1);
}

KeyCode SnapshotConsole::ReadKey(const ScreenModel& screen) {
  // Taken before the base call, so the screen is kept even if that call throws.
  waits.push_back(ScreenDump());
  return ScriptedConsole::ReadKey(screen);
}

std::string DumpRow(const std::string& dump, int row) {
  size_t start = 0;
  for (int i = 1; i < row && start != std::string::npos; ++i) {
    start = dump.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start + 3 > dump.size()) return "";
  const size_t end = dump.find('\n', start);
  // On a last row without a line end, end is npos and substr stops at the end of the dump.
  return dump.substr(start + 3, end - start - 3);  // after "NN|"
}

std::string FirstScreenShowing(const std::vector<std::string>& screens,
                               std::string_view text) {
  for (const std::string& screen : screens) {
    if (screen.find(text) != std::string::npos) return screen;
  }
  return "";
}

// Success means that ProgramEnded was thrown; a plain return from the main flow gives false and
// leaves `failure` as it was.
bool RunProgramToEnd(std::string_view argument, std::string& failure) {
  try {
    RunMainFlow(argument);
  } catch (const ProgramEnded&) {
    return true;
  } catch (const ScriptExhausted& exhausted) {
    failure = exhausted.what();
  }
  return false;
}

bool BuildDescribedDatabase(const std::string& descriptionFile,
                            const std::string& dir,
                            const std::function<void(BuiltDatabase&)>& damage,
                            std::string& error) {
  const std::string text =
      ReadHostFile(std::string(LINDEN_FAULTS_TESTDATA "/") + descriptionFile);
  DatabaseDescription description;
  BuiltDatabase built;
  if (!ParseDescription(text, description, error) ||
      !ComposeDescribedDatabase(description, built, error)) {
    return false;
  }
  // Runs on the composed records, so composing never sees the damage. An empty function is
  // skipped, since calling it would throw.
  if (damage) damage(built);
  return WriteDatabase(built, dir, error);
}

bool BuildHostileFamily(const std::string& dir,
                        const std::function<void(BuiltDatabase&)>& damage,
                        std::string& error) {
  return BuildDescribedDatabase("hostile_family.txt", dir, damage, error);
}

std::map<std::string, uint64_t> DirectoryChecksums(const std::string& dir) {
  std::map<std::string, uint64_t> sums;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    sums[entry.path().filename().string()] =
        Fnv1a(ReadHostFile(entry.path().string()));
  }
  return sums;
}
