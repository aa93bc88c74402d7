// SPDX-License-Identifier: MIT
// linden-sheet: research worksheets from the command line.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "command/command_locale.h"
#include "command/command_output.h"
#include "sheet/sheet_command.h"
#include "sheet/sheet_options.h"

int main(int argc, char** argv) {
  // A reader that goes away (| head) stops the run through a failed write,
  // so the work directory is still removed.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand(kSheetProgram, [&] {
    SheetStreams streams{CommandOutput(), CommandMessages(),
                         ::isatty(STDOUT_FILENO) == 1,
                         ::isatty(STDERR_FILENO) == 1, STDOUT_FILENO,
                         LocaleIsUtf8()};
    try {
      return RunSheet(arguments, streams);
    } catch (const std::bad_alloc&) {
      // Out of memory outside the run itself (its arguments, its start).
      CommandMessages() << kSheetProgram << ": " << std::strerror(ENOMEM)
                        << '\n';
      return 1;
    }
  });
}
