// SPDX-License-Identifier: MIT
#include "shell/dialog_row.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/title_screen.h"
#include "tests/kit/shell_support.h"

namespace {

constexpr char kDatabaseFile[] =
    " is a file of the database.  Hit any key to continue.";
constexpr char kPathTooLong[] =
    " makes a path longer than 60 characters.  Hit any key to continue.";
constexpr char kExists[] = " already exists.  Overwrite it? (Y/N) ";

class DialogRowTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
};

// However long the answer, the message stands whole on row 18 and the
// rows below keep what they showed.
TEST_F(DialogRowTest, TheMessageStaysOnItsRow) {
  const std::string path = "/home/ann/genealogy/exports/2026/NOTES2.DAT";
  const struct {
    std::string answer;
    const char* text;
    std::string row;  // row 18 from column 1, trailing blanks removed
  } cases[] = {
      {"PRINT.DAT", kExists,
       std::string(14, ' ') + "PRINT.DAT already exists.  Overwrite it? (Y/N)"},
      // Up to column 80 exactly.
      {"ABCDEFGHIJKLM", kDatabaseFile,
       std::string(14, ' ') + "ABCDEFGHIJKLM" + kDatabaseFile},
      // One more: the message moves left rather than cut the answer.
      {"ABCDEFGHIJKLMN", kDatabaseFile,
       std::string(13, ' ') + "ABCDEFGHIJKLMN" + kDatabaseFile},
      {path, kDatabaseFile,
       std::string(11, ' ') + "...26/NOTES2.DAT" + kDatabaseFile},
      {path, kExists,
       std::string(14, ' ') + "...y/exports/2026/NOTES2.DAT already exists.  "
                              "Overwrite it? (Y/N)"},
      {std::string(70, 'a'), kPathTooLong,
       "..." + std::string(11, 'a') + kPathTooLong},
  };
  for (const auto& c : cases) {
    ShowTitleScreen();
    const std::string below = ScreenRowText(19) + ScreenRowText(20);
    BlankDialogRow();
    WriteAboutAnswer(c.answer, c.text);
    EXPECT_EQ(ScreenText(18, 1), c.row) << c.answer;
    EXPECT_EQ(ScreenRowText(19) + ScreenRowText(20), below) << c.answer;
  }
}

// The echo of a long answer runs on over the rows below while it is typed;
// once it is read they show what they did before.
TEST_F(DialogRowTest, TheRowsBelowComeBackAfterALongAnswer) {
  ShowTitleScreen();
  std::string before;
  for (int row = 19; row <= 25; ++row) before += ScreenRowText(row);
  const std::string answer(200, 'x');
  console.AddText(answer + "\r");
  EXPECT_EQ(ReadDialogAnswer("Location and name of file: "), answer);
  std::string after;
  for (int row = 19; row <= 25; ++row) after += ScreenRowText(row);
  EXPECT_EQ(after, before);
  EXPECT_EQ(ScreenRowText(18), std::string(80, ' '));
}

}  // namespace
