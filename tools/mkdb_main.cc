// SPDX-License-Identifier: MIT
// linden-mkdb [--force] DESCRIPTION DIR: writes the database that a text
// description gives (format in builder/database_description.h and
// tools/README.md) into the directory DIR. Exit status 0 when written, 1
// for a bad description, a directory that holds a database already or a
// write failure, 2 for a wrong command line.
#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "builder/database_description.h"
#include "builder/database_writer.h"
#include "command/command_options.h"
#include "command/command_output.h"

namespace {

constexpr const char* kProgram = "linden-mkdb";
constexpr const char* kSynopsis =
    "usage: linden-mkdb [--force] DESCRIPTION DIR\n";
constexpr const char* kHelp =
    "usage: linden-mkdb [--force] DESCRIPTION DIR\n"
    "Writes the PAF database that the text file DESCRIPTION describes into\n"
    "DIR (made when missing): INDIV2.DAT, MARR2.DAT, NAME2.DAT, NOTES2.DAT.\n"
    "A directory that already holds a database is refused.\n"
    "  -f, --force    replace the database files found in DIR\n"
    "  -h, --help     show this help;  --version  show the version\n"
    "Exit status: 0 written, 1 a bad description, a directory that holds a\n"
    "database or a failed write, 2 a usage error.\n";

// Run reads any given option as force, so a second entry here would need a test by name there.
constexpr CommandOption kOptions[] = {{"force", 'f', ""}};

// Returns false when the file cannot be opened. An empty file still succeeds with empty text:
// inserting an empty buffer marks only the string stream as failed, not the input.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return !in.bad();
}

// The description's "line N: what" as "linden-mkdb: FILE:N: what".
std::string DescriptionError(const std::string& path,
                             const std::string& error) {
  constexpr std::string_view kLine = "line ";
  int line = 0;
  size_t colon = error.find(": ");
  if (error.starts_with(kLine) && colon != std::string::npos) {
    const char* first = error.data() + kLine.size();
    const char* last = error.data() + colon;
    auto [end, failure] = std::from_chars(first, last, line);
    if (failure != std::errc() || end != last) line = 0;
  }
  // Without a line number the error text is passed on whole, so a message that merely begins with
  // "line " loses nothing.
  return FileLineMessage(kProgram, path, line,
                         line > 0 ? error.substr(colon + 2) : error);
}

int Run(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string error;
  bool good = ParseCommandLine(arguments, kOptions, line, error);
  // The count is checked here because both operands are indexed below without a further test; help
  // and version are let through and return before that.
  if (good && !line.help && !line.version && line.operands.size() != 2) {
    error = "give the description and the directory to write";
    good = false;
  }
  if (!good) {
    CommandMessages() << UsageErrorText(kProgram, error, kSynopsis);
    return kUsageErrorStatus;
  }
  if (line.help || line.version) {
    CommandOutput() << (line.help ? kHelp : VersionText(kProgram));
    return 0;
  }
  const std::string& path = line.operands[0];
  const std::string& dir = line.operands[1];
  std::string text;
  if (!ReadWholeFile(path, text)) {
    CommandMessages() << kProgram << ": cannot read " << path << '\n';
    return 1;
  }
  DatabaseDescription description;
  BuiltDatabase built;
  // Parsing and composing share one error path, since the errors of both concern the description
  // and are reported against its file name.
  if (!ParseDescription(text, description, error) ||
      !ComposeDescribedDatabase(description, built, error)) {
    CommandMessages() << DescriptionError(path, error) << '\n';
    return 1;
  }
  // Nothing is written until the description has been read, parsed and composed, so a bad one
  // leaves DIR untouched. A failure here concerns the directory, so the message does not name the
  // description.
  if (!WriteNewDatabase(built, dir, !line.given.empty(), error)) {
    CommandMessages() << kProgram << ": " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand(kProgram, [&] { return Run(arguments); });
}
