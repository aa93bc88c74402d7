// SPDX-License-Identifier: MIT
// linden-export: a PAF database as a GEDCOM file.
#include <unistd.h>

#include <string>
#include <vector>

#include "export/export_command.h"
#include "command/command_output.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand(kExportProgram, [&] {
    ExportStreams streams{CommandOutput(), CommandMessages(), STDOUT_FILENO};
    return RunExport(arguments, streams);
  });
}
