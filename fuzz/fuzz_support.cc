// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/file_system.h"
#include "shell/error_handler.h"

namespace {
// Sets up and checks the surroundings of one fuzz input: FuzzPlatform installs the console keys
// and the in-memory files, SplitIntoFiles fills those files, and CheckFilesUntouched judges them
// after the run. JoinFiles packs pieces the way SplitIntoFiles cuts them, so both must use this
// one separator.
constexpr std::string_view kSeparator = "\xff" "LF" "\xff";
}  // namespace

FuzzPlatform::FuzzPlatform() {
  InstallShellErrorHandler();
  InstallFileSystem(&files);
  // Enough keys for every wait of one input; a wait beyond them ends the
  // input through ScriptExhausted, which the targets catch.
  for (int i = 0; i < 64; ++i) console.AddKeys({'N', kKeyEnter, 'Y'});
}

FuzzPlatform::~FuzzPlatform() { InstallFileSystem(nullptr); }

void SplitIntoFiles(const uint8_t* data, size_t size, const char* const* names,
                    int count, MemoryFileSystem& files) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < count; ++i) {
    // The first name gets a file even from empty input; a later one stays absent once the input is
    // used up.
    if (i > 0 && input.empty()) break;
    size_t end = input.find(kSeparator);
    // The last file takes all that remains, so separators inside it stay as data.
    if (i == count - 1) end = std::string_view::npos;
    files.files[names[i]] = std::string(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + kSeparator.size());
  }
}

std::string JoinFiles(const std::string* contents, int count) {
  std::string joined;
  for (int i = 0; i < count; ++i) {
    if (i > 0) joined += kSeparator;
    joined += contents[i];
  }
  return joined;
}

void CheckFilesUntouched(const MemoryFileSystem& files, bool endedNormally) {
  if (files.wroteDatabase) {
    std::fprintf(stderr, "a database file was opened for writing\n");
    std::abort();
  }
  if (endedNormally && files.openFiles != 0) {
    std::fprintf(stderr, "%d files left open\n", files.openFiles);
    std::abort();
  }
}
