// SPDX-License-Identifier: MIT
// Time to write the research plan of every individual of generated
// databases of 2,157 individuals (the size of the Gramps example tree) and
// of 32,767, in both forms, records read from the files as linden-sheet
// reads them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "builder/database_builder.h"
#include "builder/family_generator.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "sheet/gaps_report.h"
#include "tests/kit/test_support.h"

namespace {

struct BenchDatabase {
  TempDirectory temp;
  std::string dir = temp.path();

  explicit BenchDatabase(int32_t count) {
    std::string error;
    if (!BuildDatabase(GenerateFamilyDatabase(count, 1), dir, error)) {
      throw std::runtime_error(error);
    }
  }
};

void BM_GapsPlanOfAll(benchmark::State& state) {
  HeadlessPlatform platform;
  BenchDatabase database(static_cast<int32_t>(state.range(0)));
  GapsRequest request;
  request.databaseDir = database.dir + "/";
  request.all = true;
  request.csv = state.range(1) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream err;
    bytes = 0;
    GapsEnd end;
    WriteGapsPlan(
        request,
        [&bytes](std::string_view block) {
          bytes += block.size();
          benchmark::DoNotOptimize(block.data());
          return true;
        },
        err, end);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GapsPlanOfAll)
    ->ArgNames({"individuals", "csv"})
    ->Args({2157, 0})
    ->Args({2157, 1})
    ->Args({32767, 0})
    ->Args({32767, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
