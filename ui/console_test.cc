// SPDX-License-Identifier: MIT
#include "ui/console.h"

#include <gtest/gtest.h>

#include "tests/kit/scripted_console.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
};

TEST_F(ConsoleTest, WritingColumnEightyMovesToNextRowAndAbsorbsLineEnd) {
  MoveCursor(3, 1);
  WriteText(std::string(80, 'x'));
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
  WriteLineEnd();
  EXPECT_EQ(CursorRow(), 4);
  WriteLineEnd();
  EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ConsoleTest, LastCellOfBottomRowDoesNotScrollUntilMoreIsWritten) {
  MoveCursor(1, 1);
  WriteText("top");
  MoveCursor(25, 1);
  WriteText(std::string(80, 'b'));
  EXPECT_EQ(ScreenRowUtf8(1), "top");
  EXPECT_EQ(ScreenRowUtf8(25), std::string(80, 'b'));
  WriteText("c");
  EXPECT_EQ(ScreenRowUtf8(24), std::string(80, 'b'));
  EXPECT_EQ(ScreenRowUtf8(25), "c");
}

TEST_F(ConsoleTest, LineEndOnBottomRowScrollsInCurrentColours) {
  SetColours(7, 1);
  ClearScreen();
  WriteText("first");
  MoveCursor(25, 1);
  WriteText("last");
  SetColours(14, 4);
  WriteLineEnd();
  EXPECT_EQ(ScreenRowUtf8(24), "last");
  EXPECT_EQ(ScreenRowUtf8(25), "");
  EXPECT_EQ(ScreenAttributeAt(25, 1), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(24, 10), 0x17);
}

TEST_F(ConsoleTest, ControlBytesAreCharactersNotLineEnds) {
  MoveCursor(1, 1);
  WriteText(std::string("a\nb\x1b", 4));
  EXPECT_EQ(ScreenRowUtf8(1), "a◙b←");
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ConsoleTest, NumbersHaveTheirBlanks) {
  EXPECT_EQ(FormatNumber(25), " 25 ");
  EXPECT_EQ(FormatNumber(-5), "-5 ");
  EXPECT_EQ(FormatNumber(0), " 0 ");
  EXPECT_EQ(FormatNumberField(6, 3), "  6");
  EXPECT_EQ(FormatNumberField(123, 3), "123");
  EXPECT_EQ(FormatNumberField(1234, 3), "%1234");
}

TEST_F(ConsoleTest, TabWritesBlanksUpToTheColumnOfTheCurrentRow) {
  struct Case {
    int startColumn;
    int written;  // characters written before the tab
    int column;
    int row;      // where the cursor then stands
    int endColumn;
  };
  const Case cases[] = {
      {1, 3, 10, 4, 10},   // blanks after the text
      {1, 80, 10, 5, 10},  // the row just wrapped: tab on the new row
      {1, 20, 10, 5, 10},  // already past it: on the next row
      {1, 0, 80, 4, 80},   // up to the last column without wrapping
      {1, 0, 99, 4, 80},   // beyond the row: its last column
  };
  for (const Case& c : cases) {
    SetColours(7, 0);
    ClearScreen();
    MoveCursor(4, c.startColumn);
    WriteText(std::string(c.written, 'x'));
    SetColours(7, 1);
    TabToColumn(c.column);
    EXPECT_EQ(CursorRow(), c.row) << c.written << " then " << c.column;
    EXPECT_EQ(CursorColumn(), c.endColumn) << c.written << " then " << c.column;
    if (c.endColumn > 1) {
      EXPECT_EQ(ScreenAttributeAt(c.row, c.endColumn - 1), 0x17)
          << c.written << " then " << c.column;
    }
  }
}

TEST_F(ConsoleTest, ReadNumberRefusesTextWithRedoFromStart) {
  MoveCursor(17, 33);
  console.AddText("12x\r 42 \r");
  EXPECT_EQ(ReadNumber("Which RIN"), 42);
  EXPECT_EQ(ScreenRowUtf8(17), std::string(32, ' ') + "Which RIN? 12x");
  EXPECT_EQ(ScreenRowUtf8(18), "Redo from start");
  EXPECT_EQ(ScreenRowUtf8(19), "Which RIN?  42");
  EXPECT_EQ(CursorRow(), 20);
}

TEST_F(ConsoleTest, ReadLineEditsWithBackspaceAndEscape) {
  MoveCursor(5, 1);
  console.AddText("abc");
  console.AddKeys({kKeyBackspace, 'd', kKeyEscape, 'x', 'y', kKeyEnter});
  EXPECT_EQ(ReadLine("> "), "xy");
  EXPECT_EQ(ScreenRowUtf8(5), "> xy");
}

TEST_F(ConsoleTest, EmptyNumberIsZeroAndOverflowIsRefused) {
  console.AddText("99999999999\r\r");
  EXPECT_EQ(ReadNumber("N"), 0);
}

TEST_F(ConsoleTest, WaitingForMissingKeyFailsWithScreen) {
  MoveCursor(2, 1);
  WriteText("prompt here");
  try {
    ReadKey();
    FAIL() << "expected ScriptExhausted";
  } catch (const ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("prompt here"), std::string::npos);
  }
}

}  // namespace
