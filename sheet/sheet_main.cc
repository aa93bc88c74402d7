// linden-sheet: research worksheets from the command line.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "sheet/sheet_command.h"

int main(int argc, char** argv) {
  // A reader that goes away (| head) ends the run through a failed write,
  // so the work directory is still removed.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  SheetStreams streams{std::cout, std::cerr, ::isatty(STDOUT_FILENO) == 1};
  return RunSheet(arguments, streams);
}
