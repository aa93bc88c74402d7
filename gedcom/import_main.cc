// SPDX-License-Identifier: MIT
// linden-import: a GEDCOM file as a new PAF database.
#include <unistd.h>

#include <string>
#include <vector>

#include "command/command_output.h"
#include "gedcom/import_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand("linden-import", [&] {
    return RunImport(arguments, CommandOutput(), CommandMessages(),
                     ::isatty(STDERR_FILENO) == 1);
  });
}
