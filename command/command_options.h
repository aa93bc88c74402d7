// SPDX-License-Identifier: MIT
// The command lines of Linden's programs, read the same way by every one of
// them (through getopt_long): `--name=value` and `--name value`, a single
// letter for a few options (`-o FILE`, `-oFILE`), `--` before arguments that
// start with a dash, `-` as an ordinary argument, options and arguments in
// any order. `--help` and `--version` are taken by every program and stand
// alone.
#ifndef LINDEN_COMMAND_COMMAND_OPTIONS_H_
#define LINDEN_COMMAND_COMMAND_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandOption {
  std::string_view name;  // the long name, without "--"
  char letter = 0;        // the one-letter form, 0 for none
  // What the value is, for messages ("a file name"); empty: no value.
  std::string_view value;
};

struct GivenOption {
  size_t option = 0;  // index into the program's table of options
  std::string value;
};

struct CommandLine {
  std::vector<GivenOption> given;     // in the order given
  std::vector<std::string> operands;  // everything that is no option
  bool help = false;
  bool version = false;
};

// Reads `arguments` (without the program name). False with a message such
// as "unknown option --colour" or "--output needs a file name" for a usage
// error.
bool ParseCommandLine(const std::vector<std::string>& arguments,
                      std::span<const CommandOption> options, CommandLine& line,
                      std::string& error);

// The answer to a usage error, for standard error: "PROGRAM: ERROR", the
// usage lines and a hint at --help.
std::string UsageErrorText(std::string_view program, std::string_view error,
                           std::string_view usage);
// "PROGRAM VERSION", the answer to --version.
std::string VersionText(std::string_view program);

// A message about a place in an input file, "PROGRAM: FILE:LINE: what";
// without a line (0), "PROGRAM: FILE: what".
std::string FileLineMessage(std::string_view program, std::string_view file,
                            int line, std::string_view what);

// The exit status of a usage error, the same for every program.
constexpr int kUsageErrorStatus = 2;

#endif  // LINDEN_COMMAND_COMMAND_OPTIONS_H_
