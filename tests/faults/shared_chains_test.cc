// SPDX-License-Identifier: MIT
// Records that several chains share. In a sound database a marriage is
// reached from its two spouses, who may both be children of the
// worksheet's individual: such a marriage is listed under each of them,
// with its children each time. Damaged links that make every marriage lead
// to the same children, every child to the same marriages and every
// marriage to the same grandchildren are cut: a marriage comes up at most
// twice under children who are not its spouses, an individual at most once
// as a child and as a grandchild under one marriage only, and the
// worksheet stays a few lines per record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/kit/worksheet_fixture.h"

namespace {

constexpr char kNoDate[] = " ___ ____ _____";
constexpr char kNoPlace[] =
    "____________, ____________, ____________, ____________";

class SharedChainsTest : public WorksheetFixture {
 protected:
  // The worksheet of `rin` in the output file, alone in it.
  std::string Worksheet(int32_t rin) {
    std::remove(OutputPath().c_str());
    return FileWorksheet(rin);
  }

  static IndividualPlan Man(int32_t rin, std::string given) {
    return Person(rin, std::move(given), "Hub");
  }
};

// How often each line that starts with `prefix` occurs (line ends "\n").
std::map<std::string, int> LinesStartingWith(const std::string& text,
                                             const std::string& prefix) {
  std::map<std::string, int> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0) ++lines[line];
    start = end + 1;
  }
  return lines;
}

int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The lines of `text` after the first `skip` lines from the one that
// starts with `prefix`.
std::string LinesAfter(const std::string& text, const std::string& prefix,
                       int skip) {
  std::string rest = LinesFrom(text, prefix);
  for (int i = 0; i < skip && !rest.empty(); ++i) {
    rest = rest.substr(std::min(rest.find('\n'), rest.size() - 1) + 1);
  }
  return rest;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The database that once made a worksheet of millions of lines: twelve
// marriages of RIN 1 all lead to the child chain 2-13, and every child's
// marriage chain runs through all twelve marriages.
TEST_F(SharedChainsTest, SharedChainsAreListedOnceAndStayLinear) {
  constexpr int kPeople = 12;     // RIN 1 and its children 2-13
  constexpr int kMarriages = 12;  // all of RIN 1, all leading to RIN 2
  DatabasePlan plan;
  plan.individuals.push_back(Man(1, "Head"));
  for (int rin = 2; rin <= kPeople + 1; ++rin) {
    plan.individuals.push_back(Man(rin, "Kid" + std::to_string(rin)));
  }
  for (int ref = 1; ref <= kMarriages; ++ref) {
    plan.marriages.push_back(Couple(ref, 1, 0));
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
    EXPECT_LE(count, 2) << line;
  }
  EXPECT_EQ(LinesStartingWith(sheet, "  Child: ").size(), size_t{kPeople});
  EXPECT_EQ(LinesStartingWith(sheet, "        grandchild: ").size(),
            size_t{kPeople});
  int childMarriages = 0;
  for (const auto& [line, count] : LinesStartingWith(sheet, "    wife: ")) {
    childMarriages += count;
  }
  EXPECT_LE(childMarriages, 2 * kMarriages);
  EXPECT_LE(LineCount(sheet), 4 * (kPeople + kMarriages) + 20);
}

// Damage of every kind at once, children of both sexes: every marriage of
// the head leads to the same children, every child's chain and every next
// marriage link run through all marriages, every marriage to the same
// grandchildren. Each marriage has its own date, so that its lines can be
// told apart.
TEST_F(SharedChainsTest, EveryRecordComesUpAFewTimesAtMost) {
  constexpr int kPeople = 20;     // RIN 1 and the others 2-21
  constexpr int kMarriages = 15;  // all of RIN 1
  DatabasePlan plan;
  plan.individuals.push_back(Man(1, "Head"));
  for (int rin = 2; rin <= kPeople + 1; ++rin) {
    plan.individuals.push_back(Person(rin, "Kid" + std::to_string(rin), "Hub",
                                      rin % 3 == 0 ? 'F' : 'M'));
  }
  for (int ref = 1; ref <= kMarriages; ++ref) {
    MarriagePlan couple = Couple(ref, 1, 0);
    couple.marriage = Event("1 Jan " + std::to_string(1800 + ref), {});
    plan.marriages.push_back(couple);
  }
  Build(plan, [&](BuiltDatabase& b) {
    for (int ref = 1; ref <= kMarriages; ++ref) {
      MarriageRecord& m = b.marriages[ref];
      m.firstChild = 2;
      m.husband = static_cast<StoredRin>(2 + ref % kPeople);
      m.wife = static_cast<StoredRin>(2 + (ref + 1) % kPeople);
      m.husbandNextMarriage = static_cast<MarriageRef>(ref % kMarriages + 1);
      m.wifeNextMarriage = static_cast<MarriageRef>(ref % kMarriages + 1);
    }
    b.individuals[1].firstMarriage = 1;
    for (int rin = 2; rin <= kPeople + 1; ++rin) {
      b.individuals[rin].nextSibling =
          static_cast<StoredRin>(rin <= kPeople ? rin + 1 : 2);
      b.individuals[rin].firstMarriage =
          static_cast<MarriageRef>(1 + rin % kMarriages);
    }
  });
  const std::string sheet = Worksheet(1);
  EXPECT_EQ(LinesStartingWith(sheet, "Spouse: ").size(), size_t{kMarriages});
  const auto children = LinesStartingWith(sheet, "  Child: ");
  EXPECT_EQ(children.size(), size_t{kPeople});
  for (const auto& [line, count] : children) EXPECT_EQ(count, 1) << line;
  for (const auto& [line, count] :
       LinesStartingWith(sheet, "        grandchild: ")) {
    EXPECT_LE(count, 2) << line;
  }
  std::map<std::string, int> childMarriages;
  for (const char* label : {"    wife: ", "    husband: "}) {
    for (const auto& [line, count] : LinesStartingWith(sheet, label)) {
      const size_t date = line.find(" marriage date: 1 Jan ");
      ASSERT_NE(date, std::string::npos) << line;
      childMarriages[line.substr(date)] += count;
    }
  }
  EXPECT_EQ(childMarriages.size(), size_t{kMarriages});
  for (const auto& [date, count] : childMarriages) {
    EXPECT_LE(count, 2) << date;
  }
  EXPECT_LE(LineCount(sheet), 4 * (kPeople + kMarriages) + 20);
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
  Build(plan);
  const std::string sheet = Worksheet(1);
  EXPECT_EQ(LinesStartingWith(sheet, "    wife: Daughter HUB ").size(), 1u);
  EXPECT_EQ(LinesStartingWith(sheet, "    husband: Son HUB ").size(), 1u);
  const auto grandson =
      LinesStartingWith(sheet, "        grandchild: (M) Grandson HUB ");
  ASSERT_EQ(grandson.size(), 1u);
  EXPECT_EQ(grandson.begin()->second, 2);
}

// Pa and Ma have the children Ann and Eve; marriage 2 has husband Ann and
// wife Eve and is the first marriage of both. Whatever their sex
// characters, neither "M", both follow the wife's chain and list the
// husband: Ann, under each of them, each time with the grandchildren.
TEST_F(SharedChainsTest, MarriageOfTwoDaughtersIsListedUnderEach) {
  struct SexCase {
    uint8_t ann;
    uint8_t eve;
    bool grandchild;  // marriage 2 has the child Kim
  };
  const std::vector<SexCase> cases = {
      {'F', 'F', false}, {'D', 'F', false}, {'F', 'D', false},
      {'F', 'F', true},  {'D', 'F', true},
  };
  for (const SexCase& c : cases) {
    SCOPED_TRACE(std::string("Ann ") + static_cast<char>(c.ann) + ", Eve " +
                 static_cast<char>(c.eve) + (c.grandchild ? ", Kim" : ""));
    DatabasePlan plan;
    plan.individuals = {Person(1, "Pa", "Pa"), Person(2, "Ma", "Ma", 'F'),
                        Person(3, "Ann", "Pa", c.ann),
                        Person(4, "Eve", "Pa", c.eve),
                        Person(5, "Kim", "Pa")};
    plan.marriages = {Couple(1, 1, 2, {3, 4}), Couple(2, 3, 4)};
    if (c.grandchild) plan.marriages[1].children = {5};
    Build(plan);
    const std::string sex[] = {std::string(1, static_cast<char>(c.eve)),
                               std::string(1, static_cast<char>(c.ann))};
    const std::string grandchild =
        std::string("        grandchild: (M) Kim PA ") + kNoDate;

    std::vector<std::string> file = {
        "", std::string("Spouse: Ma MA marriage date:") + kNoDate + " at " +
                kNoPlace};
    std::vector<std::string> printed = {
        "", std::string("Spouse: Ma MA marriage date:") + kNoDate,
        std::string(" at ") + kNoPlace};
    const char* names[] = {"Eve", "Ann"};  // the reverse of the chain
    for (int i = 0; i < 2; ++i) {
      const std::string child =
          "  Child: (" + sex[i] + ") " + names[i] + " PA" + kNoDate;
      const std::string husband =
          std::string("    husband: Ann PA marriage date:") + kNoDate;
      file.push_back(child + " " + kNoPlace);
      file.push_back(husband + " at " + kNoPlace);
      printed.insert(printed.end(), {child, std::string("   at ") + kNoPlace,
                                     husband,
                                     std::string("     at ") + kNoPlace});
      if (c.grandchild) {
        file.push_back(grandchild + " at " + kNoPlace);
        printed.insert(printed.end(),
                       {grandchild, std::string("          at ") + kNoPlace});
      }
    }
    const std::string sheet = Worksheet(1);
    EXPECT_EQ(LinesAfter(sheet, "Burial:", 1), Lines(file));
    settings.topMargin = 0;
    const std::string print = PrintedWorksheet(1);
    EXPECT_EQ(LinesAfter(print, "Burial:", 2), Lines(printed) + "<FF>\n");
  }
}

// Cat, Wyn and Hal are children of Pa and Ma. Cat is the husband of Wyn's
// first marriage, Hal the husband of her second, whose child is Kim. A
// sound database: each marriage is reached from its two spouses. Cat is
// not "M", so her walk goes on along Wyn's chain into the second marriage;
// that marriage then comes up under all three children, with Kim each
// time, and Hal's own marriage is not cut for it.
TEST_F(SharedChainsTest, MarriageReachedByThreeChildrenIsListedUnderEach) {
  DatabasePlan plan;
  plan.individuals = {Person(1, "Pa", "Pa"),       Person(2, "Ma", "Ma", 'F'),
                      Person(3, "Cat", "Pa", 'F'), Person(4, "Wyn", "Pa", 'F'),
                      Person(5, "Hal", "Pa"),      Person(6, "Kim", "Pa")};
  plan.marriages = {Couple(1, 1, 2, {5, 4, 3}), Couple(2, 3, 4),
                    Couple(3, 5, 4, {6})};
  Build(plan);
  const std::string place = std::string(" at ") + kNoPlace;
  const std::string cat = std::string("    husband: Cat PA marriage date:") +
                          kNoDate;
  const std::string hal = std::string("    husband: Hal PA marriage date:") +
                          kNoDate;
  const std::string wyn = std::string("    wife: Wyn PA marriage date:") +
                          kNoDate;
  const std::string kim = std::string("        grandchild: (M) Kim PA ") +
                          kNoDate;
  auto child = [](const char* sexAndName) {
    return std::string("  Child: ") + sexAndName + " PA" + kNoDate;
  };
  const std::string file = Lines({
      "", std::string("Spouse: Ma MA marriage date:") + kNoDate + place,
      child("(F) Cat") + " " + kNoPlace, cat + place, hal + place,
      kim + place,
      child("(F) Wyn") + " " + kNoPlace, cat + place, hal + place,
      kim + place,
      child("(M) Hal") + " " + kNoPlace, wyn + place, kim + place});
  EXPECT_EQ(LinesAfter(Worksheet(1), "Burial:", 1), file);

  settings.topMargin = 0;
  const std::string at = std::string("   at ") + kNoPlace;
  const std::string marriageAt = std::string("     at ") + kNoPlace;
  const std::string kimAt = std::string("          at ") + kNoPlace;
  const std::string printed = Lines({
      "", std::string("Spouse: Ma MA marriage date:") + kNoDate, place,
      child("(F) Cat"), at, cat, marriageAt, hal, marriageAt, kim, kimAt,
      child("(F) Wyn"), at, cat, marriageAt, hal, marriageAt, kim, kimAt,
      child("(M) Hal"), at, wyn, marriageAt, kim, kimAt});
  EXPECT_EQ(LinesAfter(PrintedWorksheet(1), "Burial:", 2), printed + "<FF>\n");
}

}  // namespace
