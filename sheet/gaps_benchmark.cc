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

#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "sheet/gaps_report.h"
#include "builder/database_builder.h"
#include "builder/family_generator.h"
#include "ui/console_headless.h"

namespace {

struct BenchDatabase {
  std::string dir;

  explicit BenchDatabase(int32_t count) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "linden-bench-XXXXXX")
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary directory");
    }
    dir = pattern;
    std::string error;
    if (!BuildDatabase(GenerateFamilyDatabase(count, 1), dir, error)) {
      throw std::runtime_error(error);
    }
  }
  ~BenchDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

struct BenchPlatform {
  BenchPlatform() : previous(InstalledFileSystem()) {
    InstallFileSystem(&files);
  }
  ~BenchPlatform() { InstallFileSystem(previous); }
  ScriptedConsole console;
  PosixFileSystem files;
  FileSystem* previous;
};

void BM_GapsPlanOfAll(benchmark::State& state) {
  BenchPlatform platform;
  BenchDatabase database(static_cast<int32_t>(state.range(0)));
  GapsRequest request;
  request.databaseDir = database.dir + "/";
  request.all = true;
  request.csv = state.range(1) != 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream err;
    bytes = 0;
    bool writeFailed = false;
    WriteGapsPlan(
        request,
        [&bytes](std::string_view block) {
          bytes += block.size();
          benchmark::DoNotOptimize(block.data());
          return true;
        },
        err, writeFailed);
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
