// SPDX-License-Identifier: MIT
#include "ui/text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/kit/scripted_console.h"
#include "ui/console.h"

namespace {

// Runs ShowTextWindow against a scripted console and reads the outcome back from the screen model:
// text, colour attributes, cursor and `window.result`. Keys are queued with AddKeys before the
// call, because the menu reads them while it runs. The end of the program arrives as a
// ProgramEnded exception, which lets a test look at what was left on the screen. The fixture
// starts from a double-edged menu at the top left corner, and tests change the fields they need.
// Loops that compare whole screens reset the model between cases.
class TextWindowTest : public ::testing::Test {
 protected:
  TextWindowTest() {
    window.mode = ModeMenu;
    window.edgeType = EdgeDouble;
    // Frame, text and highlight get different colours, so one attribute tells which part of the
    // window painted a cell.
    window.frameFore = 14;
    window.frameBack = 7;
    window.textFore = 0;
    window.textBack = 7;
    window.selectFore = 15;
    window.selectBack = 0;
    window.titleFore = 14;
    window.titleBack = 7;
    window.footerFore = 14;
    window.footerBack = 7;
    window.result = 1;
  }

  // Shows the window and returns the message the program ended with, or
  // "" when it did not end.
  std::string ShowExpectingEnd(const std::vector<std::string>& items) {
    // The argument checks fail before anything is drawn, so the message is expected on this row,
    // where the cursor was put.
    MoveCursor(5, 1);
    try {
      ShowTextWindow(window, items, "", "");
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
      return ScreenRowUtf8(5);
    }
    return "";
  }

  // Packs the background above the four foreground bits: 14 on 7 gives 7 * 16 + 14 = 126.
  int Attribute(int fore, int back) { return back * 16 + fore; }

  // `count` cells of a row from `column`, as UTF-8, blanks kept.
  std::string Cells(int row, int column, int count) {
    // The slice is taken before the conversion, while one cell is one byte; a frame character
    // takes three bytes in UTF-8. The column is 1-based, substr counts from 0.
    return Cp437ToUtf8(ScreenRowText(row).substr(column - 1, count));
  }

  // Needed for frame characters, which are several bytes long in UTF-8 and so cannot use the
  // count-and-char constructor of std::string.
  static std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  }

  ScriptedConsole console;
  TextWindow window;
};

// The box runs from row 11 to 11 + 5 + 1 = 17 and from column 20 to 20 + 35 + 3 = 58. The title
// starts at (79 - 36) / 2 = 21 and leaves one border cell on its right; the footer starts at (79 -
// 23) / 2 = 28, with seven border cells on either side.
TEST_F(TextWindowTest, CoversItsRowsAndColumnsWithTitleAndFooterCentred) {
  window.top = 11;
  window.left = 20;
  window.mode = ModeDraw;
  const std::vector<std::string> items(5, std::string(35, 'x'));
  const std::string title(36, 'T');
  const std::string footer(23, 'F');
  ShowTextWindow(window, items, title, footer);
  EXPECT_EQ(ScreenRowUtf8(10), "");
  EXPECT_EQ(ScreenRowUtf8(11), std::string(19, ' ') + "╔" + title + "═╗");
  for (int row = 12; row <= 16; ++row) {
    EXPECT_EQ(ScreenRowUtf8(row),
              std::string(19, ' ') + "║ " + std::string(35, 'x') + " ║");
  }
  EXPECT_EQ(ScreenRowUtf8(17), std::string(19, ' ') + "╚" + Repeat("═", 7) +
                                   footer + Repeat("═", 7) + "╝");
  EXPECT_EQ(ScreenRowUtf8(18), "");
  // Columns 19 and 59 lie just outside the window and must keep the screen's own colours. The
  // blanks at 21 and 57 belong to the text, not to the frame.
  EXPECT_EQ(ScreenAttributeAt(12, 19), Attribute(7, 0));
  EXPECT_EQ(ScreenAttributeAt(12, 20), Attribute(14, 7));
  EXPECT_EQ(ScreenAttributeAt(12, 21), Attribute(0, 7));
  EXPECT_EQ(ScreenAttributeAt(12, 57), Attribute(0, 7));
  EXPECT_EQ(ScreenAttributeAt(12, 58), Attribute(14, 7));
  EXPECT_EQ(ScreenAttributeAt(12, 59), Attribute(7, 0));
  EXPECT_EQ(ScreenAttributeAt(11, 20), Attribute(14, 7));
  EXPECT_EQ(window.result, 0);
}

// Both limits are met exactly: 1 + 23 + 1 = 25 rows and 1 + 76 + 3 = 80 columns.
TEST_F(TextWindowTest, WindowFillingTheScreenExactlyIsDrawn) {
  window.mode = ModeDraw;
  window.edgeType = EdgeSingle;
  const std::vector<std::string> items(23, std::string(76, 'i'));
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(ScreenRowUtf8(1), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(ScreenRowUtf8(2), "│ " + std::string(76, 'i') + " │");
  EXPECT_EQ(ScreenRowUtf8(24), "│ " + std::string(76, 'i') + " │");
  EXPECT_EQ(ScreenRowUtf8(25), "└" + Repeat("─", 78) + "┘");
}

TEST_F(TextWindowTest, BadArgumentsEndTheProgramBeforeDrawing) {
  struct Case {
    int top, left, edge, itemCount, width;
    std::string message;
  };
  const std::string offScreen = "Error: Windows - part of window is off screen";
  const std::string edge = "Error: Windows - Edge line type incorrect";
  // The position cases miss a limit by one: top 2 with 23 items would end at row 26, left 2 with
  // width 76 at column 81, and 0 lies before the first row or column.
  const Case cases[] = {
      {1, 1, 2, 24, 76, offScreen},  // one row too many
      {1, 1, 2, 23, 77, offScreen},  // one column too many
      {2, 1, 2, 23, 76, offScreen},
      {1, 2, 2, 23, 76, offScreen},
      {0, 1, 2, 1, 5, offScreen},
      {1, 0, 2, 1, 5, offScreen},
      {3, 3, 3, 1, 5, edge},
      {3, 3, -1, 1, 5, edge},
      {3, 3, 0, 0, 5, "Error: Windows - text array dimensioned incorrectly"},
  };
  for (const Case& c : cases) {
    // Removes the message of the previous case, which would otherwise still stand on row 5.
    ResetScreenModel();
    window.top = static_cast<int16_t>(c.top);
    window.left = static_cast<int16_t>(c.left);
    window.edgeType = static_cast<int16_t>(c.edge);
    const std::vector<std::string> items(c.itemCount,
                                         std::string(c.width, 'i'));
    EXPECT_EQ(ShowExpectingEnd(items), c.message) << c.top << "," << c.left;
    // Blank rows everywhere else show that no part of the window was drawn before the check
    // failed.
    for (int row = 1; row <= 25; ++row) {
      if (row != 5) {
        EXPECT_EQ(ScreenRowUtf8(row), "") << "row " << row;
      }
    }
    // The message is written as a whole line, which leaves the cursor at the start of the next
    // row.
    EXPECT_EQ(CursorRow(), 6);
    EXPECT_EQ(CursorColumn(), 1);
  }
}

// A one-letter item gives the smallest box with text, three rows by five columns, so the expected
// strings show the whole window.
TEST_F(TextWindowTest, EdgeTypesPickTheirFrameCharacters) {
  struct Case {
    int16_t edge;
    std::string top, middle, bottom;
  };
  const Case cases[] = {
      {EdgeBlank, "     ", "  a  ", "     "},
      {EdgeSingle, "┌───┐", "│ a │", "└───┘"},
      {EdgeDouble, "╔═══╗", "║ a ║", "╚═══╝"},
  };
  window.mode = ModeDraw;
  for (const Case& c : cases) {
    ResetScreenModel();
    window.edgeType = c.edge;
    ShowTextWindow(window, std::vector<std::string>{"a"}, "", "");
    // Cells keeps trailing blanks, without which the blank edge could not be compared.
    EXPECT_EQ(Cells(1, 1, 5), c.top);
    EXPECT_EQ(Cells(2, 1, 5), c.middle);
    EXPECT_EQ(Cells(3, 1, 5), c.bottom);
  }
}

// With width 0 only the two borders and two blanks remain, so the box ends at column 1 + 0 + 3 =
// 4. Drawing and the key wait accept such items; a menu fails because an empty text offers no hot
// key.
TEST_F(TextWindowTest, AllEmptyItemsDrawFourColumnsButCannotBeAMenu) {
  const std::vector<std::string> items(3, "");
  window.mode = ModeDraw;
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(ScreenRowUtf8(1), "╔══╗");
  EXPECT_EQ(ScreenRowUtf8(2), "║  ║");
  EXPECT_EQ(ScreenRowUtf8(5), "╚══╝");
  window.mode = ModeAnyKey;
  console.AddKeys({'q'});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 'q');
  window.mode = ModeMenu;
  // Moves the menu to rows 10 to 14, clear of the window already drawn on rows 1 to 5.
  window.top = 10;
  // The message is expected on row 14 and not here, which shows that the cursor is not put back
  // when the hot key check fails.
  MoveCursor(20, 1);
  try {
    ShowTextWindow(window, items, "", "");
    FAIL() << "the menu should have ended the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  // Drawn before the check; the message follows where drawing stopped.
  EXPECT_EQ(ScreenRowUtf8(11), "║  ║");
  EXPECT_EQ(ScreenRowUtf8(14), "╚══╝Error: Windows - No unique character");
  EXPECT_EQ(CursorRow(), 15);
}

// In the first menu "AB" takes A and "BA" takes B, so "AB " is left with its trailing blank and
// the space bar chooses it. "Avocado" finds A taken and gets V. Lower-case keys must work too, and
// leading blanks are passed over.
TEST_F(TextWindowTest, HotKeysTakeTheFirstCharacterNotYetTaken) {
  struct Case {
    std::vector<std::string> items;
    KeyCode key;
    int chosen;
  };
  const Case cases[] = {
      {{"AB", "BA", "AB "}, 'A', 1},
      {{"AB", "BA", "AB "}, 'B', 2},
      {{"AB", "BA", "AB "}, ' ', 3},
      {{"Apple", "Avocado", "Pear"}, 'V', 2},
      {{"Apple", "Avocado", "Pear"}, 'p', 3},
      {{"Apple", "Avocado", "Pear"}, 'a', 1},
      {{"  x.  Leading blanks", "y.  Other"}, 'X', 1},
      {{"0.  Proceed", "1.  Toggle", "P.  Print"}, 'p', 3},
  };
  for (const Case& c : cases) {
    console.AddKeys({c.key});
    window.result = 1;
    ShowTextWindow(window, c.items, "", "");
    EXPECT_EQ(window.result, c.chosen) << c.items[0] << " key " << c.key;
  }
}

// The three menus fail for different reasons: both letters are taken by earlier items, the letters
// are equal once in capitals, or the text is blank throughout.
TEST_F(TextWindowTest, ItemWithoutAFreeCharacterEndsTheProgram) {
  const std::vector<std::vector<std::string>> menus = {
      {"AB", "BA", "AB"},
      {"a", "A"},
      {"x", "   "},
  };
  for (const auto& items : menus) {
    ResetScreenModel();
    window.top = 1;
    window.left = 1;
    EXPECT_THROW(ShowTextWindow(window, items, "", ""), ProgramEnded);
    // The window starts on row 1, so its bottom border is on row 1 + n + 1.
    const int bottom = 2 + static_cast<int>(items.size());
    const std::string row = ScreenRowUtf8(bottom);
    // Skips the frame by the byte length of the corner, as the row is UTF-8, and compares what was
    // written after it.
    EXPECT_EQ(row.substr(row.find("╝") + std::string("╝").size()),
              "Error: Windows - No unique character")
        << items[0];
  }
}

TEST_F(TextWindowTest, KeysThatChooseNothingNeverEndTheMenu) {
  // Up on item 1, Down on item 3, function keys, code 255, an unknown
  // character: the menu goes on until Enter.
  const std::vector<std::string> items = {"1.  One", "2.  Two", "3.  Three"};
  // Up leaves item 1 highlighted and the next five keys change nothing. The four Downs go to 2,
  // then 3, and stay there, so Enter returns 3.
  console.AddKeys({kKeyUp, kKeyF1, kKeyF2, 255, '9', kKeyLeft, kKeyDown,
                   kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 3);
  // An empty queue proves that the menu read on to Enter and did not stop at an earlier key.
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(TextWindowTest, EscapeCancelsWithMinusOne) {
  const std::vector<std::string> items = {"1.  One", "2.  Two"};
  // Down comes first so that -1 is seen to replace a highlighted item other than the first.
  console.AddKeys({kKeyDown, kKeyEscape});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, -1);
}

TEST_F(TextWindowTest, EntryResultPicksTheFirstHighlightedItem) {
  struct Case {
    int16_t entry;
    int start;
  };
  // Enter alone returns the starting item. With five items the entry values 1 to 4 are kept, while
  // 5, 0, -1 and 9 fall back to 1.
  const Case cases[] = {{1, 1}, {3, 3},  {4, 4}, {5, 1},
                        {0, 1}, {-1, 1}, {9, 1}};
  const std::vector<std::string> items = {"a", "b", "c", "d", "e"};
  for (const Case& c : cases) {
    window.result = c.entry;
    console.AddKeys({kKeyEnter});
    ShowTextWindow(window, items, "", "");
    EXPECT_EQ(window.result, c.start) << "entry " << c.entry;
  }
}

// The longest item has 10 characters, so with left 3 the text fills columns 5 to 14. Shorter items
// are padded to that width, which is why the whole range is checked on each row.
TEST_F(TextWindowTest, HighlightCoversOnlyTheItemTextAndFollowsTheArrows) {
  window.top = 3;
  window.left = 3;
  const std::vector<std::string> items = {"1.  One", "2.  Second", "3.  X"};
  const int plain = Attribute(0, 7);
  const int lit = Attribute(15, 0);
  console.AddKeys({kKeyDown, kKeyEnter});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 2);
  // Item rows 4-6, text in columns 5-14, blanks at 4 and 15.
  for (int column = 5; column <= 14; ++column) {
    EXPECT_EQ(ScreenAttributeAt(4, column), plain) << column;
    EXPECT_EQ(ScreenAttributeAt(5, column), lit) << column;
    EXPECT_EQ(ScreenAttributeAt(6, column), plain) << column;
  }
  // The blanks beside the text keep the text colours even on the highlighted row.
  EXPECT_EQ(ScreenAttributeAt(5, 4), plain);
  EXPECT_EQ(ScreenAttributeAt(5, 15), plain);
  EXPECT_EQ(Cells(5, 5, 10), "2.  Second");
}

TEST_F(TextWindowTest, HotKeyMovesTheHighlightBeforeTheMenuEnds) {
  const std::vector<std::string> items = {"1.  One", "2.  Two", "3.  Three"};
  console.AddKeys({'3'});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 3);
  // Item 3 is on row 1 + 3 and its text starts at column 1 + 2; item 1, on row 2, must be back in
  // plain colours.
  EXPECT_EQ(ScreenAttributeAt(4, 3), Attribute(15, 0));
  EXPECT_EQ(ScreenAttributeAt(2, 3), Attribute(0, 7));
}

// The highlight does not move here, yet the key must still end the menu.
TEST_F(TextWindowTest, HotKeyOfTheHighlightedItemChoosesIt) {
  const std::vector<std::string> items = {"1.  One", "2.  Two", "3.  Three"};
  window.result = 2;
  console.AddKeys({'2'});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 2);
}

// The range of accepted entry values, 1 to n - 1, is empty for one item, so the start falls back
// to 1, and neither arrow can leave it.
TEST_F(TextWindowTest, SingleItemMenuHighlightsIt) {
  const std::vector<std::string> items = {"only"};
  console.AddKeys({kKeyDown, kKeyUp, kKeyEnter});
  ShowTextWindow(window, items, "", "");
  EXPECT_EQ(window.result, 1);
  EXPECT_EQ(ScreenAttributeAt(2, 3), Attribute(15, 0));
}

TEST_F(TextWindowTest, AnyKeyModeReturnsTheKeyCode) {
  window.mode = ModeAnyKey;
  console.AddKeys({kKeyUp});
  ShowTextWindow(window, std::vector<std::string>{"Press a key"}, "", "");
  // A code beyond the character range must come back whole, not cut to a byte.
  EXPECT_EQ(window.result, 18432);
}

TEST_F(TextWindowTest, UnknownModeOnlyDraws) {
  window.mode = 7;
  // A value other than 0 on entry shows that the draw-only path really writes the result.
  window.result = 4;
  ShowTextWindow(window, std::vector<std::string>{"x"}, "", "");
  EXPECT_EQ(window.result, 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(TextWindowTest, CursorGoesBackHiddenAndWindowColoursStay) {
  // The cursor is made visible first, so that finding it hidden afterwards is the work of the
  // call.
  MoveCursor(20, 7, true);
  window.mode = ModeDraw;
  ShowTextWindow(window, std::vector<std::string>{"x"}, "", "Foot");
  EXPECT_EQ(CursorRow(), 20);
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(Screen().cursorVisible, 0);
  // The footer is the last thing drawn, and its colours stay in effect because the call puts back
  // only the cursor.
  EXPECT_EQ(Screen().fore, window.footerFore);
  EXPECT_EQ(Screen().back, window.footerBack);
}

}  // namespace
