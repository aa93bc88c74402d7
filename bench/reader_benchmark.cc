// SPDX-License-Identifier: MIT
// Reading every individual of a full database (32,767 RINs) in RIN order, as
// the search does: once through a view without a cache made for every
// record, which opens and closes INDIV2.DAT for each, and once through the
// search's view, which keeps the file open and reads many records at a
// time. Then reading
// through a view of the database in the order a worksheet does (an
// individual, the parents' marriage, the parents, the names), for the
// view's block sizes and caches. The database is generated into a temporary
// directory when the program starts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "builder/database_builder.h"
#include "builder/family_generator.h"
#include "database/database_view.h"
#include "database/records.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "tests/kit/test_support.h"

namespace {

std::string databaseDir;  // with a final separator

void ReadEveryIndividual(benchmark::State& state) {
  IndividualRecord individual;
  int32_t count = 0;
  for (auto _ : state) {
    DatabaseView header(databaseDir, 0);
    count = ReadRecordCount(header, kIndividualFile);
    for (int32_t rin = 1; rin <= count; ++rin) {
      DatabaseView own(databaseDir, 0);  // opened and closed for the read
      ReadIndividual(own, rin, individual);
      benchmark::DoNotOptimize(individual.sex);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ReadEveryIndividual)->Unit(benchmark::kMillisecond);

void ScanEveryIndividual(benchmark::State& state) {
  IndividualRecord individual;
  int32_t count = 0;
  for (auto _ : state) {
    DatabaseView scan(databaseDir, kScanCacheBytes, kScanBlockSize);
    count = ReadRecordCount(scan, kIndividualFile);
    for (int32_t rin = 1; rin <= count; ++rin) {
      ReadIndividual(scan, rin, individual);
      benchmark::DoNotOptimize(individual.sex);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ScanEveryIndividual)->Unit(benchmark::kMillisecond);

// A worksheet's reads for every RIN: its record, the parents' marriage
// and the parents' records, and the names of the three; through one view.
// Arguments: the cache in KiB and the block size in bytes.
void ViewFamilyReads(benchmark::State& state) {
  const int32_t cacheBytes = static_cast<int32_t>(state.range(0)) * 1024;
  const int32_t blockSize = static_cast<int32_t>(state.range(1));
  IndividualRecord individual, parent;
  MarriageRecord marriage;
  int32_t count = 0;
  int64_t reads = 0;
  for (auto _ : state) {
    DatabaseView view(databaseDir, cacheBytes, blockSize);
    count = ReadRecordCount(view, kIndividualFile);
    for (int32_t rin = 1; rin <= count; ++rin) {
      ReadIndividual(view, rin, individual);
      benchmark::DoNotOptimize(ReadNameText(view, individual.surname));
      if (individual.parentsMarriage == 0) continue;
      ReadMarriage(view, individual.parentsMarriage, marriage);
      for (int32_t parentRin : {int32_t{marriage.husband},
                                int32_t{marriage.wife}}) {
        ReadIndividual(view, parentRin, parent);
        benchmark::DoNotOptimize(ReadNameText(view, parent.given1));
        reads += 2;
      }
      reads += 3;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["reads"] =
      benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
}
BENCHMARK(ViewFamilyReads)
    ->Args({1024, 8192})     // the program's view
    ->Args({1024, 65536})
    ->Args({12288, 65536})   // linden-sheet's: the whole database
    ->Args({64, 8192})       // a cache far smaller than the files
    ->Unit(benchmark::kMillisecond);

bool MakeDatabase(const std::string& dir) {
  std::string error;
  if (!BuildDatabase(GenerateFamilyDatabase(kMaxRecordIndex, 1), dir, error)) {
    std::fprintf(stderr, "cannot build the database: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TempDirectory dir;
  if (!MakeDatabase(dir.path())) return 1;
  databaseDir = dir.Prefix();
  PosixFileSystem files;
  InstallFileSystem(&files);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  InstallFileSystem(nullptr);
  return 0;
}
