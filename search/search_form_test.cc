// SPDX-License-Identifier: MIT
#include "search/search_form.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/scripted_console.h"
#include "ui/console.h"

namespace {

// Draws the form on a scripted console and reads back its text, attributes and cursor. Each test
// gets a new fixture and so a new console, and anything that should be on the screen beforehand is
// written by the test itself.
class SearchFormTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
};

TEST_F(SearchFormTest, DrawsTheWholeFormAndLeavesTheCursorOnRow22) {
  const std::string doubleRule(79, '=');
  const std::string singleRule(79, '-');
  const std::string place12 = "Place1:                            Place2:";
  const std::string place34 = "Place3:                            Place4:";
  // The form is spelled out again here so that an accidental change to its rows fails. Its 21 rows
  // are followed by four empty ones, which check that nothing is written below it.
  const std::string expected[25] = {
      std::string(30, ' ') + "Individual Search",
      doubleRule,
      "Surname:                   Given1:                   Sex:",
      "Given2:                    Given3:                   Title:",
      singleRule,
      "Birth date:",
      place12,
      place34,
      singleRule,
      "Christening date:",
      place12,
      place34,
      singleRule,
      "Death date:",
      place12,
      place34,
      singleRule,
      "Burial date:",
      place12,
      place34,
      doubleRule,
      "",
      "",
      "",
      "",
  };
  DrawSearchForm();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ScreenRowUtf8(row), expected[row - 1]) << "row " << row;
  }
  EXPECT_EQ(CursorRow(), 22);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(SearchFormTest, LabelsEndWhereTheValuesBeginTwoColumnsLater) {
  DrawSearchForm();
  // The heading spans columns 31-47; "Sex:" ends in column 57, "Title:" in
  // column 59, the second place label in column 42.
  EXPECT_EQ(ScreenRowText(1).substr(30, 17), "Individual Search");
  // Offsets count from 0, so offset 53 with length 4 covers columns 54 to 57.
  EXPECT_EQ(ScreenRowText(3).substr(53, 4), "Sex:");
  EXPECT_EQ(ScreenRowText(4).substr(53, 6), "Title:");
  EXPECT_EQ(ScreenRowText(19).substr(35, 7), "Place2:");
  EXPECT_EQ(ScreenRowText(18).substr(0, 12), "Burial date:");
}

TEST_F(SearchFormTest, ClearsEarlierTextInTheColoursInEffect) {
  // One text lies where the surname value goes and one below the form, in a row that only the
  // clearing can empty.
  MoveCursor(3, 10);
  WriteText("SMITH");
  MoveCursor(23, 1);
  WriteText("RIN = 5  Is this the match? (Y/N)");
  SetColours(7, 1);
  DrawSearchForm();
  EXPECT_EQ(ScreenRowUtf8(3),
            "Surname:                   Given1:                   Sex:");
  EXPECT_EQ(ScreenRowUtf8(23), "");
  // Background 1 and foreground 7 give 0x17. Row 23 and the bottom right corner get it from the
  // clearing, the heading from the writing.
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x17);
  EXPECT_EQ(ScreenAttributeAt(1, 31), 0x17);
  EXPECT_EQ(ScreenAttributeAt(25, 80), 0x17);
}

}  // namespace
