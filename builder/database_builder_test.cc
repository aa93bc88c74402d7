// SPDX-License-Identifier: MIT
#include "builder/database_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "database/name_lookup.h"
#include "database/records.h"
#include "tests/kit/plans.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// Composes small database plans, writes them to a temporary directory and checks what comes back
// through the record readers, the name lookup or the raw file bytes. Build runs both steps on
// built_, the in-memory database that the fixture shares with its tests. Where a test needs
// damaged data it calls ComposeDatabase itself, alters built_ and then calls Write, because
// changes made after writing would not reach the files. The read helpers open the files under
// dir_, so they are of use only after one of the two writes. The last test stays in memory and
// checks that bad plans are refused.
class DatabaseBuilderTest : public ::testing::Test {
 protected:
  // Builds the plan into the temporary directory; the test fails on error.
  void Build(const DatabasePlan& plan) {
    // ASSERT_TRUE returns from this helper alone, so a test goes on after a failed Build and may
    // then report further failures from its own reads.
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built_, error)) << error;
    ASSERT_TRUE(WriteDatabase(built_, dir_.path(), error)) << error;
  }
  // Writes built_ as it stands, without composing again, so that changes made to it by hand reach
  // the files.
  void Write() {
    std::string error;
    ASSERT_TRUE(WriteDatabase(built_, dir_.path(), error)) << error;
  }
  IndividualRecord Individual(int32_t rin) {
    IndividualRecord individual;
    individual = IndividualAt(dir_.Prefix(), rin);
    return individual;
  }
  MarriageRecord Marriage(MarriageRef ref) {
    MarriageRecord marriage;
    marriage = MarriageAt(dir_.Prefix(), ref);
    return marriage;
  }
  std::string Name(NameRef ref) { return NameTextAt(dir_.Prefix(), ref); }
  int64_t HostFileSize(std::string_view name) {
    return static_cast<int64_t>(std::filesystem::file_size(dir_.File(name)));
  }

  // Members are built in this order and destroyed in reverse, so the platform object is there
  // before the directory and the database and outlives both.
  HeadlessPlatform platform_;
  TempDirectory dir_;
  BuiltDatabase built_;
};

TEST_F(DatabaseBuilderTest, IndividualFieldsReadBackThroughTheReaders) {
  IndividualPlan person = Person(1, "Heinrich", "Brandt", 'M');
  person.given2 = "Josef";
  person.given3 = "Maria";
  person.title = "Dr.";
  person.birth.date = "5 JAN 1900";
  // The blank second part must leave a gap: birthPlace2 stays 0, and the two later parts keep
  // their own positions instead of moving up. \x94 is o with umlaut in code page 437.
  person.birth.places = {"Linz", "", "Ober\x94sterreich", "Austria"};
  person.christening.rawDate = PafDate{0x01, 0x02, 0x03, 0x04};
  person.burial.places[0] = "Linz";
  person.burial.emptyParts[1] = true;
  person.id = "HB-1900";
  Build({{person}, {}});

  IndividualRecord read = Individual(1);
  EXPECT_EQ(Name(read.surname), "Brandt");
  EXPECT_EQ(Name(read.given1), "Heinrich");
  EXPECT_EQ(Name(read.given2), "Josef");
  EXPECT_EQ(Name(read.given3), "Maria");
  EXPECT_EQ(Name(read.title), "Dr.");
  EXPECT_EQ(read.sex, 'M');
  EXPECT_EQ(read.birthDate, (PafDate{0x76, 0xC0, 0x96, 0x00}));
  EXPECT_EQ(read.christeningDate, (PafDate{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(read.deathDate, (PafDate{}));
  EXPECT_EQ(Name(read.birthPlace1), "Linz");
  EXPECT_EQ(read.birthPlace2, 0);
  EXPECT_EQ(Name(read.birthPlace3), "Ober\x94sterreich");
  EXPECT_EQ(Name(read.birthPlace4), "Austria");
  // A part that is there but empty has an entry of its own.
  EXPECT_NE(read.burialPlace2, 0);
  EXPECT_EQ(Name(read.burialPlace2), "");
  EXPECT_EQ(read.burialPlace3, 0);
  // Two events naming the same place share one name entry, so the references are equal and not
  // just the texts.
  EXPECT_EQ(read.burialPlace1, read.birthPlace1);
  // The length 10 is given because the literal holds zero bytes, at which a plain C string would
  // end. Seven characters of ID are followed by three zeros of padding.
  EXPECT_EQ(std::string(read.id.begin(), read.id.end()),
            std::string("HB-1900\0\0\0", 10));
  EXPECT_EQ(read.notes, 0);
  EXPECT_EQ(read.firstMarriage, 0);
  EXPECT_EQ(read.parentsMarriage, 0);
}

TEST_F(DatabaseBuilderTest, HeadersHoldTheHighestIndexInUse) {
  DatabasePlan plan;
  plan.individuals = {Person(1, "B", "A", 'M'), Person(2, "C", "A", 'F'),
                      Person(7, "D", "A", 'D')};
  // The first marriage has ref 0 and so becomes 1, while this one asks for 4. Refs 2 and 3 are
  // left as a gap.
  MarriagePlan later = Couple(0, 1, 2);
  later.ref = 4;
  plan.marriages = {Couple(0, 1, 2), later};
  Build(plan);
  // The header holds the highest RIN, 7, and not the number of people described, 3. A deleted
  // individual still counts here.
  EXPECT_EQ(RecordCountAt(dir_.Prefix(), kIndividualFile), 7);
  EXPECT_EQ(RecordCountAt(dir_.Prefix(), kMarriageFile), 4);
  EXPECT_EQ(Individual(7).sex, 'D');
  EXPECT_EQ(Individual(5).sex, 0) << "a gap is an empty record";
  // Record 0 takes up space too, so RINs up to 7 need eight records, and marriages up to 4 need
  // five.
  EXPECT_EQ(HostFileSize("INDIV2.DAT"), 8 * kIndividualRecordSize);
  EXPECT_EQ(HostFileSize("MARR2.DAT"), 5 * kMarriageRecordSize);
}

TEST_F(DatabaseBuilderTest, EveryTextIsFoundByTheLookupAndStoredOnce) {
  DatabasePlan plan;
  // Abel and Abeling share their beginning, M is a single letter and the last text has exactly the
  // 17 bytes allowed. The fourth literal is split because the e after \xA4 would be read as
  // another hex digit of the escape.
  const std::vector<std::string> surnames = {"Zeller",
                                             "Abel",
                                             "Moreau",
                                             "N\xA3\xA4"
                                             "ez",
                                             "\x99stby",
                                             "Quist",
                                             "Brandt",
                                             "Ziegler",
                                             "Abeling",
                                             "M",
                                             "Seventeen-Letters"};
  int32_t rin = 0;
  for (const std::string& surname : surnames) {
    plan.individuals.push_back(Person(++rin, "Ann", surname, 'F'));
  }
  // Differs from the first person's names in letter case only, so it must reuse both entries and
  // add none.
  plan.individuals.push_back(Person(++rin, "ann", "ZELLER", 'F'));
  Build(plan);

  std::set<NameRef> refs;
  for (const std::string& surname : surnames) {
    NameRef ref = FindNameAt(dir_.Prefix(), surname);
    EXPECT_NE(ref, 0) << surname;
    EXPECT_EQ(Name(ref), surname);
    refs.insert(ref);
  }
  // A set drops duplicates, so equal sizes prove that no two surnames ended up with the same
  // reference.
  EXPECT_EQ(refs.size(), surnames.size());
  // Eleven surnames and two more elements make 13. The twelfth person adds nothing.
  EXPECT_EQ(built_.names.size(), surnames.size() + 2) << "plus Ann, record 1";
  EXPECT_EQ(Individual(rin).surname, Individual(1).surname);
  EXPECT_EQ(Individual(rin).given1, Individual(1).given1);
  EXPECT_EQ(Name(Individual(rin).surname), "Zeller") << "first form kept";
  EXPECT_EQ(FindNameAt(dir_.Prefix(), "zeller"), Individual(1).surname);
}

TEST_F(DatabaseBuilderTest, NameTreeIsBalancedAndRootedAtTheFirstEntry) {
  DatabasePlan plan;
  // The given name is left empty, which makes no entry, so the tree holds exactly the 1000
  // surnames.
  for (int i = 0; i < 1000; ++i) {
    plan.individuals.push_back(
        Person(i + 1, "", "Name" + std::to_string(i), 'M'));
  }
  Build(plan);
  // Depth of the tree from NameRef 1, counted over the written entries.
  std::vector<std::pair<NameRef, int>> stack = {{1, 1}};
  int deepest = 0;
  size_t visited = 0;
  while (!stack.empty()) {
    auto [ref, depth] = stack.back();
    stack.pop_back();
    ++visited;
    deepest = std::max(deepest, depth);
    const NameEntry& entry = built_.names[ref];
    // A link of 0 means there is no subtree on that side. It must not be followed, as 0 is no
    // name's reference.
    if (entry.leftLink) stack.push_back({entry.leftLink, depth + 1});
    if (entry.rightLink) stack.push_back({entry.rightLink, depth + 1});
  }
  // Fewer visits would mean entries that cannot be reached from the root, and so names that a
  // lookup could not find.
  EXPECT_EQ(visited, 1000u);
  // The root counts as depth 1. Nine full levels hold 511 entries and ten hold 1023, so 10 is the
  // least depth possible for 1000 names.
  EXPECT_LE(deepest, 10);  // 2^10 > 1000
  // The search in memory and the one on the written file must agree, though each is given a
  // different letter case.
  EXPECT_EQ(BuiltNameRef(built_, "NAME999"),
            FindNameAt(dir_.Prefix(), "name999"));
}

TEST_F(DatabaseBuilderTest, MarriageChainsFollowEachPersonsOrder) {
  DatabasePlan plan;
  plan.individuals = {
      Person(1, "Adam", "Roe", 'M'), Person(2, "Beth", "Fox", 'F'),
      Person(3, "Cora", "Lee", 'F'), Person(4, "Dan", "Day", 'M')};
  // Person 1 is in marriages 1 and 3, person 2 in marriages 1 and 2. Marriage 1 therefore lies on
  // two chains at once: the husband's link leads to 3 and the wife's to 2.
  plan.marriages = {Couple(0, 1, 2), Couple(0, 4, 2), Couple(0, 1, 3)};
  Build(plan);
  EXPECT_EQ(Individual(1).firstMarriage, 1);
  EXPECT_EQ(Marriage(1).husbandNextMarriage, 3);
  EXPECT_EQ(Marriage(3).husbandNextMarriage, 0);
  EXPECT_EQ(Individual(2).firstMarriage, 1);
  EXPECT_EQ(Marriage(1).wifeNextMarriage, 2);
  EXPECT_EQ(Marriage(2).wifeNextMarriage, 0);
  EXPECT_EQ(Individual(3).firstMarriage, 3);
  EXPECT_EQ(Individual(4).firstMarriage, 2);
  EXPECT_EQ(Marriage(2).husband, 4);
  EXPECT_EQ(Marriage(2).wife, 2);
}

TEST_F(DatabaseBuilderTest, ChildChainFollowsTheOrderGiven) {
  DatabasePlan plan;
  for (int32_t rin = 1; rin <= 5; ++rin) {
    plan.individuals.push_back(Person(rin, "", "Kin", rin % 2 ? 'M' : 'F'));
  }
  // The children are out of RIN order on purpose, so a chain sorted by RIN would fail. Expected is
  // 5, 3, 4 and then 0 as the end.
  MarriagePlan family = Couple(0, 1, 2, {5, 3, 4});
  family.marriage.date = "ABT 1880";
  family.marriage.places = {"Bern", "Switzerland", "", ""};
  plan.marriages = {family};
  Build(plan);
  MarriageRecord read = Marriage(1);
  EXPECT_EQ(read.firstChild, 5);
  EXPECT_EQ(Individual(5).nextSibling, 3);
  EXPECT_EQ(Individual(3).nextSibling, 4);
  EXPECT_EQ(Individual(4).nextSibling, 0);
  for (int32_t child : {3, 4, 5}) {
    EXPECT_EQ(Individual(child).parentsMarriage, 1) << child;
  }
  // The first twelve bits, 0x758, are the year 1880, just as 0x76C is 1900 in the birth date
  // checked above.
  EXPECT_EQ(read.marriageDate, (PafDate{0x75, 0x80, 0x01, 0x00}));
  EXPECT_EQ(Name(read.marriagePlace1), "Bern");
  EXPECT_EQ(Name(read.marriagePlace2), "Switzerland");
  EXPECT_EQ(read.marriagePlace3, 0);
}

TEST_F(DatabaseBuilderTest, NotesAreLaidOutInChainedRecords) {
  IndividualPlan person = Person(1, "Taker", "Note", 'F');
  std::string longLine(300, 'x');
  // The long line has to run over the end of the first record, and the form feed then ends the
  // second one early, so one text covers both ways of going on in a new record.
  person.notes = "Born at home\nBaptised 1901\n" + longLine + "\fNext";
  Build({{person}, {}});
  std::string file = ReadHostFile(dir_.File("NOTES2.DAT"));
  // Record 0 and three records of text.
  ASSERT_EQ(file.size(), 4u * kNoteRecordSize);
  EXPECT_EQ(Individual(1).notes, 1);
  auto record = [&](int index) {
    return file.substr(index * kNoteRecordSize, kNoteRecordSize);
  };
  EXPECT_EQ(record(0), std::string(kNoteRecordSize, '\0'));
  std::string first = record(1);
  // Each record opens with the number of the next one, low byte first, and the text follows from
  // offset 2.
  EXPECT_EQ(first.substr(0, 2), std::string("\x02\x00", 2));
  // A line break is stored as byte 1. The literal is split because the B of Baptised would
  // otherwise be taken as a hex digit of \x01.
  std::string text =
      "Born at home\x01"
      "Baptised 1901\x01";
  EXPECT_EQ(first.substr(2, text.size()), text);
  EXPECT_EQ(first.substr(2 + text.size()),
            std::string(kNoteTextSize - text.size(), 'x'));
  std::string second = record(2);
  // The two short lines take 27 bytes with their breaks, so kNoteTextSize - 27 of the 300 x's fit
  // in the first record and the rest open the second.
  size_t rest = 300 - (kNoteTextSize - text.size());
  EXPECT_EQ(second.substr(0, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(second.substr(2),
            std::string(rest, 'x') + std::string(kNoteTextSize - rest, '\0'));
  EXPECT_EQ(record(3), std::string("\x00\x00Next", 6) +
                           std::string(kNoteTextSize - 4, '\0'));
}

TEST_F(DatabaseBuilderTest, ComposedRecordsCanBeDamagedBeforeWriting) {
  DatabasePlan plan;
  plan.individuals = {Person(1, "Max", "Loop", 'M'),
                      Person(2, "Mia", "Loop", 'F'),
                      Person(3, "Kid", "Loop", 'M')};
  plan.marriages = {Couple(0, 1, 2, {3})};
  // The child becomes its own next sibling, which makes an endless chain. Below, marriage 1
  // likewise follows itself, and the wife's link points to marriage 900, which is not there.
  plan.individuals[2].overrides = {{"nextSibling", 3}, {"sex", 'D'}};
  plan.marriages[0].overrides = {{"husbandNextMarriage", 1},
                                 {"wifeNextMarriage", 900}};
  std::string error;
  ASSERT_TRUE(ComposeDatabase(plan, built_, error)) << error;
  // These are set after composing, which fills in the true values, and before writing. The header
  // then claims 12 individuals where three exist, the count text reads as 1234 despite its blanks,
  // and the name file is cut to 30 bytes.
  built_.individualCount = 12;
  built_.marriageCountField = "    1234    ";
  built_.nameFileBytes = 30;
  Write();
  EXPECT_EQ(Individual(3).nextSibling, 3);
  EXPECT_EQ(Individual(3).sex, 'D');
  EXPECT_EQ(Marriage(1).husbandNextMarriage, 1);
  EXPECT_EQ(Marriage(1).wifeNextMarriage, 900);
  EXPECT_EQ(RecordCountAt(dir_.Prefix(), kIndividualFile), 12);
  EXPECT_EQ(RecordCountAt(dir_.Prefix(), kMarriageFile), 1234);
  EXPECT_EQ(HostFileSize("NAME2.DAT"), 30);
}

struct BadPlanCase {
  std::string name;
  DatabasePlan plan;
  // Part of the expected error text, searched for anywhere in the message.
  std::string message;
};

TEST_F(DatabaseBuilderTest, BadDescriptionsAreRefusedWithAMessage) {
  IndividualPlan lined = Person(1, "", "A", 'M');
  // A plan that carries a line gets it put in front of its message, which the duplicate RIN case
  // checks.
  lined.line = 12;
  IndividualPlan longName = Person(1, "", "Eighteen-letters-x", 'M');
  IndividualPlan longId = Person(1, "", "A", 'M');
  longId.id = "12345678901";
  IndividualPlan badDate = Person(1, "", "A", 'M');
  badDate.death.date = "32 JAN 1900";
  IndividualPlan badField = Person(1, "", "A", 'M');
  // birthDate is a real field of the record, but a date of four bytes and not a number or
  // character, so an override must refuse it.
  badField.overrides = {{"birthDate", 1}};
  const std::vector<BadPlanCase> cases = {
      {"duplicate RIN", {{lined, lined}, {}}, "line 12: individual 1 is"},
      {"RIN too high", {{Person(32768, "", "A", 'M')}, {}}, "out of range"},
      {"unknown husband", {{lined}, {Couple(0, 2, 1)}}, "husband RIN 2"},
      {"unknown child", {{lined}, {Couple(0, 1, 0, {9})}}, "child RIN 9"},
      {"child twice",
       {{lined, Person(2, "", "B", 'M')},
        {Couple(0, 1, 0, {2}), Couple(0, 1, 0, {2})}},
       "already belongs"},
      {"same spouse", {{lined}, {Couple(0, 1, 1)}}, "same individual"},
      {"long name", {{longName}, {}}, "longer than 17"},
      {"long ID", {{longId}, {}}, "longer than 10"},
      {"bad date", {{badDate}, {}}, "day out of range"},
      {"bad field", {{badField}, {}}, "birthDate"},
  };
  // EXPECT is used instead of ASSERT so that one failing case does not hide the later ones, and
  // the case name tells them apart.
  for (const BadPlanCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ComposeDatabase(c.plan, built_, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos)
        << c.name << ": " << error;
  }
}

}  // namespace
