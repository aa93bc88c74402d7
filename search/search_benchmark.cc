// SPDX-License-Identifier: MIT
// How long a search that matches nobody takes over the largest database
// the format holds: the form is filled in and the whole file scanned
// through a view, with the database's path in its own case (argument 0)
// and in another (1), which the file system resolves once per open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "builder/database_builder.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"
#include "search/individual_search.h"
#include "tests/kit/scripted_console.h"
#include "tests/kit/test_support.h"

namespace {

constexpr int kIndividuals = kMaxRecordIndex;


DatabasePlan LargeDatabase() {
  static const char* const kSurnames[] = {"SMITH", "JONES", "BROWN",
                                          "TAYLOR", "WILSON", "EVANS"};
  static const char* const kMonths[] = {"JAN", "APR", "JUL", "OCT"};
  DatabasePlan plan;
  for (int rin = 1; rin <= kIndividuals; ++rin) {
    IndividualPlan person;
    person.surname = kSurnames[rin % 6];
    person.given1 = "ANN";
    person.given2 = "G" + std::to_string(rin % 500);
    person.sex = rin % 2 ? 'M' : 'F';
    person.birth.date = std::to_string(1 + rin % 28) + " " +
                        kMonths[rin % 4] + " " +
                        std::to_string(1700 + rin % 300);
    person.birth.places = {"P" + std::to_string(rin % 300), "UTAH", "", ""};
    plan.individuals.push_back(person);
  }
  return plan;
}

// Every a-z in capitals, every A-Z in small letters.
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

void BM_SearchMatchingNobody(benchmark::State& state) {
  TempDirectory temp;
  const std::string directory = temp.path();
  const std::string searched =
      state.range(0) == 1 ? OtherCase(directory) : directory;
  std::string error;
  if (!BuildDatabase(LargeDatabase(), directory, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  PosixFileSystem files;
  FileSystem* previousFiles = InstalledFileSystem();
  InstallFileSystem(&files);
  ScriptedConsole console;
  IndividualRecord individual;
  for (auto _ : state) {
    // Sex "?": everyone is M or F, so every record is read and refused.
    console.AddKeys({kKeyTab, kKeyTab, '?', kKeyF1});
    int32_t foundRin = 0;
    SearchIndividual(searched + "/", foundRin, 7, 1, 14, 4, individual);
    if (foundRin != 0) state.SkipWithError("the search found someone");
    benchmark::DoNotOptimize(foundRin);
  }
  state.SetItemsProcessed(state.iterations() * kIndividuals);
  InstallFileSystem(previousFiles);
}
BENCHMARK(BM_SearchMatchingNobody)->Arg(0)->Arg(1)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
