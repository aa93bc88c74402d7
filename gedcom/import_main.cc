// linden-import: a GEDCOM file as a new PAF database.
#include <iostream>
#include <string>
#include <vector>

#include "gedcom/import_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunImport(arguments, std::cout, std::cerr);
}
