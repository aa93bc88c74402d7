// SPDX-License-Identifier: MIT
#include "worksheet/name_format.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// NameRefs of the texts in the fixture's NAME2.DAT.
enum : NameRef {
  // The numbers are the places in the list the fixture writes: kJohn is 1 for "John" and
  // kAnnWithBlanks is 12 for "Ann  ". A name added to one list must go at the same place in the
  // other. 0 is no name at all.
  kNone = 0,
  kJohn,
  kHenry,
  kSmith,
  kMary,
  kJr,
  // Refers to a stored text of no length, which is a different case from kNone: a place part of 0
  // is filled with underscores, this one leaves nothing between the commas.
  kEmpty,
  kSmithJones,
  kMuller,
  kSpringfield,
  kOhio,
  kUsa,
  kAnnWithBlanks,
};

// Gives each test its own directory with a name file and a view of it.
class NameFormatTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the view exists before its name file does, and
  // the tests count on names being looked up only later.
  NameFormatTest() {
    WriteHostFile(dir.File(kNameFileName),
                  NameFileBytes({"John", "Henry", "Smith", "Mary", "Jr.", "",
                                 "smith-jones", "M\x81ller", "Springfield",
                                 "Ohio", "USA", "Ann  "}));
  }

  HeadlessPlatform platform;
  TempDirectory dir;
  // Must stay below dir, whose prefix it takes when it is built.
  DatabaseView view{dir.Prefix()};
};

// A missing or empty first name gives 16 underscores and a blank. With a title but no surname, the
// title's own blank follows that one, hence two blanks before "Jr.". Blanks at the end are cut, so
// an empty title leaves "John SMITH". Byte 0x81 stays as it is among the capitals.
TEST_F(NameFormatTest, FullNameJoinsGivenNamesSurnameAndTitle) {
  struct Case {
    NameRef given1, given2, given3, surname, title;
    std::string expected;
  } cases[] = {
      {kJohn, kHenry, kNone, kSmith, kNone, "John Henry SMITH"},
      {kNone, kNone, kNone, kSmith, kNone, "________________ SMITH"},
      {kMary, kNone, kNone, kNone, kNone, "Mary"},
      {kJohn, kNone, kNone, kSmith, kJr, "John SMITH Jr."},
      {kNone, kNone, kNone, kNone, kNone, std::string(16, '_')},
      {kNone, kHenry, kNone, kSmith, kNone, "________________ Henry SMITH"},
      {kJohn, kHenry, kAnnWithBlanks, kSmith, kJr, "John Henry Ann SMITH Jr."},
      {kEmpty, kNone, kNone, kSmith, kNone, "________________ SMITH"},
      {kJohn, kEmpty, kEmpty, kSmith, kEmpty, "John SMITH"},
      {kMary, kNone, kNone, kSmithJones, kNone, "Mary SMITH-JONES"},
      {kMary, kNone, kNone, kMuller, kNone, "Mary M\x81LLER"},
      {kNone, kNone, kNone, kNone, kJr, "________________  Jr."},
  };
  for (const Case& c : cases) {
    IndividualRecord individual;
    individual.given1 = c.given1;
    individual.given2 = c.given2;
    individual.given3 = c.given3;
    individual.surname = c.surname;
    individual.title = c.title;
    EXPECT_EQ(FormatFullName(view, individual), c.expected)
        << c.expected;
  }
}

// All references in the default records are 0, so no name is looked up and a directory without a
// name file is enough.
TEST_F(NameFormatTest, NoNamesAtAllNeedNoNameFile) {
  TempDirectory empty;
  DatabaseView emptyView(empty.Prefix());
  EXPECT_EQ(FormatFullName(emptyView, IndividualRecord{}),
            std::string(16, '_'));
  EXPECT_EQ(FormatMarriagePlace(emptyView, MarriageRecord{}),
            "____________, ____________, ____________, ____________");
}

// An empty last part leaves the text ending in ", " because places, unlike full names, keep blanks
// at their end.
TEST_F(NameFormatTest, PlaceJoinsFourPartsWithFillsForMissingOnes) {
  struct Case {
    NameRef parts[4];
    std::string expected;
  } cases[] = {
      {{kSpringfield, kNone, kOhio, kUsa},
       "Springfield, ____________, Ohio, USA"},
      {{kNone, kNone, kNone, kNone},
       "____________, ____________, ____________, ____________"},
      {{kSpringfield, kEmpty, kOhio, kEmpty}, "Springfield, , Ohio, "},
      {{kAnnWithBlanks, kSmithJones, kMuller, kUsa},
       "Ann, smith-jones, M\x81ller, USA"},
  };
  for (const Case& c : cases) {
    // The marriage record is only the way in: its four fields become the parts that AppendPlace
    // joins.
    MarriageRecord marriage;
    marriage.marriagePlace1 = c.parts[0];
    marriage.marriagePlace2 = c.parts[1];
    marriage.marriagePlace3 = c.parts[2];
    marriage.marriagePlace4 = c.parts[3];
    EXPECT_EQ(FormatMarriagePlace(view, marriage), c.expected);
  }
}

// Each event has a different part filled, so a mix-up of events or of parts would show. "Smith"
// also shows that places keep their small letters.
TEST_F(NameFormatTest, EventNumberSelectsTheEventsPlaceFields) {
  IndividualRecord individual;
  individual.birthPlace1 = kSpringfield;
  individual.christeningPlace2 = kOhio;
  individual.deathPlace3 = kUsa;
  individual.burialPlace4 = kSmith;
  const std::string fill = "____________";
  EXPECT_EQ(FormatEventPlace(view, individual, kBirthEvent),
            "Springfield, " + fill + ", " + fill + ", " + fill);
  EXPECT_EQ(FormatEventPlace(view, individual, kChristeningEvent),
            fill + ", Ohio, " + fill + ", " + fill);
  EXPECT_EQ(FormatEventPlace(view, individual, kDeathEvent),
            fill + ", " + fill + ", USA, " + fill);
  EXPECT_EQ(FormatEventPlace(view, individual, kBurialEvent),
            fill + ", " + fill + ", " + fill + ", Smith");
}

}  // namespace
