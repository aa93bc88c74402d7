// SPDX-License-Identifier: MIT
// Opening, reading one record and closing, the way every database read
// does, through DOS paths whose case matches the host names or not.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix_file_system.h"
#include "tests/kit/test_support.h"

namespace {

// Times PosixFileSystem on a temporary tree. Two benchmarks share ReadRecords and differ only in
// the case of their path; the third asks for a wildcard match. Each builds its own BenchTree
// before its loop, so the setup is not timed.
constexpr int kRecordSize = 91;

// A home directory of 60 entries holding paf/data/indiv2.dat among 40
// other files.
struct BenchTree {
  BenchTree() {
    std::filesystem::create_directories(root + "/paf/data");
    for (int i = 0; i < 60; ++i) {
      std::ofstream(root + "/file" + std::to_string(i));
    }
    for (int i = 0; i < 40; ++i) {
      std::ofstream(root + "/paf/data/other" + std::to_string(i));
    }
    // The temporary stream closes at the end of the statement, so the 91,000 bytes are written out
    // before any read.
    std::ofstream(root + "/paf/data/indiv2.dat")
        << std::string(kRecordSize * 1000, 'x');
    drives.roots['C' - 'A'] = root;
  }
  TempDirectory temp;
  // Must stay below `temp`: members are initialised in order, and this one calls temp.path().
  std::string root = temp.path();
  DriveMap drives;
};

void ReadRecords(benchmark::State& state, const char* path) {
  BenchTree tree;
  PosixFileSystem files(tree.drives);
  uint8_t record[kRecordSize];
  int64_t index = 0;
  for (auto _ : state) {
    FileHandle file;
    if (files.OpenFile(path, FileMode::kRead, file) != 0) {
      state.SkipWithError("open failed");
      break;
    }
    int32_t got = 0;
    // The offsets run 0, 91, 182 up to 90,909 and then start again, so each read lies wholly
    // inside the file.
    files.ReadAt(file, kRecordSize * (index++ % 1000), record, kRecordSize,
                 got);
    files.CloseFile(file);
    benchmark::DoNotOptimize(got);
  }
}

void BM_ReadRecordExactCase(benchmark::State& state) {
  ReadRecords(state, "C:\\paf\\data\\indiv2.dat");
}
BENCHMARK(BM_ReadRecordExactCase);

void BM_ReadRecordUpperCasePath(benchmark::State& state) {
  ReadRecords(state, "C:\\PAF\\DATA\\INDIV2.DAT");
}
BENCHMARK(BM_ReadRecordUpperCasePath);

void BM_FileExistsWildcard(benchmark::State& state) {
  BenchTree tree;
  PosixFileSystem files(tree.drives);
  for (auto _ : state) {
    // Only indiv2.dat fits the pattern, so the cost depends on how many of the other names the
    // listing gives first.
    benchmark::DoNotOptimize(files.FileExists("C:\\PAF\\DATA\\IND*.D?T"));
  }
}
BENCHMARK(BM_FileExistsWildcard);

}  // namespace

BENCHMARK_MAIN();
