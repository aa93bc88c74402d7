// SPDX-License-Identifier: MIT
// linden-gendb [--force] DIR [COUNT] [SEED]: writes a generated family
// database of COUNT individuals (default and most 32767) into DIR. The same
// COUNT and SEED (default 1) always give the same files.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "builder/database_writer.h"
#include "builder/family_generator.h"
#include "command/command_options.h"
#include "command/command_output.h"

namespace {

constexpr const char* kProgram = "linden-gendb";
constexpr const char* kSynopsis =
    "usage: linden-gendb [--force] DIR [COUNT] [SEED]\n";
constexpr const char* kHelp =
    "usage: linden-gendb [--force] DIR [COUNT] [SEED]\n"
    "Writes a generated PAF database of COUNT individuals (1 to 32767, the\n"
    "default) into DIR (made when missing), for trying the program out and\n"
    "for benchmarks. The same COUNT and SEED (default 1) give the same\n"
    "files. A directory that already holds a database is refused.\n"
    "  -f, --force    replace the database files found in DIR\n"
    "  -h, --help     show this help;  --version  show the version\n"
    "Exit status: 0 written, 1 a directory that holds a database or a\n"
    "failed write, 2 a usage error.\n";

// Run takes a non-empty list of given options to mean force, which holds only while this table has
// a single entry.
constexpr CommandOption kOptions[] = {{"force", 'f', ""}};

// Takes the text only when strtoull stops at its very end, so "12x" and "" are refused. A leading
// minus needs its own test because strtoull accepts it and wraps the value round to a large
// unsigned one. On failure value keeps what it held.
bool ParseArgument(const std::string& text, uint64_t high, uint64_t& value) {
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || text[0] == '-' || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
}

// The operands DIR [COUNT] [SEED]; false with a message.
bool ReadOperands(const std::vector<std::string>& operands, uint64_t& count,
                  uint64_t& seed, std::string& error) {
  if (operands.empty() || operands.size() > 3) {
    error = "give the directory to write, and at most COUNT and SEED";
    return false;
  }
  // An operand that is not given leaves the caller's default in place. Zero passes ParseArgument,
  // which checks only the upper limit, so COUNT tests for it here; SEED may be 0.
  if (operands.size() > 1 &&
      (!ParseArgument(operands[1], kMaxRecordIndex, count) || count == 0)) {
    error = "COUNT is a number from 1 to 32767, not \"" + operands[1] + "\"";
    return false;
  }
  if (operands.size() > 2 && !ParseArgument(operands[2], UINT64_MAX, seed)) {
    error = "SEED is a number from 0 up, not \"" + operands[2] + "\"";
    return false;
  }
  return true;
}

int Run(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string error;
  // These are the defaults that ReadOperands overwrites: "DIR 500" gives 500 individuals with seed
  // 1, "DIR 500 7" the same number with seed 7.
  uint64_t count = kMaxRecordIndex;
  uint64_t seed = 1;
  bool good = ParseCommandLine(arguments, kOptions, line, error);
  // A request for help or the version skips the operand check, so it works without a DIR.
  if (good && !line.help && !line.version) {
    good = ReadOperands(line.operands, count, seed, error);
  }
  if (!good) {
    CommandMessages() << UsageErrorText(kProgram, error, kSynopsis);
    return kUsageErrorStatus;
  }
  // This must return before operands[0] is read below, since on this path nothing has checked that
  // an operand exists.
  if (line.help || line.version) {
    CommandOutput() << (line.help ? kHelp : VersionText(kProgram));
    return 0;
  }
  const std::string& dir = line.operands[0];
  DatabasePlan plan = GenerateFamilyDatabase(static_cast<int32_t>(count), seed);
  BuiltDatabase built;
  // The write is tried only when composing succeeded. Either step leaves its reason in error, and
  // both end with status 1, apart from the status for a wrong command line.
  if (!ComposeDatabase(plan, built, error) ||
      !WriteNewDatabase(built, dir, !line.given.empty(), error)) {
    CommandMessages() << kProgram << ": " << error << '\n';
    return 1;
  }
  CommandOutput() << plan.individuals.size() << " individuals, "
                  << plan.marriages.size() << " marriages written to " << dir
                  << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand(kProgram, [&] { return Run(arguments); });
}
