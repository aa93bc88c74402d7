// SPDX-License-Identifier: MIT
#include "search/search_criteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "database/database_view.h"
#include "tests/kit/keys.h"
#include "tests/kit/test_support.h"
#include "ui/console.h"
#include "ui/key_codes.h"

namespace {

// Plays scripted keys into the search criteria dialogue and checks the cursor, the screen, the
// stored criteria and how the dialogue ended. The fixture writes a one-person database to a
// temporary directory, and each run queues its keys and opens a fresh view on those files. A
// script either finishes the dialogue, with F1 or with F2 and Y, or runs dry, and RunUntilWaiting
// expects the latter so that the half-finished form can be examined. Platform and criteria belong
// to the fixture, so a later run in the same test starts with what the earlier one left there.
constexpr int kNormalFore = 7;
constexpr int kNormalBack = 1;
constexpr int kAlertFore = 14;
constexpr int kAlertBack = 4;

std::vector<KeyCode> Repeat(KeyCode key, int times) {
  // The parentheses matter: braces would ask for a two-element list of the count and the key.
  return std::vector<KeyCode>(times, key);
}

// Both numbers count from 1: "Surname:" fills columns 1 to 8 of row 3, so its value starts at {3,
// 10}.
struct FieldPlace {
  int row;
  int column;
};

// Where each field starts, as the form's labels place them.
constexpr FieldPlace kPlaces[kSearchFieldCount] = {
    {3, 10},  {3, 36},  {3, 59},  {4, 9},  {4, 36},  {4, 61}, {6, 13},
    {7, 9},   {7, 44},  {8, 9},   {8, 44}, {10, 19}, {11, 9}, {11, 44},
    {12, 9},  {12, 44}, {14, 13}, {15, 9}, {15, 44}, {16, 9}, {16, 44},
    {18, 14}, {19, 9},  {19, 44}, {20, 9}, {20, 44},
};

class SearchCriteriaTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs against a
  // database that was not written.
  void SetUp() override {
    DatabasePlan plan;
    IndividualPlan smith;
    smith.surname = "SMITH";
    smith.given1 = "John";
    // The tests type these places into other positions than they hold here, which shows that a
    // lookup depends on the text alone.
    smith.birth.places = {"Salt Lake City", "Utah", "", ""};
    plan.individuals.push_back(smith);
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    ASSERT_TRUE(WriteDatabase(built, directory.path(), error)) << error;
  }

  // The criteria are passed from the fixture and filled in as the dialogue goes, so they can be
  // read even when the run ends in an exception.
  CriteriaEnd Run(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) platform.console.AddKeys({key});
    DatabaseView view(directory.Prefix(), 0);
    return EnterSearchCriteria(view, criteria, kNormalFore, kNormalBack,
                               kAlertFore, kAlertBack);
  }

  // Runs the keys and stops where the dialogue waits for the next one.
  void RunUntilWaiting(const std::vector<KeyCode>& keys) {
    // Running out of keys throws ScriptExhausted, which leaves the screen and cursor as the
    // dialogue last set them. A dialogue that returns by itself fails the expectation.
    EXPECT_THROW(Run(keys), ScriptExhausted);
  }

  // The field's enumerator is the index into kPlaces, so the table must keep the order of
  // SearchField.
  void ExpectCursorInField(SearchField field) {
    EXPECT_EQ(CursorRow(), kPlaces[field].row) << "field " << field;
    EXPECT_EQ(CursorColumn(), kPlaces[field].column) << "field " << field;
  }

  NameRef Ref(std::string_view text) { return BuiltNameRef(built, text); }

  HeadlessPlatform platform;
  TempDirectory directory;
  // Kept after SetUp so that Ref can find the reference a text received in the written database.
  BuiltDatabase built;
  SearchCriteria criteria;
};

TEST_F(SearchCriteriaTest, DrawsTheFormWithTheKeyLegendInAlertColours) {
  RunUntilWaiting({});
  EXPECT_EQ(ScreenRowUtf8(1), std::string(30, ' ') + "Individual Search");
  EXPECT_EQ(ScreenRowUtf8(25), "F1 - Search   F2 - Quit");
  // An attribute is the background times 16 plus the foreground: 4 and 14 give 0x4E, 1 and 7 give
  // 0x17. The legend is 23 characters long, so columns 1 and 23 are its two ends and column 30
  // lies past it.
  EXPECT_EQ(ScreenAttributeAt(25, 1), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(25, 23), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(3, 1), 0x17);
  EXPECT_EQ(ScreenAttributeAt(25, 30), 0x17);
  ExpectCursorInField(FieldSurname);
}

TEST_F(SearchCriteriaTest, F1AtOnceSearchesWithNoCriteria) {
  // Stale values are planted first, so the checks below show that the dialogue clears the criteria
  // on entry.
  criteria.surname = 9;
  criteria.sex = "M";
  EXPECT_EQ(Run({kKeyF1}), CriteriaSearch);
  const SearchCriteria empty;
  EXPECT_EQ(criteria.texts, empty.texts);
  EXPECT_EQ(criteria.surname, 0);
  EXPECT_EQ(criteria.sex, "");
  EXPECT_EQ(criteria.birthDate, PafDate{});
}

TEST_F(SearchCriteriaTest, EnterAndTabVisitEveryFieldInOrderAndWrap) {
  // The bound is inclusive: the last pass presses the key kSearchFieldCount times and must land on
  // the surname again. Each pass uses a single key, Enter for even counts and Tab for odd ones.
  for (int steps = 0; steps <= kSearchFieldCount; ++steps) {
    SCOPED_TRACE(steps);
    const KeyCode key = steps % 2 == 0 ? kKeyEnter : kKeyTab;
    RunUntilWaiting(Repeat(key, steps));
    ExpectCursorInField(static_cast<SearchField>(steps % kSearchFieldCount));
  }
}

TEST_F(SearchCriteriaTest, ShiftTabGoesBackAndWrapsFromSurnameToTheEnd) {
  RunUntilWaiting({kKeyShiftTab});
  ExpectCursorInField(FieldBurialPlace4);
  // Starting from the surname, two Tabs reach the sex field and Shift-Tab steps back to given1,
  // which covers the plain step beside the wrap above.
  RunUntilWaiting({kKeyTab, kKeyTab, kKeyShiftTab});
  ExpectCursorInField(FieldGiven1);
}

// The moves are not symmetric, so both directions are listed for each field. Down from given3
// reaches the birth date, for example, but Up from there goes to given2, in the left column.
TEST_F(SearchCriteriaTest, UpAndDownFollowTheColumnsOfTheForm) {
  const struct {
    SearchField from;
    SearchField up;
    SearchField down;
  } cases[] = {
      {FieldSurname, FieldBurialPlace3, FieldGiven2},
      {FieldGiven1, FieldBurialPlace4, FieldGiven3},
      {FieldSex, FieldBurialPlace4, FieldTitle},
      {FieldGiven2, FieldSurname, FieldBirthDate},
      {FieldGiven3, FieldGiven1, FieldBirthDate},
      {FieldTitle, FieldSex, FieldBirthDate},
      {FieldBirthDate, FieldGiven2, FieldBirthPlace1},
      {FieldBirthPlace2, FieldBirthDate, FieldBirthPlace4},
      {FieldBirthPlace3, FieldBirthPlace1, FieldChristeningDate},
      {FieldBirthPlace4, FieldBirthPlace2, FieldChristeningDate},
      {FieldChristeningDate, FieldBirthPlace3, FieldChristeningPlace1},
      {FieldChristeningPlace4, FieldChristeningPlace2, FieldDeathDate},
      {FieldDeathDate, FieldChristeningPlace3, FieldDeathPlace1},
      {FieldDeathPlace2, FieldDeathDate, FieldDeathPlace4},
      {FieldDeathPlace3, FieldDeathPlace1, FieldBurialDate},
      {FieldBurialDate, FieldDeathPlace3, FieldBurialPlace1},
      {FieldBurialPlace1, FieldBurialDate, FieldBurialPlace3},
      {FieldBurialPlace3, FieldBurialPlace1, FieldSurname},
      {FieldBurialPlace4, FieldBurialPlace2, FieldSurname},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // The enumerator doubles as the number of Tabs from the surname: FieldSex is 2, so two Tabs
    // reach it.
    RunUntilWaiting(Repeat(kKeyTab, c.from) + std::vector<KeyCode>{kKeyUp});
    ExpectCursorInField(c.up);
    RunUntilWaiting(Repeat(kKeyTab, c.from) + std::vector<KeyCode>{kKeyDown});
    ExpectCursorInField(c.down);
  }
}

TEST_F(SearchCriteriaTest, FieldTextsSurviveBetweenVisits) {
  // Sex, Up to burialPlace4, Down to surname, on to sex again.
  // The sex text was upper-cased when it was left.
  RunUntilWaiting({kKeyTab, kKeyTab, 'm', kKeyUp, kKeyDown, kKeyTab, kKeyTab});
  // The string index counts from 0, so 58 is screen column 59, where kPlaces puts the sex value.
  EXPECT_EQ(ScreenRowText(3).substr(58, 1), "M");
  ExpectCursorInField(FieldSex);
  EXPECT_EQ(criteria.texts[FieldSex], "M");
}

TEST_F(SearchCriteriaTest, F2ThenYQuitsAndOtherKeysAskAgain) {
  // F1 is pressed while the question is up, to show that it is refused there like any other key
  // and does not start the search.
  RunUntilWaiting({kKeyF2, 'x', kKeyF1});
  EXPECT_EQ(ScreenRowUtf8(23), "Are you sure? (Y/N)");
  EXPECT_EQ(Run({kKeyF2, 'x', kKeyF1, 'y'}), CriteriaQuit);
  // No key is left over, so neither x nor F1 ended the dialogue before y was read.
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
}

TEST_F(SearchCriteriaTest, F2ThenNReturnsToSurnameAndClearsTheQuestion) {
  // Three Tabs put the cursor in given2 first, so ending at the surname is a real move and not the
  // place where F2 was pressed.
  RunUntilWaiting({kKeyTab, kKeyTab, kKeyTab, kKeyF2, 'n'});
  EXPECT_EQ(ScreenRowUtf8(23), "");
  ExpectCursorInField(FieldSurname);
}

TEST_F(SearchCriteriaTest, F2KeepsTheCriterionFromBeforeTheVisit) {
  // The sex field is left with m, visited again and changed to f, then F2
  // and N: the criterion is still M while the text is f.
  const auto keys = std::vector<KeyCode>{
      kKeyTab, kKeyTab, 'm', kKeyTab, kKeyShiftTab, 'f', kKeyF2, 'N', kKeyF1};
  EXPECT_EQ(Run(keys), CriteriaSearch);
  EXPECT_EQ(criteria.sex, "M");
  // The text stays in lower case because leaving with F2 skips the upper-casing as well as the
  // update of the criterion. The final F1 is pressed in the surname field and does not process the
  // sex text either.
  EXPECT_EQ(criteria.texts[FieldSex], "f");
}

TEST_F(SearchCriteriaTest, SexIsUpperCasedAndOtherLettersAreRefused) {
  const struct {
    std::vector<KeyCode> typed;
    bool accepted;
    std::string criterion;
    std::string text;  // the field's text once left, shown when edited
  } cases[] = {
      {{'m'}, true, "M", "M"},       {{'F'}, true, "F", "F"},
      {{'?'}, true, "?", "?"},       {{}, true, "", ""},
      {{0x82}, true, "\x82", "\x82"}, {{'x'}, false, "", "X"},
      {{'D'}, false, "", "D"},
  };
  for (const auto& c : cases) {
    // The empty case has no first key to read, so 0 stands in for it in the trace.
    SCOPED_TRACE(c.typed.empty() ? 0 : c.typed[0]);
    const auto toSex = std::vector<KeyCode>{kKeyTab, kKeyTab};
    if (c.accepted) {
      EXPECT_EQ(Run(toSex + c.typed + std::vector<KeyCode>{kKeyF1}),
                CriteriaSearch);
      EXPECT_EQ(criteria.sex, c.criterion);
      EXPECT_EQ(criteria.texts[FieldSex], c.text);
    } else {
      // Refused without a message: the same field again, text kept in
      // capitals.
      RunUntilWaiting(toSex + c.typed + std::vector<KeyCode>{kKeyTab});
      ExpectCursorInField(FieldSex);
      EXPECT_EQ(ScreenRowUtf8(23), "");
      EXPECT_EQ(criteria.texts[FieldSex], c.text);
      EXPECT_EQ(ScreenRowText(3).substr(58, 1), c.text);
    }
  }
}

TEST_F(SearchCriteriaTest, RefusedSexCanBeCorrected) {
  // The first F1 meets the refused x and stays in the form. Only the second one, after the
  // correction, starts the search.
  EXPECT_EQ(Run({kKeyTab, kKeyTab, 'x', kKeyF1, kKeyInsert, 'f', kKeyF1}),
            CriteriaSearch);
  EXPECT_EQ(criteria.sex, "F");
}

TEST_F(SearchCriteriaTest, DatesAreEncodedAsTheirFieldIsLeft) {
  // Down goes from surname to given2 and from there to the birth date.
  const auto toBirth = std::vector<KeyCode>{kKeyDown, kKeyDown};
  EXPECT_EQ(Run(toBirth + Keys("5 jan 1900  ") + std::vector<KeyCode>{kKeyF1}),
            CriteriaSearch);
  EXPECT_EQ(criteria.birthDate, (PafDate{0x76, 0xC0, 0x96, 0x00}));
  // The two trailing blanks typed above are gone, but the letters keep their case, unlike the sex
  // text.
  EXPECT_EQ(criteria.texts[FieldBirthDate], "5 jan 1900");
  EXPECT_EQ(criteria.deathDate, PafDate{});
}

TEST_F(SearchCriteriaTest, EachDateFieldSetsItsOwnCriterion) {
  const struct {
    SearchField field;
    // A pointer to member pairs each date field with the criterion it must fill, so one loop can
    // check all four.
    PafDate SearchCriteria::*date;
  } cases[] = {
      {FieldBirthDate, &SearchCriteria::birthDate},
      {FieldChristeningDate, &SearchCriteria::christeningDate},
      {FieldDeathDate, &SearchCriteria::deathDate},
      {FieldBurialDate, &SearchCriteria::burialDate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(Run(Repeat(kKeyTab, c.field) + Keys("ABT 5 JAN 1900") +
                  std::vector<KeyCode>{kKeyF1}),
              CriteriaSearch);
    // The same day without ABT gives 0x96 in the third byte in the test above, so the qualifier is
    // part of the encoded date.
    EXPECT_EQ(criteria.*c.date, (PafDate{0x76, 0xC0, 0x95, 0x00}));
  }
}

TEST_F(SearchCriteriaTest, NamesAreLookedUpWithoutRegardToCase) {
  EXPECT_EQ(Run(Keys("smith   ") + std::vector<KeyCode>{kKeyTab} +
                Keys("JOHN") + std::vector<KeyCode>{kKeyF1}),
            CriteriaSearch);
  // Without this check, a reference of 0 for SMITH would match a surname criterion that was never
  // set.
  EXPECT_NE(Ref("SMITH"), 0);
  EXPECT_EQ(criteria.surname, Ref("SMITH"));
  EXPECT_EQ(criteria.given1, Ref("John"));
  EXPECT_EQ(criteria.texts[FieldSurname], "smith");
}

TEST_F(SearchCriteriaTest, PlacesSetTheCriterionOfTheirPosition) {
  const auto keys = Repeat(kKeyTab, FieldBirthPlace2) + Keys("utah") +
                    std::vector<KeyCode>{kKeyTab} + Keys("Salt Lake City") +
                    std::vector<KeyCode>{kKeyF1};
  EXPECT_EQ(Run(keys), CriteriaSearch);
  EXPECT_EQ(criteria.birthPlace2, Ref("Utah"));
  EXPECT_EQ(criteria.birthPlace3, Ref("Salt Lake City"));
  // Salt Lake City is the first place in the database but was typed as the third, so the first
  // criterion must stay at 0.
  EXPECT_EQ(criteria.birthPlace1, 0);
}

TEST_F(SearchCriteriaTest, UnknownNameShowsTheMessageAndReturnsToTheField) {
  RunUntilWaiting(Keys("NOBODY") + std::vector<KeyCode>{kKeyDown});
  EXPECT_EQ(ScreenRowUtf8(23), "Name not found in NAME2.DAT.  Hit <Enter>");
  // Any key dismisses the message, not only Enter, and the x is used up by it: the 17 columns of
  // the field still hold just NOBODY and blanks.
  RunUntilWaiting(Keys("NOBODY") + std::vector<KeyCode>{kKeyDown, 'x'});
  EXPECT_EQ(ScreenRowUtf8(23), "");
  EXPECT_EQ(ScreenRowText(3).substr(9, 17), "NOBODY" + std::string(11, ' '));
  ExpectCursorInField(FieldSurname);
}

TEST_F(SearchCriteriaTest, F1OnAnUnknownNameDoesNotStartTheSearch) {
  // The first F1 only brings up the message, Enter dismisses it, Ctrl-Y empties the field, and the
  // second F1 searches. Had the first one started the search, three keys would be left over.
  const auto keys = Keys("NOBODY") + std::vector<KeyCode>{kKeyF1, kKeyEnter,
                                                          CtrlKey('Y'), kKeyF1};
  EXPECT_EQ(Run(keys), CriteriaSearch);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
  EXPECT_EQ(criteria.surname, 0);
  EXPECT_EQ(criteria.texts[FieldSurname], "");
}

TEST_F(SearchCriteriaTest, F2DoesNotLookUpTheFieldItWasPressedIn) {
  // given1 is left with John, then changed to an unknown name and left
  // with F2 and N: no message, and the criterion is still John's.
  const auto keys = std::vector<KeyCode>{kKeyTab} + Keys("JOHN") +
                    std::vector<KeyCode>{kKeyTab, kKeyShiftTab, CtrlKey('Y')} +
                    Keys("NOBODY") + std::vector<KeyCode>{kKeyF2, 'N', kKeyF1};
  EXPECT_EQ(Run(keys), CriteriaSearch);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
  EXPECT_EQ(criteria.given1, Ref("John"));
  EXPECT_EQ(criteria.texts[FieldGiven1], "NOBODY");
}

TEST_F(SearchCriteriaTest, ClearingANameDropsItsCriterion) {
  // Tab leaves the field once with SMITH, which sets the criterion. Only then is the text cleared,
  // so the 0 below comes from leaving an empty field.
  const auto keys = Keys("SMITH") + std::vector<KeyCode>{kKeyTab, kKeyShiftTab,
                                                         CtrlKey('Y'), kKeyF1};
  EXPECT_EQ(Run(keys), CriteriaSearch);
  EXPECT_EQ(criteria.surname, 0);
}

}  // namespace
