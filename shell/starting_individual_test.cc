// SPDX-License-Identifier: MIT
#include "shell/starting_individual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/shell_support.h"

namespace {

// The tests run the menu against a database of 250 individuals, with keys scripted in advance.
// When the script runs out at a wait for a key, ScriptExhausted leaves Run and the screen stays as
// it stood at that wait, which is how messages are checked.
class StartingIndividualTest : public ::testing::Test {
 protected:
  StartingIndividualTest() {
    WriteTinyDatabase(directory.path(), 250);
    StartShellFor(state, directory, 250);
    // Worksheets go to a file, so that writing one needs no key.
    state.settings.outputTarget = OutputFile;
    state.settings.outputFileName =
        PadPathField(state.databaseDir + "SHEETS.TXT");
  }

  // The RINs of the worksheets written, in order.
  std::vector<int> WorksheetRins() {
    const std::string text = ReadHostFile(directory.File("SHEETS.TXT"));
    std::vector<int> rins;
    for (size_t at = text.find("RIN: "); at != std::string::npos;
         at = text.find("RIN: ", at + 1)) {
      // The number begins 5 characters after the start of "RIN: ". std::stoi passes over leading
      // blanks and stops at the first character that is no digit, so the 8 characters may hold
      // padding.
      rins.push_back(std::stoi(text.substr(at + 5, 8)));
    }
    return rins;
  }

  ShellStep Run() { return StartingIndividualMenu(state); }

  HeadlessPlatform platform;
  TempDirectory directory;
  ShellState state;
};

TEST_F(StartingIndividualTest, MenuStandsAtRowTenColumnTwenty) {
  platform.console.AddKeys({'4'});
  EXPECT_EQ(Run(), StepOutput);
  EXPECT_NE(ScreenRowUtf8(10).find("╔════Identify Starting Individual═════╗"),
            std::string::npos);
  // The cells count from 0, so [9][19] is row 10, column 20, the upper left corner. The lower
  // right one is at row 16, column 58: five items and two borders high, 35 characters with a blank
  // and a border on each side wide.
  EXPECT_EQ(Screen().cells[9][19].code, 201);
  EXPECT_EQ(Screen().cells[15][57].code, 188);
  EXPECT_NE(ScreenRowUtf8(12).find("║ 2.  Do not know RIN                 ║"),
            std::string::npos);
}

TEST_F(StartingIndividualTest, ReturnToSystemAndEscapeEnd) {
  for (KeyCode key : {KeyCode('0'), kKeyEscape}) {
    platform.console.AddKeys({key});
    // The end of the program reaches the test as an exception, so the same state can run the menu
    // again for the second key.
    EXPECT_THROW(Run(), ProgramEnded);
  }
}

TEST_F(StartingIndividualTest, RinOutsideTheDatabaseIsRefused) {
  // 251 is one above the highest RIN and 0 one below the lowest. An empty answer is refused by the
  // same message and is not asked again.
  for (const std::string typed : {"251", "0", "-3", ""}) {
    // The first character picks the menu item and the rest answers its question, so "1251" is item
    // 1 and then RIN 251.
    platform.console.AddText("1" + typed + "\r");
    EXPECT_THROW(Run(), ScriptExhausted) << typed;
    EXPECT_EQ(ScreenText(18, 15, 45),
              "RINs must be between 1 and 250 .  Hit <Enter>");
    // The high digit is the background and the low one the text: 0x4E is 14 on 4, the alert
    // colours.
    EXPECT_EQ(ScreenAttributeAt(18, 15), 0x4E);
    // The question starts at column 33, which is index 32, and "Which RIN? " takes 11 characters
    // before the typed text.
    EXPECT_EQ(ScreenRowText(17).substr(32, 11 + typed.size()),
              "Which RIN? " + typed);
  }
}

TEST_F(StartingIndividualTest, AnyKeyAfterTheRangeMessageShadesItsRows) {
  platform.console.AddText("1300\r");
  platform.console.AddKeys({kKeyF1});
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(ScreenRowText(17), std::string(80, static_cast<char>(178)));
  EXPECT_EQ(ScreenRowText(18), std::string(80, static_cast<char>(178)));
  EXPECT_EQ(ScreenAttributeAt(18, 15), 0x07);
  EXPECT_FALSE(HostFileExists(directory.File("SHEETS.TXT")));
}

TEST_F(StartingIndividualTest, TextThatIsNoNumberIsAskedAgain) {
  platform.console.AddText("1abc\r");
  EXPECT_THROW(Run(), ScriptExhausted);
  // Unlike a number out of range, a word never reaches the range check: ReadNumber asks again by
  // itself, on the next row and from column 1. The cursor then stands after the 11 characters of
  // the question, at column 12.
  EXPECT_EQ(ScreenText(18, 1, 15), "Redo from start");
  EXPECT_EQ(ScreenText(19, 1, 10), "Which RIN?");
  EXPECT_EQ(CursorColumn(), 12);
}

TEST_F(StartingIndividualTest, ConfirmationQuestionShowsTheRin) {
  platform.console.AddText("1250\r");
  EXPECT_THROW(Run(), ScriptExhausted);
  // Two blanks follow the number, one from FormatNumber and one from the question's own text.
  EXPECT_EQ(ScreenRowUtf8(23), "RIN = 250  Is this the individual? (Y/N)");
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x4E);
  // The question is drawn in the alert colours, but the normal 7 on 1 are back in effect before
  // the key is awaited.
  EXPECT_EQ(Screen().fore, 7);
  EXPECT_EQ(Screen().back, 1);
}

TEST_F(StartingIndividualTest, ConfirmedRinGetsOneWorksheetAndThePause) {
  // Keys that are neither Y nor N are ignored.
  platform.console.AddText("1250\r");
  platform.console.AddKeys({kKeyUp, kKeyF1, 'x', kKeyEnter, 'y'});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(WorksheetRins(), std::vector<int>{250});
  EXPECT_EQ(ScreenText(24, 35), "Hit <Enter>");
  EXPECT_EQ(ScreenAttributeAt(24, 35), 0x4E);
}

TEST_F(StartingIndividualTest, AnyKeyAtThePauseClearsTheScreenBlue) {
  // Item 1, RIN 7 and yes; the Down key then answers the pause.
  platform.console.AddText("17\rY");
  platform.console.AddKeys({kKeyDown});
  EXPECT_EQ(Run(), StepStarting);
  // No key left over shows that the run waited exactly as often as the script expects.
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ScreenRowUtf8(row), "");
  EXPECT_EQ(ScreenAttributeAt(12, 40), 0x17);
}

TEST_F(StartingIndividualTest, NoToTheQuestionWritesNothing) {
  // Item 1, RIN 2 and a small n, which counts as No.
  platform.console.AddText("12\rn");
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
  EXPECT_FALSE(HostFileExists(directory.File("SHEETS.TXT")));
}

TEST_F(StartingIndividualTest, BatchFileGivesOneWorksheetPerRinInOrder) {
  WriteHostFile(directory.File("INPUT.RIN"), "12\r\n15\r\n20\r\n");
  platform.console.AddKeys({'3', kKeyEnter});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(WorksheetRins(), (std::vector<int>{12, 15, 20}));
  EXPECT_EQ(ScreenText(24, 35), "Hit <Enter>");
  // Row 23 stays empty because no RIN was skipped.
  EXPECT_EQ(ScreenText(23, 1), "");
}

TEST_F(StartingIndividualTest, BatchNamedByTheUserRepeatsRins) {
  WriteHostFile(directory.File("LIST.TXT"), "5,5 6");
  // The name is typed in small letters and still finds LIST.TXT. The blank after Enter answers the
  // pause.
  platform.console.AddText("3list.txt\r ");
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(WorksheetRins(), (std::vector<int>{5, 5, 6}));
}

TEST_F(StartingIndividualTest, BatchSaysHowManyRinsWereSkipped) {
  struct Case {
    std::string bytes;
    std::vector<int> written;
    std::string message;
  };
  // 0 and 300 lie on either side of the range and count as two. The empty field in "7,,8" reads as
  // 0 and counts as one skipped RIN.
  const Case cases[] = {
      {"0,5,300\r\n", {5}, " 2 RINs outside 1 to 250 were skipped."},
      {"7,,8", {7, 8}, " 1 RIN outside 1 to 250 was skipped."},
      {"251", {}, " 1 RIN outside 1 to 250 was skipped."},
  };
  for (const Case& c : cases) {
    // Without this the worksheets of the case before could be counted again.
    std::remove(directory.File("SHEETS.TXT").c_str());
    WriteHostFile(directory.File("INPUT.RIN"), c.bytes);
    platform.console.AddKeys({'3', kKeyEnter});
    EXPECT_THROW(Run(), ScriptExhausted);
    EXPECT_EQ(WorksheetRins(), c.written) << c.bytes;
    EXPECT_EQ(ScreenText(23, 1, int(c.message.size())), c.message) << c.bytes;
    EXPECT_EQ(ScreenAttributeAt(23, 2), 0x4E);
    EXPECT_EQ(ScreenText(24, 35, 11), "Hit <Enter>");
  }
}

TEST_F(StartingIndividualTest, MissingBatchFileIsReported) {
  platform.console.AddText("3NONE.RIN\r");
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 15),
            "NONE.RIN doesn't exists.  Hit any key to continue.");
  platform.console.AddText("3NONE.RIN\r");
  // This time a key follows the message, so row 18 is blanked in the normal colours and the menu
  // step is returned.
  platform.console.AddKeys({kKeyF2});
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(ScreenRowText(18), std::string(80, ' '));
  EXPECT_EQ(ScreenAttributeAt(18, 1), 0x17);
}

// A long name is shown by its end, the message inside row 18, and the
// shading of the rows below is back after the echo ran over them.
TEST_F(StartingIndividualTest, LongMissingBatchFileStaysOnItsRow) {
  // The name has 61 characters. Its shown end with the dots takes 24 and the message 42, which
  // after 14 blanks fills the row to column 80 exactly.
  const std::string name = std::string(40, 'D') + "\\LONG-NAMED-BATCH.RIN";
  platform.console.AddText("3" + name + "\r");
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 1),
            std::string(14, ' ') + "...\\LONG-NAMED-BATCH.RIN doesn't exists."
                                   "  Hit any key to continue.");
  EXPECT_EQ(ScreenRowText(19), std::string(80, static_cast<char>(178)));
}

TEST_F(StartingIndividualTest, PatternAsBatchFileIsReportedMissing) {
  // INPUT.RIN is there for the pattern to match, so the report shows that the pattern itself is
  // refused.
  WriteHostFile(directory.File("INPUT.RIN"), "1\r\n");
  platform.console.AddText("3*.RIN\r");
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 15),
            "*.RIN doesn't exists.  Hit any key to continue.");
}

TEST_F(StartingIndividualTest, EmptyBatchFileStillPauses) {
  WriteHostFile(directory.File("INPUT.RIN"), "");
  // The first Enter takes the default name, the second answers the pause that comes even without a
  // worksheet.
  platform.console.AddKeys({'3', kKeyEnter, kKeyEnter});
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
}

TEST_F(StartingIndividualTest, AcceptedSearchMatchGetsOneWorksheet) {
  // F1 at once searches without criteria: RIN 1 is the first match.
  platform.console.AddKeys({'2', kKeyF1, 'Y'});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(WorksheetRins(), std::vector<int>{1});
  EXPECT_EQ(ScreenText(24, 35, 11), "Hit <Enter>");
}

TEST_F(StartingIndividualTest, GivingUpTheSearchReturnsWithoutAWord) {
  // The search ends with F2 and a yes, and returns with neither a message nor a pause.
  platform.console.AddKeys({'2', kKeyF2, 'y'});
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
  EXPECT_FALSE(ScreenShows("No match found."));
  EXPECT_FALSE(HostFileExists(directory.File("SHEETS.TXT")));
}

TEST_F(StartingIndividualTest, SearchWithoutAMatchSaysSo) {
  // Every individual of the tiny database is a man.
  platform.console.AddKeys({'2', kKeyTab, kKeyTab, 'F', kKeyF1});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(ScreenText(23, 1), "No match found.  Hit <Enter>");
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x4E);
  platform.console.AddKeys({'2', kKeyTab, kKeyTab, 'F', kKeyF1, kKeyF3});
  EXPECT_EQ(Run(), StepStarting);
  EXPECT_EQ(ScreenText(23, 1, 29), "");
  // Column 29 is one past the message's last character and has the normal colours too, since 29
  // blanks were written.
  EXPECT_EQ(ScreenAttributeAt(23, 29), 0x17);
  EXPECT_FALSE(HostFileExists(directory.File("SHEETS.TXT")));
}

}  // namespace
