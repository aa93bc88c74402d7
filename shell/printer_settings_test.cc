// SPDX-License-Identifier: MIT
#include "shell/printer_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/config_file.h"
#include "tests/kit/shell_support.h"

namespace {

// Drives the printer menu with scripted keys and checks the settings, the screen and the saved
// file. Most tests go through a helper that adds the closing '0' and makes sure no key is left
// over, so a prompt that takes one key too many or too few shows up. Tests that stop inside a
// prompt leave out the closing key and expect ScriptExhausted instead. The settings live in the
// fixture's state, so values entered in one run of the menu are still there in the next run of the
// same test.
class PrinterSettingsTest : public ::testing::Test {
 protected:
  PrinterSettingsTest() { StartShellFor(state, directory, 10); }

  // Runs the menu with the keys and then "0" to leave it.
  void RunMenuWith(std::initializer_list<KeyCode> keys) {
    platform.console.AddKeys(keys);
    platform.console.AddKeys({'0'});
    PrinterSettingsMenu(state);
    EXPECT_EQ(platform.console.KeysLeft(), 0u);
  }

  // The present value at a row, from the value column.
  std::string ValueAt(int row) { return ScreenText(row, 43); }

  HeadlessPlatform platform;
  TempDirectory directory;
  ShellState state;
};

TEST_F(PrinterSettingsTest, ReadDigitsTakesUpToThreeKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    std::string digits;
    std::string echo;
    int bells;
  };
  // A refused key uses up one of the three turns: '4', 'x', '2' ends without Enter and gives
  // "042". Backspace is refused like any other key and takes nothing back.
  const Case cases[] = {
      {{'1', '2', '3'}, "123", "123", 0},
      {{'7', kKeyEnter}, "007", "7", 0},
      {{'2', '7', kKeyEnter}, "027", "27", 0},
      {{kKeyEnter}, "", "", 0},
      {{'4', 'x', '2'}, "042", "42", 1},
      {{'4', 'x', kKeyF1}, "004", "4", 2},
      {{kKeyBackspace, '0', '0'}, "000", "00", 1},
      {{'x', kKeyEnter}, "", "", 1},
  };
  for (const Case& c : cases) {
    ResetScreenModel();
    platform.console.bells = 0;
    for (KeyCode key : c.keys) platform.console.AddKeys({key});
    MoveCursor(5, 10);
    // The old text must be gone afterwards, even when no digit is typed.
    std::string digits = "old";
    ReadDigits(digits);
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(ScreenText(5, 10), c.echo);
    EXPECT_EQ(platform.console.bells, c.bells);
    EXPECT_EQ(platform.console.KeysLeft(), 0u);
  }
}

TEST_F(PrinterSettingsTest, ShowsTheDefaultsBesideTheMenu) {
  RunMenuWith({});
  EXPECT_EQ(state.settings.outputTarget, OutputPrinter);
  const std::string expected[] = {
      "Present values:", "",
      "Not compressed",  "\\015",
      "\\018",           "  6 lines",
      "  6 lines",       "  0 spaces     Not Used Yet!",
      "  0 spaces",      " 66 lines",
      " 80 spaces",      "Print Notes",
  };
  // The texts start at row 3, so row 8 is compared with `expected[5]`, "  6 lines". Row 4 has no
  // value, hence the empty entry.
  for (int row = 3; row <= 14; ++row) {
    EXPECT_EQ(ValueAt(row), expected[row - 3]) << "row " << row;
  }
  EXPECT_EQ(ScreenText(4, 3, 37), "║ 0.  Proceed to print              ║");
  EXPECT_EQ(ScreenText(15, 3, 37), "║ S.  Save configuration            ║");
  EXPECT_NE(ScreenRowUtf8(3).find(" Output to the printer will be: "),
            std::string::npos);
  EXPECT_EQ(ScreenText(16, 3, 1), "╚");
  EXPECT_EQ(ScreenText(16, 39, 1), "╝");
  EXPECT_EQ(ScreenAttributeAt(20, 1), 0x17);  // cleared blue on entry
}

TEST_F(PrinterSettingsTest, TogglesSwitchAndSwitchBack) {
  // Both letter cases must pick the notes item: 'p' here and 'P' in the second run, which switches
  // the flags back.
  RunMenuWith({'1', 'p'});
  EXPECT_EQ(state.settings.compressed, kTrue);
  EXPECT_EQ(state.settings.printNotes, kFalse);
  EXPECT_EQ(ValueAt(5), "Compressed");
  EXPECT_EQ(ValueAt(14), "Notes not printed");
  RunMenuWith({'1', 'P'});
  EXPECT_EQ(state.settings.compressed, kFalse);
  EXPECT_EQ(state.settings.printNotes, kTrue);
}

TEST_F(PrinterSettingsTest, NumberItemsEnterTheirSetting) {
  struct Case {
    KeyCode item;
    int16_t RunSettings::*field;
    std::string prompt;
    int row;
  };
  const Case cases[] = {
      {'4', &RunSettings::topMargin, "Number of lines for top margin: ", 8},
      {'5', &RunSettings::bottomMargin,
       "Number of lines for bottom margin: ", 9},
      {'6', &RunSettings::leftMargin, "Number of spaces for left margin: ", 10},
      {'7', &RunSettings::rightMargin,
       "Number of spaces for right margin: ", 11},
      {'8', &RunSettings::paperHeight,
       "Number of lines for paper height: ", 12},
      {'9', &RunSettings::paperWidth, "Number of spaces for paper width: ", 13},
  };
  for (const Case& c : cases) {
    // Three digits end the entry without Enter.
    platform.console.AddKeys({c.item, '1', '2', '3'});
    platform.console.AddKeys({kKeyNone});  // keeps the menu from ending yet
    platform.console.AddKeys({'0'});
    PrinterSettingsMenu(state);
    EXPECT_EQ(state.settings.*c.field, 123) << c.prompt;
    EXPECT_EQ(ValueAt(c.row).substr(0, 3), "123") << c.prompt;
    EXPECT_EQ(ScreenRowUtf8(18), "") << "prompt blanked: " << c.prompt;
    // Enter alone keeps the value.
    RunMenuWith({c.item, kKeyEnter});
    EXPECT_EQ(state.settings.*c.field, 123) << c.prompt;
  }
}

TEST_F(PrinterSettingsTest, PromptStandsAtRowEighteenColumnTwentyThree) {
  // '4' picks the top margin and '5' is its first digit. The entry then waits for a second key, so
  // the prompt is still on the screen.
  platform.console.AddKeys({'4', '5'});
  EXPECT_THROW(PrinterSettingsMenu(state), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(18),
            std::string(22, ' ') + "Number of lines for top margin: 5");
}

TEST_F(PrinterSettingsTest, CodeListReplacesTheWholeList) {
  // After '2' opens the list, "27" and "15" are each ended by Enter, and the last Enter, at the
  // third prompt, ends the list with two codes.
  RunMenuWith({'2', '2', '7', kKeyEnter, '1', '5', kKeyEnter, kKeyEnter});
  EXPECT_EQ(state.settings.compressOnCount, 2);
  EXPECT_EQ(state.settings.compressOnCodes[0], 27);
  EXPECT_EQ(state.settings.compressOnCodes[1], 15);
  EXPECT_EQ(state.settings.compressOnCodes[2], 255);  // kept, unused
  EXPECT_EQ(ValueAt(6), "\\027\\015");
  for (int row = 18; row <= 22; ++row) EXPECT_EQ(ScreenRowUtf8(row), "");
}

TEST_F(PrinterSettingsTest, CodeAboveTwoFiftyFiveIsRefusedWithTheBell) {
  // The first '3' picks the item; the next three keys form 300, which is complete without Enter
  // and too large for a code.
  platform.console.AddKeys({'3', '3', '0', '0'});
  EXPECT_THROW(PrinterSettingsMenu(state), ScriptExhausted);
  EXPECT_EQ(platform.console.bells, 1);
  // The digits are blanked and the same prompt is asked again.
  EXPECT_EQ(ScreenRowUtf8(18), std::string(22, ' ') + "First printer code:");
  EXPECT_EQ(Screen().cursorVisible, -1);
  EXPECT_EQ(ScreenRowUtf8(19), "");
  // The menu starts afresh here. '3' opens the list, 255 is taken as the largest code allowed,
  // Enter ends the list and '0' leaves the menu.
  platform.console.AddKeys({'3', '2', '5', '5', kKeyEnter, '0'});
  PrinterSettingsMenu(state);
  EXPECT_EQ(state.settings.compressOffCount, 1);
  EXPECT_EQ(state.settings.compressOffCodes[0], 255);
}

TEST_F(PrinterSettingsTest, EnterAtTheFirstCodeLeavesNoCodes) {
  RunMenuWith({'3', kKeyEnter, 's'});
  EXPECT_EQ(state.settings.compressOffCount, 0);
  EXPECT_EQ(ValueAt(7), "No printer codes");
  const std::string saved = ReadHostFile(directory.File("LINDEN.CFG"));
  // An empty list is saved as a count of 0 and five fields without digits, so the old codes still
  // in the array do not reach the file.
  EXPECT_NE(saved.find("\r\n 0 \r\n\\   \\   \\   \\   \\   \r\n"),
            std::string::npos);
}

TEST_F(PrinterSettingsTest, FiveCodesEndTheListWithoutASixthPrompt) {
  // The fifth code ends the list by itself. At a sixth prompt the closing '0' would be read as a
  // digit and the menu would not end.
  RunMenuWith({'2', '1', kKeyEnter, '2', kKeyEnter, '3', kKeyEnter, '4',
               kKeyEnter, '5', kKeyEnter});
  EXPECT_EQ(state.settings.compressOnCount, 5);
  EXPECT_EQ(ValueAt(6), "\\001\\002\\003\\004\\005");
}

TEST_F(PrinterSettingsTest, EscapeAndSaveWriteTheConfiguration) {
  for (KeyCode key : {kKeyEscape, KeyCode('S')}) {
    // Removing the file makes sure that what is read back was written in this round.
    std::remove(directory.File("LINDEN.CFG").c_str());
    // The key's own code serves as the margin, so each round has a different value to find in the
    // file.
    state.settings.topMargin = key;
    RunMenuWith({key});
    EXPECT_EQ(ReadHostFile(directory.File("LINDEN.CFG")),
              FormatConfigFile(state.settings));
  }
}

}  // namespace
