// SPDX-License-Identifier: MIT
#include <array>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "command/command_options.h"

namespace {

// Turns the command line of the export into ExportOptions and holds its help text.
// ParseCommandLine hands back each given option as its index in kOptions, so the switch in
// ParseExportOptions depends on the order of this table: moving or inserting an entry means
// renumbering the cases. Single values are checked inside the loop, the combination of version and
// character set and the number of operands after it.
constexpr std::array<CommandOption, 5> kOptions = {{
    {"output", 'o', "a file name"},
    {"gedcom", 0, "a version (5.5.1 or 7.0)"},
    {"charset", 0, "a character set (utf-8 or ansel)"},
    {"quiet", 'q', ""},
    {"events-from-notes", 0, ""},
}};

}  // namespace

// This text is kept apart from kOptions, so a change to an option has to be made in both.
std::string ExportHelpText() {
  return "usage: linden-export [--output FILE | -] [--gedcom 5.5.1|7.0]\n"
         "                     [--charset utf-8|ansel] [--quiet]\n"
         "                     [--events-from-notes] DIR\n"
         "Writes the PAF database in DIR as a GEDCOM file.\n"
         "  -o, --output=FILE\n"
         "                  write FILE (written beside it and renamed into\n"
         "                  place) instead of standard output; - is standard\n"
         "                  output\n"
         "  --gedcom=VERSION\n"
         "                  5.5.1 (the default) or 7.0\n"
         "  --charset=SET   utf-8 (the default) or ansel; 7.0 is always utf-8\n"
         "  -q, --quiet     no progress line\n"
         "  --events-from-notes\n"
         "                  the events, attributes and source citations that\n"
         "                  linden-import wrote into the notes as GEDCOM\n"
         "                  structures again\n"
         "  -h, --help      this text\n"
         "  --version       the version\n"
         "The report goes to standard error. Exit status: 0 written, 1 not\n"
         "written, 2 usage error.\n";
}

// With --help or --version it returns true before any value or operand is looked at and leaves
// `options` as it was. The caller therefore has to test `help` and `version` before it uses
// `options`.
bool ParseExportOptions(const std::vector<std::string>& arguments,
                        ExportOptions& options, bool& help, bool& version,
                        std::string& error) {
  CommandLine line;
  if (!ParseCommandLine(arguments, kOptions, line, error)) return false;
  help = line.help;
  version = line.version;
  if (help || version) return true;
  bool charsetGiven = false;
  // The entries are applied in the order of line.given, so a later one overwrites an earlier one
  // for the same option.
  for (const GivenOption& given : line.given) {
    switch (given.option) {
      case 0: options.outputPath = given.value; break;
      case 1:
        if (given.value == "5.5.1") {
          options.version = GedcomVersion::k551;
        } else if (given.value == "7.0" || given.value == "7") {
          options.version = GedcomVersion::k70;
        } else {
          error = "\"" + given.value +
                  "\" is no GEDCOM version (--gedcom takes 5.5.1 or 7.0)";
          return false;
        }
        break;
      case 2:
        charsetGiven = true;
        if (given.value == "utf-8" || given.value == "utf8" ||
            given.value == "UTF-8") {
          options.charset = ExportCharset::kUtf8;
        } else if (given.value == "ansel" || given.value == "ANSEL") {
          options.charset = ExportCharset::kAnsel;
        } else {
          error = "\"" + given.value +
                  "\" is no character set (--charset takes utf-8 or ansel)";
          return false;
        }
        break;
      case 3: options.quiet = true; break;
      default: options.eventsFromNotes = true; break;
    }
  }
  // Tested after the loop so that the two options clash in either order. charsetGiven limits the
  // error to a character set named on the command line.
  if (charsetGiven && options.version == GedcomVersion::k70 &&
      options.charset == ExportCharset::kAnsel) {
    error = "GEDCOM 7.0 is always utf-8; --charset ansel is for 5.5.1";
    return false;
  }
  if (line.operands.size() != 1) {
    error = line.operands.empty() ? "give the database directory"
                                  : "give one database directory";
    return false;
  }
  options.directory = line.operands[0];
  // An empty path stands for standard output, which is what - asks for.
  if (options.outputPath == "-") options.outputPath.clear();
  return true;
}
