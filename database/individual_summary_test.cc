// SPDX-License-Identifier: MIT
#include "database/individual_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_form.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"
#include "ui/console.h"

namespace {

// Each value is the 1-based place of its text in the list the fixture writes to the name file, so
// both must keep the same order: kSmith is 1, kControls 12. 0 stands for no name.
enum : NameRef {
  kNone = 0,
  kSmith,
  kJohn,
  kHenry,
  kAnn,
  kJr,
  kSpringfield,
  kClark,
  kOhio,
  kUsa,
  kMcDonald,
  kLongPlace,
  kControls,
};

class IndividualSummaryTest : public ::testing::Test {
 protected:
  IndividualSummaryTest() {
    // The eleventh text has 17 letters and fills its entry with no NUL to end it; the twelfth
    // holds control bytes.
    WriteHostFile(dir.File(kNameFileName),
                  NameFileBytes({"SMITH", "John", "Henry", "Ann", "Jr.",
                                 "Springfield", "Clark", "Ohio", "USA",
                                 "McDonald", "Abcdefghijklmnopq",
                                 "a\nb\rc\x1b"}));
  }

  // The form as drawn, with `text` put over it from `column`.
  static void Put(std::vector<std::string>& rows, int row, int column,
                  std::string_view text) {
    std::string& line = rows[row - 1];
    // A row can be shorter than the place of the value, so it is padded first: one letter at
    // column 59 needs a row of 59 characters.
    if (line.size() < column - 1 + text.size()) {
      line.resize(column - 1 + text.size(), ' ');
    }
    line.replace(column - 1, text.size(), text);
  }

  static std::vector<std::string> EmptyForm() {
    std::vector<std::string> rows(kScreenRows);
    for (int row = 1; row <= kScreenRows; ++row) {
      rows[row - 1] = ScreenRowUtf8(row);
    }
    return rows;
  }

  void Show(const IndividualRecord& individual) {
    SetColours(7, 1);
    DrawSearchForm();
    // Copied between drawing and filling in, so that the tests add just the values and need not
    // repeat the labels.
    form = EmptyForm();
    DatabaseView view(dir.Prefix());
    ShowIndividualSummary(view, 7, 1, individual);
  }

  void ExpectScreen(const std::vector<std::string>& rows) {
    for (int row = 1; row <= kScreenRows; ++row) {
      // Blanks at the end are dropped from the expected row, since the row read back is compared
      // without them.
      std::string expected = rows[row - 1];
      while (!expected.empty() && expected.back() == ' ') expected.pop_back();
      EXPECT_EQ(ScreenRowUtf8(row), expected) << "row " << row << "\n"
                                              << ScreenDump();
    }
  }

  HeadlessPlatform platform;
  TempDirectory dir;
  std::vector<std::string> form;
};

TEST_F(IndividualSummaryTest, EveryValueStandsBehindItsLabel) {
  IndividualRecord individual;
  individual.surname = kSmith;
  individual.given1 = kJohn;
  individual.given2 = kHenry;
  individual.given3 = kAnn;
  individual.title = kJr;
  individual.sex = 'M';
  individual.birthDate = {0x76, 0xC0, 0x96, 0x00};
  individual.birthPlace1 = kSpringfield;
  individual.birthPlace2 = kClark;
  individual.birthPlace3 = kOhio;
  individual.birthPlace4 = kUsa;
  individual.deathDate = {0x76, 0xC0, 0x01, 0x00};  // about 1900
  // Only the second part is set: it belongs one row below the date, in column 44, and the other
  // three parts must leave the form as drawn.
  individual.deathPlace2 = kMcDonald;
  individual.burialDate = {0x76, 0xC6, 0x66, 0x01};
  individual.burialPlace3 = kLongPlace;
  individual.burialPlace4 = kLongPlace;
  Show(individual);

  std::vector<std::string> rows = form;
  Put(rows, 3, 10, "SMITH");
  Put(rows, 3, 36, "John");
  Put(rows, 4, 9, "Henry");
  Put(rows, 4, 36, "Ann");
  Put(rows, 4, 61, "Jr.");
  Put(rows, 3, 59, "M");
  Put(rows, 6, 13, " 5 Jan 1900");
  Put(rows, 7, 9, "Springfield");
  Put(rows, 7, 44, "Clark");
  // Part 3 has index 2, so its row is 6 + 1 + 2 / 2 = 8, and it returns to column 9.
  Put(rows, 8, 9, "Ohio");
  Put(rows, 8, 44, "USA");
  // No date was set for this event, so the blank pattern is written.
  Put(rows, 10, 19, " ___ ____ _____");
  Put(rows, 14, 13, " ABT  ___ ____ 1900");
  Put(rows, 15, 44, "McDonald");
  Put(rows, 18, 14, " 25 Dec 1900/ 1901");
  // The longest name fills columns 9 to 25 here and 44 to 60 in the next value.
  Put(rows, 20, 9, "Abcdefghijklmnopq");
  Put(rows, 20, 44, "Abcdefghijklmnopq");
  ExpectScreen(rows);
  // The last place is on row 20, and the line end written after it moves the cursor to the start
  // of row 21, even when that place is empty.
  EXPECT_EQ(CursorRow(), 21);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(IndividualSummaryTest, EmptyIndividualShowsOnlyBlankDates) {
  IndividualRecord individual;
  individual.sex = 'D';  // deleted records are shown like any other
  Show(individual);
  std::vector<std::string> rows = form;
  Put(rows, 3, 59, "D");
  Put(rows, 6, 13, " ___ ____ _____");
  Put(rows, 10, 19, " ___ ____ _____");
  Put(rows, 14, 13, " ___ ____ _____");
  Put(rows, 18, 14, " ___ ____ _____");
  ExpectScreen(rows);
  // The date text starts with a blank in column 19, so the underscores begin one column later;
  // index 19 is column 20.
  EXPECT_EQ(ScreenRowText(10).substr(19, 3), "___");  // from column 20
  EXPECT_EQ(CursorRow(), 21);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(IndividualSummaryTest, ControlBytesInNamesAreShownAsCharacters) {
  IndividualRecord individual;
  individual.surname = kControls;
  individual.burialPlace4 = kControls;
  individual.sex = '\n';
  Show(individual);
  EXPECT_EQ(ScreenRowText(3).substr(9, 6), "a\nb\rc\x1b");
  EXPECT_EQ(ScreenRowText(3).substr(58, 1), "\n");
  // Seven characters from column 44: the six bytes of the name and a blank, so nothing else was
  // written behind them.
  EXPECT_EQ(ScreenRowText(20).substr(43, 7), "a\nb\rc\x1b ");
  // Row 4 is unchanged: a line feed obeyed in the surname would have carried the rest of the name
  // down to it.
  EXPECT_EQ(ScreenRowUtf8(4), form[3]);
  EXPECT_EQ(CursorRow(), 21);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(IndividualSummaryTest, ValuesAreWrittenInTheGivenColours) {
  IndividualRecord individual;
  individual.surname = kSmith;
  individual.birthPlace4 = kUsa;
  // The form is drawn in other colours than those passed below, so the values get theirs only if
  // the function sets them itself.
  SetColours(14, 4);
  DrawSearchForm();
  DatabaseView view(dir.Prefix());
  ShowIndividualSummary(view, 15, 2, individual);
  // The background is the high hex digit and the text colour the low one: 2 and 15 give 0x2F,
  // while the form's 4 and 14 give 0x4E.
  EXPECT_EQ(ScreenAttributeAt(3, 10), 0x2F);
  // This cell holds the blank that starts the date text; it takes the colours too.
  EXPECT_EQ(ScreenAttributeAt(6, 13), 0x2F);
  // Column 46 is the last letter of "USA", which starts in column 44.
  EXPECT_EQ(ScreenAttributeAt(8, 46), 0x2F);
  EXPECT_EQ(ScreenAttributeAt(3, 1), 0x4E);  // the label keeps its colours
}

}  // namespace
