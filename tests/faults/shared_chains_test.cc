// Damaged links that make several chains share their records: every
// marriage of the individual leading to the same children, every child to
// the same marriages, every marriage to the same grandchildren. The
// worksheet lists each record once where it belongs and stays as long as
// the database is large, instead of multiplying the chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "tests/test_support.h"
#include "tools/database_builder.h"
#include "worksheet/output_channel.h"
#include "worksheet/worksheet_writer.h"

namespace {

class SharedChainsTest : public ::testing::Test {
 protected:
  void Build(const DatabasePlan& plan,
             const std::function<void(BuiltDatabase&)>& damage) {
    BuiltDatabase built;
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    damage(built);
    ASSERT_TRUE(WriteDatabase(built, dir.path(), error)) << error;
    settings.individualCount = built.individualCount;
    settings.marriageCount = built.marriageCount;
    settings.databaseDir = PadPathField(dir.Prefix());
    settings.outputFileName = PadPathField(dir.File("PRINT.DAT"));
    settings.outputTarget = OutputFile;
    settings.printNotes = kFalse;
  }

  std::string Worksheet(int32_t rin) {
    ResetPrinterLineWidth();
    WorksheetWriter(rin, individual, marriage, settings);
    return ReadHostFile(dir.File("PRINT.DAT"));
  }

  static IndividualPlan Man(int32_t rin, std::string given) {
    IndividualPlan person;
    person.rin = rin;
    person.surname = "HUB";
    person.given1 = std::move(given);
    return person;
  }

  HeadlessPlatform platform;
  TempDirectory dir;
  RunSettings settings;
  IndividualRecord individual;
  MarriageRecord marriage;
};

// How often each line that starts with `prefix` occurs.
std::map<std::string, int> LinesStartingWith(const std::string& text,
                                             const std::string& prefix) {
  std::map<std::string, int> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) ++lines[line];
    start = end + 2;
  }
  return lines;
}

TEST_F(SharedChainsTest, SharedChainsAreListedOnceAndStayLinear) {
  constexpr int kPeople = 12;     // RIN 1 and its children 2-13
  constexpr int kMarriages = 12;  // all of RIN 1, all leading to RIN 2
  DatabasePlan plan;
  plan.individuals.push_back(Man(1, "Head"));
  for (int rin = 2; rin <= kPeople + 1; ++rin) {
    plan.individuals.push_back(Man(rin, "Kid" + std::to_string(rin)));
  }
  for (int ref = 1; ref <= kMarriages; ++ref) {
    MarriagePlan couple;
    couple.ref = ref;
    couple.husband = 1;
    plan.marriages.push_back(couple);
  }
  Build(plan, [&](BuiltDatabase& b) {
    for (int ref = 1; ref <= kMarriages; ++ref) b.marriages[ref].firstChild = 2;
    for (int rin = 2; rin <= kPeople + 1; ++rin) {
      b.individuals[rin].nextSibling = rin <= kPeople ? rin + 1 : 0;
      b.individuals[rin].firstMarriage = 1;  // every child: every marriage
    }
  });
  const std::string sheet = Worksheet(1);
  for (const auto& [line, count] : LinesStartingWith(sheet, "  Child: ")) {
    EXPECT_EQ(count, 1) << line;
  }
  for (const auto& [line, count] :
       LinesStartingWith(sheet, "        grandchild: ")) {
    EXPECT_EQ(count, 1) << line;
  }
  EXPECT_EQ(LinesStartingWith(sheet, "  Child: ").size(), size_t{kPeople});
  const auto lines = std::count(sheet.begin(), sheet.end(), '\n');
  EXPECT_LE(lines, 4 * (kPeople + kMarriages) + 20);
}

// A marriage of two of the children is theirs both: it is listed under
// each, with its children, as the links say.
TEST_F(SharedChainsTest, MarriageOfTwoChildrenIsListedUnderBoth) {
  DatabasePlan plan;
  plan.individuals.push_back(Man(1, "Head"));
  plan.individuals.push_back(Man(2, "Son"));
  IndividualPlan daughter = Man(3, "Daughter");
  daughter.sex = 'F';
  plan.individuals.push_back(daughter);
  plan.individuals.push_back(Man(4, "Grandson"));
  MarriagePlan parents;
  parents.ref = 1;
  parents.husband = 1;
  parents.children = {2, 3};
  MarriagePlan siblings;
  siblings.ref = 2;
  siblings.husband = 2;
  siblings.wife = 3;
  siblings.children = {4};
  plan.marriages = {parents, siblings};
  Build(plan, [](BuiltDatabase&) {});
  const std::string sheet = Worksheet(1);
  EXPECT_EQ(LinesStartingWith(sheet, "    wife: Daughter HUB ").size(), 1u);
  EXPECT_EQ(LinesStartingWith(sheet, "    husband: Son HUB ").size(), 1u);
  const auto grandson =
      LinesStartingWith(sheet, "        grandchild: (M) Grandson HUB ");
  ASSERT_EQ(grandson.size(), 1u);
  EXPECT_EQ(grandson.begin()->second, 2);
}

}  // namespace
