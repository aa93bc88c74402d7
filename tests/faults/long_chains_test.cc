// SPDX-License-Identifier: MIT
// The program's own worksheet writer on rings through the whole database:
// a sibling chain and a marriage chain that loop through all 32,766 other
// individuals. Each list ends after 100 entries with the line that says it
// was cut, on the output file and on the printer alike, and the worksheet
// stays small.
#include <gtest/gtest.h>

#include <string>

#include "tests/kit/worksheet_fixture.h"
#include "worksheet/marriages.h"

namespace {

constexpr int32_t kLastRin = 32767;

// How many lines of `text` (line ends "\n") start with `prefix`.
int LinesStartingWith(const std::string& text, const std::string& prefix) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    if (text.compare(start, prefix.size(), prefix) == 0) ++count;
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

class LongChainsTest : public WorksheetFixture {};

TEST_F(LongChainsTest, RingsThroughTheWholeDatabaseAreCutAtTheBound) {
  struct Case {
    const char* what;
    bool marriageRing;  // else a sibling ring
    const char* entry;
    const char* list;
    int indent;
  } cases[] = {
      {"sibling ring", false, "  Child: ", "children", 2},
      {"marriage ring", true, "Spouse: ", "marriages", 0},
  };
  for (const Case& c : cases) {
    DatabasePlan plan;
    plan.individuals.push_back(Person(1, "Hub", "Ring"));
    for (int32_t rin = 2; rin <= kLastRin; ++rin) {
      plan.individuals.push_back(Person(rin, "Spoke", "Ring", 'F'));
    }
    if (c.marriageRing) {
      for (int32_t rin = 2; rin <= kLastRin; ++rin) {
        MarriagePlan marriage;
        marriage.husband = 1;
        marriage.wife = rin;
        plan.marriages.push_back(marriage);
      }
      plan.marriages.back().overrides = {{"husbandNextMarriage", 1}};
    } else {
      MarriagePlan marriage;
      marriage.husband = 1;
      for (int32_t rin = 2; rin <= kLastRin; ++rin) {
        marriage.children.push_back(rin);
      }
      plan.marriages.push_back(marriage);
      plan.individuals.back().overrides = {{"nextSibling", 2}};
    }
    Build(plan);
    const std::string cut = CutListLine(c.indent, c.list);
    for (const std::string& sheet : {FileWorksheet(1), PrintedWorksheet(1)}) {
      EXPECT_EQ(LinesStartingWith(sheet, c.entry), kMostListedEntries)
          << c.what;
      EXPECT_EQ(LinesStartingWith(sheet, cut + "\n"), 1) << c.what;
      EXPECT_LT(sheet.size(), 200u * 1024) << c.what;
    }
    std::remove(OutputPath().c_str());
  }
}

}  // namespace
