// linden-sheet: research worksheets from the command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "sheet/sheet_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  SheetStreams streams{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};
  return RunSheet(arguments, streams);
}
