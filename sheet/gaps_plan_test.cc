// SPDX-License-Identifier: MIT
#include "sheet/gaps_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "sheet/gaps_words.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"

namespace {

// A place has four parts, so an event built with this has a date but no known part of a place.
const std::array<std::string, 4> kNowhere = {"", "", "", ""};

// RIN 1 Karl WEBER and RIN 2 Anna MEIER, married (MarriageRef 1), with
// their daughter RIN 3 Eva WEBER; each date may be empty.
DatabasePlan Family(std::string fatherBirth, std::string motherBirth,
                    std::string marriage, std::string childBirth) {
  // The plan's lists start at 0 while RINs start at 1, so individuals[0] is RIN 1 and marriages[0]
  // is MarriageRef 1. Tests that change the result rely on this order.
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "Karl", "Weber"));
  plan.individuals.push_back(Person(2, "Anna", "Meier", 'F'));
  plan.individuals.push_back(Person(3, "Eva", "Weber", 'F'));
  plan.individuals[0].birth = Event(std::move(fatherBirth), kNowhere);
  plan.individuals[1].birth = Event(std::move(motherBirth), kNowhere);
  plan.individuals[2].birth = Event(std::move(childBirth), kNowhere);
  plan.marriages.push_back(Couple(1, 1, 2, {3}));
  plan.marriages[0].marriage = Event(std::move(marriage), kNowhere);
  return plan;
}

// RIN 1 alone, with a christening and a death date.
DatabasePlan Alone(std::string christening, std::string death) {
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "Jakob", "Frei"));
  plan.individuals[0].christening = Event(std::move(christening), kNowhere);
  plan.individuals[0].death = Event(std::move(death), kNowhere);
  return plan;
}

// Runs the collection end to end: a planned database is composed, written to a temporary
// directory, opened again and collected, and each fact is turned into words. Tests call Collect
// first, then look at plan_ for the numbers and facts_ for the words. The two hold the same facts
// in the same order.
class GapsPlanTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros leave the function with a plain return. `damage` is for
  // links that a plan would not compose by itself.
  void Collect(const DatabasePlan& plan, const std::vector<int32_t>& rins,
               const std::function<void(BuiltDatabase&)>& damage = {}) {
    std::string error;
    BuiltDatabase built;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    // The damage comes after composing, which sets the links between records, and before writing,
    // so that the collection reads the changed links from the files.
    if (damage) damage(built);
    ASSERT_TRUE(WriteDatabase(built, dir_.path(), error)) << error;
    OpenGapsDatabase(database_, dir_.Prefix());
    // A test may call Collect once for each case. A new plan drops the facts of the case before
    // and starts again with places[0] as the entry for no place.
    plan_ = GapsPlan{};
    CollectGaps(database_, rins, plan_);
    facts_.clear();
    for (const GapsFact& fact : plan_.facts) {
      facts_.push_back(DescribeGapsFact(database_, plan_, fact));
    }
  }

  // The name and place of an end-of-line individual, in words.
  std::string EndOfLineName(size_t i) {
    std::string name;
    AppendFullName(name, database_, plan_.endOfLine[i].rin);
    return name;
  }
  std::string EndOfLinePlace(size_t i) {
    std::string place;
    AppendPlace(place, database_, plan_.places[plan_.endOfLine[i].place]);
    return place;
  }

  // Gives the first match in the order collected, so of two marriages with the same missing fact
  // only the earlier is found. The pointer leads into facts_ and holds until the next Collect. A
  // null result also serves to show that a fact is absent.
  const GapsFactText* Find(int32_t rin, const std::string& what) const {
    for (const GapsFactText& fact : facts_) {
      if (fact.rin == rin && fact.what == what) return &fact;
    }
    return nullptr;
  }

  // Keeps the order and the repeats, so tests can check the sequence of the worksheet and count
  // equal facts of several marriages.
  std::vector<std::string> FactsOf(int32_t rin) const {
    std::vector<std::string> facts;
    for (const GapsFactText& fact : facts_) {
      if (fact.rin == rin) facts.push_back(fact.what);
    }
    return facts;
  }

  HeadlessPlatform platform_;
  // Members are destroyed in reverse order, so the database goes before the directory that its
  // files lie in.
  TempDirectory dir_;
  GapsDatabase database_;
  GapsPlan plan_;
  std::vector<GapsFactText> facts_;
};

// `what` must match the fact's words exactly. `reasons` names the bound that sets the earliest
// year, then the one that sets the latest; a single entry means that one known date set both
// sides, or that the other side is open.
struct RangeCase {
  const char* name;
  DatabasePlan plan;
  int32_t rin;
  const char* what;
  int32_t earliest;
  int32_t latest;
  std::vector<std::string> reasons;
};

TEST_F(GapsPlanTest, EstimatesTheYearsOfAMissingDateFromTheFactsAround) {
  const std::string mother = ": a mother 14 to 50 years before";
  // In the first case the child born 1850 allows 1800-1836 for the mother and the marriage of 1848
  // allows 1788-1834. The later start and the earlier end give 1800-1834, with one reason from
  // each. ABT 1850 is taken as 1845-1855, hence 1845 - 50 = 1795 and 1855 - 14 = 1841. In the
  // conflict case the christening gives 1900 - 1 = 1899 as the earliest year and the death gives
  // 1850 as the latest, and both are kept as they are.
  const RangeCase cases[] = {
      {"a mother from her first child and her marriage",
       Family("", "", "1848", "1850"), 2, "birth date", 1800, 1834,
       {"child born 1850" + mother, "marriage 1848: 14 to 60 years before"}},
      {"a father's wider span loses to the marriage on both sides",
       Family("", "", "1848", "1850"), 1, "birth date", 1788, 1834,
       {"marriage 1848: 14 to 60 years before"}},
      {"about widens the known date", Family("", "", "", "ABT 1850"), 2,
       "birth date", 1795, 1841, {"child born ABT 1850" + mother}},
      {"before leaves the earliest year open",
       Family("", "", "", "BEF 1850"), 2, "birth date", kNoEarliest, 1836,
       {"child born BEF 1850" + mother}},
      {"after leaves the latest year open", Family("", "", "", "AFT 1850"),
       2, "birth date", 1800, kNoLatest, {"child born AFT 1850" + mother}},
      {"an own date before a year bounds the estimate",
       Family("", "BEF 1830", "", "1850"), 2, "birth day and month", 1800,
       1830, {"child born 1850" + mother, "birth BEF 1830"}},
      {"an exact own year is the range", Family("1800", "", "", ""), 1,
       "birth day and month", 1800, 1800, {"birth 1800"}},
      {"a child from its father's birth", Family("1800", "", "", ""), 3,
       "birth date", 1814, 1870, {"father born 1800: 14 to 70 years after"}},
      {"a child from its parents' marriage", Family("", "", "1820", ""), 3,
       "birth date", 1820, 1850,
       {"parents' marriage 1820: up to 30 years after"}},
      {"a marriage from the spouse's birth and the child's",
       Family("1800", "1810", "", "1840"), 1, "marriage date", 1824, 1840,
       {"spouse born 1810: 14 to 60 years after",
        "child born 1840: up to 30 years before"}},
      {"a christening from the birth", Family("", "", "", "1850"), 3,
       "christening date", 1850, 1851, {"birth 1850: up to a year after"}},
      {"a death after the last known event, within a life from the birth",
       Family("1800", "", "1840", "1850"), 1, "death date", 1849, 1910,
       {"child born 1850: a father not earlier than a year before it",
        "birth 1800: up to 110 years after"}},
      {"a burial from the death as estimated",
       Family("1800", "", "1840", "1850"), 1, "burial date", 1849, 1911,
       {"estimated death 1849-1910: up to a year after"}},
      {"a birth from a dual-dated christening", Alone("1700/01", ""), 1,
       "birth date", 1699, 1701,
       {"christening 1700/1701: up to a year before"}},
      {"nothing known gives no range", Alone("", ""), 1, "birth date",
       kNoEarliest, kNoLatest, {}},
      {"facts that disagree leave an empty range",
       Alone("1900", "1850"), 1, "birth date", 1899, 1850,
       {"christening 1900: up to a year before",
        "death 1850: up to 110 years before"}},
      {"an own qualified date that disagrees is a conflict too",
       Family("", "AFT 1840", "", "1850"), 2, "birth day and month", 1840,
       1836, {"birth AFT 1840", "child born 1850" + mother}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The plans made by Alone hold RIN 1 only; there 2 and 3 are out of range and left out, so one
    // list of RINs serves every case.
    Collect(c.plan, {1, 2, 3});
    const GapsFactText* fact = Find(c.rin, c.what);
    ASSERT_NE(fact, nullptr);
    EXPECT_EQ(fact->estimate.range.earliest, c.earliest);
    EXPECT_EQ(fact->estimate.range.latest, c.latest);
    EXPECT_EQ(fact->estimate.reasons, c.reasons);
  }
}

// An open side is a marker and not a year, so it must not reach the text: one open side leaves
// "from" or "by", two leave "years unknown". Equal ends are written as one year.
TEST_F(GapsPlanTest, ConflictAndUnknownRangesReadAsSuch) {
  EXPECT_EQ(RangeText({1899, 1850}), "no year fits (from 1899, by 1850)");
  EXPECT_EQ(RangeText({}), "years unknown");
  EXPECT_EQ(RangeText({1800, kNoLatest}), "from 1800");
  EXPECT_EQ(RangeText({kNoEarliest, 1836}), "by 1836");
  EXPECT_EQ(RangeText({1850, 1850}), "1850");
  EXPECT_EQ(RangeText({1800, 1834}), "1800-1834");
}

// RIN 1 without a given name: birth place part 2 empty, a christening that
// holds a status text, two marriages shown without a wife (none, and RIN
// 2, which is deleted) and one not shown (no wife, no child); RIN 3 the
// child of the first.
DatabasePlan Rules() {
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "", "Muller"));
  plan.individuals[0].birth =
      Event("12 Jan 1850", {"Bern", "", "BE", "Switzerland"});
  // A status text fills the date, so no christening date is expected among the facts of RIN 1,
  // while the christening place is still missing.
  plan.individuals[0].christening = Event("SEE NOTES", kNowhere);
  IndividualPlan deleted = Person(2, "Gone", "Gone", 'D');
  plan.individuals.push_back(deleted);
  plan.individuals.push_back(Person(3, "Ida", "Muller", 'F'));
  plan.individuals[2].birth = Event("3 Mar 1880", {"Thun", "", "", ""});
  plan.marriages.push_back(Couple(1, 1, 0, {3}));
  plan.marriages.push_back(Couple(2, 1, 2));
  // With neither a wife nor a child this marriage adds no facts, so MRIN 3 does not appear in the
  // expected lists.
  plan.marriages.push_back(Couple(3, 1, 0));
  return plan;
}

TEST_F(GapsPlanTest, ListsEveryRuleOfTheWorksheetOnceForEachIndividual) {
  // RIN 1 is asked twice, 2 is deleted and 99 is past the count, which leaves two individuals, 1
  // and 3.
  Collect(Rules(), {1, 2, 3, 1, 99});
  EXPECT_EQ(plan_.individuals, 2);
  EXPECT_EQ(FactsOf(1),
            (std::vector<std::string>{
                "given name", "birth place part 2", "parents (end of line)",
                "christening place", "death date", "death place",
                "burial date", "burial place", "wife", "marriage date",
                "marriage place", "wife", "marriage date",
                "marriage place"}));
  // Facts of a marriage without a usable spouse carry its MRIN instead. The three facts each of
  // marriages 1 and 2 do so, the second because its wife is deleted; the individual's own facts
  // have 0.
  std::vector<int32_t> mrins;
  for (const GapsFactText& fact : facts_) mrins.push_back(fact.mrin);
  EXPECT_EQ(mrins, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2,
                                         2, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Her parents' marriage exists and names a father, so only "mother" is missing and she is not an
  // end of line.
  EXPECT_EQ(FactsOf(3),
            (std::vector<std::string>{"birth place parts 2, 3 and 4",
                                      "mother", "christening date",
                                      "christening place", "death date",
                                      "death place", "burial date",
                                      "burial place"}));
  ASSERT_EQ(plan_.endOfLine.size(), 1u);
  EXPECT_EQ(plan_.endOfLine[0].rin, 1);
  EXPECT_EQ(EndOfLineName(0), "MULLER");
  // The empty second part is left out, and the known parts close up in their order.
  EXPECT_EQ(EndOfLinePlace(0), "Bern, BE, Switzerland");
}

TEST_F(GapsPlanTest, AMarriageGoesToTheFirstOfItsSpousesAsked) {
  // Anna is asked first, so the marriage date is listed under RIN 2 with Karl as the partner, and
  // RIN 1 must not repeat it.
  Collect(Family("", "", "", ""), {2, 1});
  const GapsFactText* date = Find(2, "marriage date");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->with, "Karl WEBER (RIN 1)");
  EXPECT_EQ(Find(1, "marriage date"), nullptr);
}

// `places` changes the family before it is composed. Empty `place` and `source` mean that no place
// is found.
struct PlaceCase {
  const char* name;
  std::function<void(DatabasePlan&)> places;
  int32_t rin;
  const char* what;
  const char* place;
  const char* source;
};

TEST_F(GapsPlanTest, LooksFirstNearTheIndividualThenFartherOut) {
  const std::array<std::string, 4> bern = {"Bern", "", "", "Switzerland"};
  const std::array<std::string, 4> thun = {"Thun", "", "", ""};
  // Karl (RIN 1) and Anna (RIN 2) with Eva (3) and Rosa (4), Rosa's chain
  // link first; Eva's parents are Karl and Anna.
  auto family = [](DatabasePlan& plan) {
    plan.individuals.push_back(Person(4, "Rosa", "Weber", 'F'));
    // The chain starts with Rosa, yet the cases below expect Eva as the first child: what counts
    // is the worksheet's order, not that of the links.
    plan.marriages[0].children = {4, 3};
  };
  const PlaceCase cases[] = {
      {"the event's own place, partly known",
       [&](DatabasePlan& p) { p.individuals[2].birth.places = bern; }, 3,
       "birth place parts 2 and 3", "Bern, Switzerland", "birth place"},
      {"another event of the individual's",
       [&](DatabasePlan& p) {
         // Both places are Eva's own; for her missing death place the christening is expected to
         // win over the burial.
         p.individuals[2].christening.places = thun;
         p.individuals[2].burial.places = bern;
       },
       3, "death place", "Thun", "christening place"},
      {"the marriage before the spouse",
       [&](DatabasePlan& p) {
         p.marriages[0].marriage.places = bern;
         p.individuals[1].birth.places = thun;
       },
       1, "birth place", "Bern, Switzerland", "marriage place"},
      {"the spouse's", [&](DatabasePlan& p) {
         p.individuals[1].death.places = thun;
       },
       1, "birth place", "Thun", "spouse's death place"},
      {"the parents' before the children's",
       [&](DatabasePlan& p) {
         // Index 0 is Karl, Eva's father, and index 3 is her sister Rosa. The father's burial
         // place is the one expected.
         p.individuals[0].burial.places = thun;
         p.individuals[3].birth.places = bern;
       },
       3, "birth place", "Thun", "father's burial place"},
      {"the first child the worksheet lists",
       [&](DatabasePlan& p) { p.individuals[2].birth.places = thun; }, 1,
       "birth place", "Thun", "birth place of the first child"},
      {"a later child", [&](DatabasePlan& p) {
         p.individuals[3].birth.places = bern;
       },
       2, "death place", "Bern, Switzerland", "birth place of a child"},
      {"nowhere", [](DatabasePlan&) {}, 1, "birth place", "", ""},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    DatabasePlan plan = Family("", "", "", "");
    // This must run before the case's own changes, as some of them write to individuals[3], which
    // exists only once Rosa has been added.
    family(plan);
    c.places(plan);
    Collect(plan, {1, 2, 3, 4});
    const GapsFactText* fact = Find(c.rin, c.what);
    ASSERT_NE(fact, nullptr);
    EXPECT_EQ(fact->place, c.place);
    EXPECT_EQ(fact->placeSource, c.source);
  }
}

// The test must also come to an end: sibling and marriage links that run in circles would hold up
// a walk that had no limit.
TEST_F(GapsPlanTest, DamagedLinksEndEveryWalk) {
  DatabasePlan plan = Family("", "", "1848", "1850");
  plan.individuals.push_back(Person(4, "Paul", "Weber"));
  plan.marriages[0].children = {3, 4};
  // Gives Karl 25 marriages, five more than are followed. The firstChild link makes each added one
  // show on the worksheet, since a marriage with neither wife nor child is passed over.
  for (int ref = 2; ref <= kGapsMostMarriages + 5; ++ref) {
    plan.marriages.push_back(Couple(ref, 1, 0, {}));
    plan.marriages.back().overrides.push_back({"firstChild", 3});
  }
  Collect(plan, {1, 2, 3, 4}, [](BuiltDatabase& built) {
    // Unlike the plan's lists, the built records are indexed by the RIN or MarriageRef itself.
    built.individuals[3].nextSibling = 4;     // 3 -> 4 -> 3 -> ...
    built.individuals[4].nextSibling = 3;
    built.individuals[4].parentsMarriage = 60000;  // past the count
    built.individuals[4].firstMarriage = 4;        // into Karl's chain
    built.individuals[2].firstMarriage = 1;
    built.marriages[1].wifeNextMarriage = 1;  // Anna's chain closes on itself
    built.marriages[2].wife = 1;              // Karl married to himself
  });
  EXPECT_EQ(plan_.individuals, 4);
  int wives = 0;
  for (const std::string& what : FactsOf(1)) {
    if (what == "wife") ++wives;
  }
  // Of the 20 marriages followed, the one with Anna lacks no wife, which leaves 19.
  EXPECT_EQ(wives, kGapsMostMarriages - 1);  // MRIN 1 names a wife
  // A parents' marriage past the count is treated as none, so Paul becomes an end of line.
  EXPECT_NE(Find(4, "parents (end of line)"), nullptr);
}

}  // namespace
