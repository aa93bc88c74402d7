// Time to write worksheets: the worksheet of one large family into the
// output file; a batch of 1,000 RINs of a database of 32,767 individuals
// into the output file, a view for each worksheet and the file opened for
// each, and as the program's batch writes them, through one view and the
// batch's output file, with the database's path in its own case and in
// another; and every worksheet of that database into memory through one
// view, as linden-sheet writes them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "builder/family_generator.h"
#include "database/database_view.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "tests/kit/plans.h"
#include "tests/kit/test_support.h"
#include "worksheet/device_sinks.h"
#include "worksheet/output_sink.h"
#include "worksheet/worksheet_writer.h"

namespace {

// A database in a fresh temporary directory, with the settings to write
// worksheets of it to PRINT.DAT there.
struct BenchDatabase {
  TempDirectory temp;
  std::string dir = temp.path();
  RunSettings settings;
  BuiltDatabase built;

  explicit BenchDatabase(const DatabasePlan& plan) {
    std::string error;
    if (!ComposeDatabase(plan, built, error) ||
        !WriteDatabase(built, dir, error)) {
      throw std::runtime_error(error);
    }
    settings.individualCount = built.individualCount;
    settings.marriageCount = built.marriageCount;
    settings.outputTarget = OutputFile;
    settings.databaseDir = PadPathField(dir + "/");
    settings.outputFileName = PadPathField(OutputPath());
  }
  std::string OutputPath() const { return dir + "/PRINT.DAT"; }
};

IndividualPlan Member(int32_t rin, const std::string& given, uint8_t sex) {
  IndividualPlan person = Person(rin, given, "Sample", sex);
  person.birth = Event("12 MAR 1850", {"Springfield", "Clark", "Ohio", "USA"});
  return person;
}

// One man, 5 wives, 20 children by each, and 2 marriages with 10
// grandchildren each for every child: 100 children, 2,000 grandchildren.
DatabasePlan LargeFamily() {
  DatabasePlan plan;
  int32_t rin = 1;
  int32_t ref = 1;
  plan.individuals.push_back(Member(rin++, "Founder", 'M'));
  for (int wife = 0; wife < 5; ++wife) {
    MarriagePlan marriage;
    marriage.ref = ref++;
    marriage.husband = 1;
    marriage.wife = rin;
    plan.individuals.push_back(Member(rin++, "Wife", 'F'));
    std::vector<MarriagePlan> childMarriages;
    for (int child = 0; child < 20; ++child) {
      const int32_t childRin = rin++;
      plan.individuals.push_back(Member(childRin, "Child", 'M'));
      marriage.children.push_back(childRin);
      for (int again = 0; again < 2; ++again) {
        MarriagePlan childMarriage;
        childMarriage.ref = 0;
        childMarriage.husband = childRin;
        childMarriage.wife = rin;
        plan.individuals.push_back(Member(rin++, "Spouse", 'F'));
        for (int grandchild = 0; grandchild < 10; ++grandchild) {
          childMarriage.children.push_back(rin);
          plan.individuals.push_back(Member(rin++, "Grand", 'F'));
        }
        childMarriages.push_back(childMarriage);
      }
    }
    plan.marriages.push_back(marriage);
    for (MarriagePlan& childMarriage : childMarriages) {
      childMarriage.ref = ref++;
      plan.marriages.push_back(childMarriage);
    }
  }
  return plan;
}

void BM_LargeFamilyWorksheet(benchmark::State& state) {
  HeadlessPlatform platform;
  BenchDatabase database(LargeFamily());
  IndividualRecord individual;
  MarriageRecord marriage;
  for (auto _ : state) {
    {
      DatabaseView own(RunDatabaseDir(database.settings));
      WorksheetWriter(1, individual, marriage, database.settings, own,
                      nullptr);
    }
    state.PauseTiming();
    std::remove(database.OutputPath().c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LargeFamilyWorksheet)->Unit(benchmark::kMillisecond);

// 1,000 RINs spread over the whole database, deleted records left out
// (their notice waits for a key).
std::vector<int32_t> BatchRins(const BuiltDatabase& built) {
  std::vector<int32_t> rins;
  const int32_t step = built.individualCount / 1000;
  for (int32_t rin = 1; rin <= built.individualCount && rins.size() < 1000;
       rin += step) {
    int32_t pick = rin;
    while (pick < built.individualCount && built.individuals[pick].sex == 'D') {
      ++pick;
    }
    rins.push_back(pick);
  }
  return rins;
}

void BM_BatchOfThousandRins(benchmark::State& state) {
  HeadlessPlatform platform;
  BenchDatabase database(GenerateFamilyDatabase(32767, 1));
  database.settings.printNotes = -1;
  const std::vector<int32_t> rins = BatchRins(database.built);
  IndividualRecord individual;
  MarriageRecord marriage;
  for (auto _ : state) {
    for (int32_t rin : rins) {
      DatabaseView own(RunDatabaseDir(database.settings));
      WorksheetWriter(rin, individual, marriage, database.settings, own,
                      nullptr);
    }
    state.PauseTiming();
    std::remove(database.OutputPath().c_str());
    state.ResumeTiming();
  }
  state.counters["worksheets"] = static_cast<double>(rins.size());
}
BENCHMARK(BM_BatchOfThousandRins)->Unit(benchmark::kMillisecond);

// The path with every a-z in capitals and A-Z in small letters, which the
// file system finds by comparing names without regard to case.
std::string OtherCase(std::string path) {
  for (char& c : path) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return path;
}

// Argument 1: the database directory named in another case.
void BM_BatchThroughOneView(benchmark::State& state) {
  HeadlessPlatform platform;
  BenchDatabase database(GenerateFamilyDatabase(32767, 1));
  database.settings.printNotes = -1;
  std::string dir = database.dir + "/";
  if (state.range(0) == 1) dir = OtherCase(dir);
  database.settings.databaseDir = PadPathField(dir);
  const std::vector<int32_t> rins = BatchRins(database.built);
  IndividualRecord individual;
  MarriageRecord marriage;
  WorksheetWork work;
  for (auto _ : state) {
    DatabaseView view(dir);
    BatchOutput output(database.settings);
    for (int32_t rin : rins) {
      WorksheetWriter(rin, individual, marriage, database.settings, view,
                      output.sink(), work);
    }
    output.Finish();
    state.PauseTiming();
    std::remove(database.OutputPath().c_str());
    state.ResumeTiming();
  }
  state.counters["worksheets"] = static_cast<double>(rins.size());
}
BENCHMARK(BM_BatchThroughOneView)->Arg(0)->Arg(1)->Unit(
    benchmark::kMillisecond);

// Arguments: the view's cache in KiB and its block size.
void BM_EveryWorksheetIntoMemory(benchmark::State& state) {
  HeadlessPlatform platform;
  BenchDatabase database(GenerateFamilyDatabase(32767, 1));
  database.settings.printNotes = -1;
  IndividualRecord individual;
  MarriageRecord marriage;
  MemorySink sink;
  WorksheetWork work;  // as linden-sheet keeps one for its run
  int64_t worksheets = 0;
  for (auto _ : state) {
    DatabaseView view(database.dir + "/",
                      static_cast<int32_t>(state.range(0)) * 1024,
                      static_cast<int32_t>(state.range(1)));
    for (int32_t rin = 1; rin <= database.built.individualCount; ++rin) {
      if (database.built.individuals[rin].sex == 'D') continue;
      WorksheetWriter(rin, individual, marriage, database.settings, view,
                      &sink, work);
      ++worksheets;
    }
    sink.bytes.clear();
  }
  state.counters["worksheets"] = benchmark::Counter(
      static_cast<double>(worksheets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryWorksheetIntoMemory)
    ->Args({12288, 65536})  // linden-sheet's view
    ->Args({1024, 8192})    // the program's
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
