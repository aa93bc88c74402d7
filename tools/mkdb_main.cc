// linden-mkdb DESCRIPTION DIR: writes the database that a text description
// gives (format in builder/database_description.h and tools/README.md) into
// the directory DIR. Exit status 0 when written, 1 for a bad description or
// a write failure, 2 for a wrong command line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "builder/database_description.h"

namespace {

bool ReadWholeFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: linden-mkdb DESCRIPTION DIR\n");
    return 2;
  }
  std::string text;
  if (!ReadWholeFile(argv[1], text)) {
    std::fprintf(stderr, "linden-mkdb: cannot read %s\n", argv[1]);
    return 1;
  }
  DatabaseDescription description;
  BuiltDatabase built;
  std::string error;
  if (!ParseDescription(text, description, error) ||
      !ComposeDescribedDatabase(description, built, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!WriteDatabase(built, argv[2], error)) {
    std::fprintf(stderr, "linden-mkdb: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
