// linden-gendb DIR [COUNT] [SEED]: writes a generated family database of
// COUNT individuals (default and most 32767) into DIR. The same COUNT and
// SEED (default 1) always give the same files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "builder/database_builder.h"
#include "builder/family_generator.h"

namespace {

bool ParseArgument(const char* text, uint64_t high, uint64_t& value) {
  char* end = nullptr;
  unsigned long long parsed = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-' || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t count = kMaxRecordIndex;
  uint64_t seed = 1;
  if (argc < 2 || argc > 4 ||
      (argc > 2 &&
       (!ParseArgument(argv[2], kMaxRecordIndex, count) || count == 0)) ||
      (argc > 3 && !ParseArgument(argv[3], UINT64_MAX, seed))) {
    std::fprintf(stderr, "usage: linden-gendb DIR [COUNT 1-32767] [SEED]\n");
    return 2;
  }
  DatabasePlan plan = GenerateFamilyDatabase(static_cast<int32_t>(count), seed);
  std::string error;
  if (!BuildDatabase(plan, argv[1], error)) {
    std::fprintf(stderr, "linden-gendb: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu individuals, %zu marriages written to %s\n",
              plan.individuals.size(), plan.marriages.size(), argv[1]);
  return 0;
}
