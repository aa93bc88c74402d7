// SPDX-License-Identifier: MIT
// What every fuzz target needs: a silent scripted console that never runs
// out of keys, the in-memory file system, and the database files cut from
// the fuzz input.
#ifndef LINDEN_FUZZ_FUZZ_SUPPORT_H_
#define LINDEN_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/kit/memory_file_system.h"
#include "tests/kit/scripted_console.h"

constexpr const char* kFuzzDir = "C:\\FUZZ\\";

// Installs the console and the file system for one input.
struct FuzzPlatform {
  FuzzPlatform();
  ~FuzzPlatform();
  ScriptedConsole console;
  MemoryFileSystem files;
};

// Splits the input into up to `count` files named in `names`: the pieces
// are separated by the four bytes "\xffLF\xff" (the seed corpora are
// written the same way), and missing pieces leave the file absent.
void SplitIntoFiles(const uint8_t* data, size_t size, const char* const* names,
                    int count, MemoryFileSystem& files);
std::string JoinFiles(const std::string* contents, int count);

// Aborts (a finding) when a database file was opened for writing or, after
// a run that ended normally, a file was left open. (A run that ends on the
// fatal screen leaves its files to the end of the process.)
void CheckFilesUntouched(const MemoryFileSystem& files, bool endedNormally);

#endif  // LINDEN_FUZZ_FUZZ_SUPPORT_H_
