// SPDX-License-Identifier: MIT
// Imports a generated GEDCOM file of 30,000 individuals and writes every
// worksheet of the database with linden-sheet --all; imports 21 MB of
// short lines; runs linden-import itself on the larger file of
// make_benchmark_gedcom.py for its peak memory.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/import_command.h"
#include "sheet/sheet_command.h"
#include "tests/kit/test_support.h"

namespace {

constexpr int kIndividuals = 30000;

constexpr const char* kGiven[] = {"John", "Mary", "William", "Elizabeth",
                                  "James", "Anna", "Peter", "Margaret"};
constexpr const char* kSurnames[] = {"Smith", "Jones", "Brown", "M\xC3\xBCller",
                                     "Andersson", "Dupont", "Kowalski",
                                     "Nielsen"};
constexpr const char* kPlaces[] = {
    "Springfield, Clark, Ohio, USA", "Dayton, Montgomery, Ohio, USA",
    "R\xC3\xB8nne, Bornholm, Denmark", "K\xC3\xB6ln, Nordrhein-Westfalen",
    "Lyon, Rh\xC3\xB4ne, France"};

// Family f has husband 2f - 1, wife 2f and children 2f + 1 and 2f + 2, so
// everyone but the first two is a child of one family and a spouse in the
// next: many generations, every worksheet with parents, spouse, children
// and grandchildren.
void AppendIndividual(std::ostringstream& out, int i) {
  int family = (i + 1) / 2;
  int parents = (i - 1) / 2;
  out << "0 @I" << i << "@ INDI\n1 NAME " << kGiven[i % 8] << " /"
      << kSurnames[(i / 8) % 8] << (i / 64) << "/\n1 SEX "
      << (i % 2 == 1 ? 'M' : 'F') << "\n1 BIRT\n2 DATE " << 1 + i % 28
      << " MAR " << 1500 + i / 100 << "\n2 PLAC " << kPlaces[i % 5]
      << "\n1 DEAT\n2 DATE ABT " << 1560 + i / 100 << "\n";
  if (parents >= 1) out << "1 FAMC @F" << parents << "@\n";
  out << "1 FAMS @F" << family << "@\n";
  if (i % 10 == 0) {
    out << "1 NOTE Found in the parish register\n2 CONT of the year "
        << 1500 + i / 100 << "\n";
  }
}

void AppendFamily(std::ostringstream& out, int f) {
  out << "0 @F" << f << "@ FAM\n1 HUSB @I" << 2 * f - 1 << "@\n1 WIFE @I"
      << 2 * f << "@\n";
  for (int child : {2 * f + 1, 2 * f + 2}) {
    if (child <= kIndividuals) out << "1 CHIL @I" << child << "@\n";
  }
  out << "1 MARR\n2 DATE " << 1520 + f / 50 << "\n2 PLAC "
      << kPlaces[f % 5] << "\n";
}

std::string GeneratedGedcom() {
  std::ostringstream out;
  out << "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n";
  for (int i = 1; i <= kIndividuals; ++i) AppendIndividual(out, i);
  for (int f = 1; f <= kIndividuals / 2; ++f) AppendFamily(out, f);
  out << "0 TRLR\n";
  return out.str();
}

// 21 MB of lines of a few characters: notes of CONT lines and custom tags
// under individuals.
std::string ShortLines() {
  std::ostringstream out;
  out << "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; out.tellp() < 21 * 1000 * 1000; ++i) {
    out << "0 @I" << i << "@ INDI\n1 NAME A /B" << i % 5000 << "/\n1 NOTE n\n";
    for (int k = 0; k < 60; ++k) out << "1 _X 1\n1 NOTE x\n2 CONT ab\n";
  }
  out << "0 TRLR\n";
  return out.str();
}

struct Scratch {
  TempDirectory temp;
  std::string dir = temp.path();
  std::string Gedcom() const { return dir + "/generated.ged"; }
};

int Import(const Scratch& scratch, const std::string& database) {
  std::ostringstream out, err;
  return RunImport({scratch.Gedcom(), database}, out, err);
}

void BM_ImportGedcom(benchmark::State& state) {
  Scratch scratch;
  std::ofstream(scratch.Gedcom(), std::ios::binary) << GeneratedGedcom();
  int run = 0;
  for (auto _ : state) {
    std::string database = scratch.dir + "/db" + std::to_string(++run);
    if (Import(scratch, database) != 0) state.SkipWithError("import failed");
  }
  state.counters["individuals"] = kIndividuals;
}

void BM_SheetAll(benchmark::State& state) {
  Scratch scratch;
  std::ofstream(scratch.Gedcom(), std::ios::binary) << GeneratedGedcom();
  std::string database = scratch.dir + "/db";
  if (Import(scratch, database) != 0) state.SkipWithError("import failed");
  std::string output = scratch.dir + "/all.txt";
  for (auto _ : state) {
    std::ostringstream out, err;
    int status = RunSheet({"--all", "--output", output, database},
                          {out, err, false});
    if (status != 0) state.SkipWithError("linden-sheet failed");
  }
  state.counters["worksheets"] = kIndividuals;
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(output));
}

void BM_ImportShortLines(benchmark::State& state) {
  Scratch scratch;
  std::ofstream(scratch.Gedcom(), std::ios::binary) << ShortLines();
  int run = 0;
  for (auto _ : state) {
    std::string database = scratch.dir + "/db" + std::to_string(++run);
    if (Import(scratch, database) != 0) state.SkipWithError("import failed");
  }
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(scratch.Gedcom()));
}

// linden-import as its own process on the 30,000-person file of
// make_benchmark_gedcom.py: its peak resident memory (the goal is below
// 24 MiB) and its speed in MB of the file a second.
void BM_ImportProcessPeakMemory(benchmark::State& state) {
  Scratch scratch;
  const std::string command = "python3 " LINDEN_BENCHMARK_GEDCOM_SCRIPT
                              " people > " + scratch.Gedcom();
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("make_benchmark_gedcom.py could not run (python3?)");
    return;
  }
  const double megabytes =
      static_cast<double>(std::filesystem::file_size(scratch.Gedcom())) / 1e6;
  long peakKib = 0;
  double seconds = 0;
  int run = 0;
  for (auto _ : state) {
    std::string database = scratch.dir + "/db" + std::to_string(++run);
    const auto start = std::chrono::steady_clock::now();
    // Spawned, not forked: a forked copy of this process would count in
    // the child's peak.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string gedcom = scratch.Gedcom();
    char program[] = LINDEN_IMPORT_PROGRAM;
    char quiet[] = "-q";
    char* arguments[] = {program, quiet, gedcom.data(), database.data(),
                         nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr,
                                    arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("linden-import failed");
      return;
    }
    seconds += std::chrono::duration<double>(
                   std::chrono::steady_clock::now() - start)
                   .count();
    peakKib = std::max(peakKib, usage.ru_maxrss);
  }
  state.counters["peak_MiB"] = static_cast<double>(peakKib) / 1024;
  state.counters["MB_per_s"] = megabytes * run / seconds;
}

BENCHMARK(BM_ImportGedcom)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportProcessPeakMemory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ImportShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SheetAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
