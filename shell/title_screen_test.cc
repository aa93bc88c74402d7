// SPDX-License-Identifier: MIT
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/shell_support.h"

namespace {

// These tests need only a scripted console, with no database or files.
class TitleScreenTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
};

TEST_F(TitleScreenTest, ShadesRowsOneToTwentyFourAndLeavesRowTwentyFive) {
  // The screen starts in other colours, so the shading and the 7 on 0 checked below can come only
  // from ShowTitleScreen.
  SetColours(14, 4);
  ClearScreen();
  ShowTitleScreen();
  const std::string shade(80, static_cast<char>(178));
  for (int row = 1; row <= 24; ++row) {
    if (row == 6 || row == 7 || row == 8 || (row >= 20 && row <= 22)) continue;
    EXPECT_EQ(ScreenRowText(row), shade) << row;
  }
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
  EXPECT_EQ(ScreenAttributeAt(25, 80), 0x07);
  // The 12 characters read end in a blank, which ScreenText drops, so 11 are expected.
  EXPECT_EQ(ScreenText(6, 28, 12), " * Linden *");
  EXPECT_EQ(ScreenText(7, 31, 17), " *     for     *");
  EXPECT_EQ(ScreenText(8, 25, 30), " Personal Ancestral File (tm)");
  EXPECT_EQ(ScreenAttributeAt(6, 29), 0x0E);
  // The cell just left of the name is still shaded, which fixes the start of the text at column
  // 28.
  EXPECT_EQ(ScreenText(6, 27, 1), "▓");
  EXPECT_NE(ScreenText(20, 12).find("Personal Ancestral File and PAF"),
            std::string::npos);
  EXPECT_NE(ScreenText(21, 21, 1), "▓");
  EXPECT_NE(ScreenText(22, 16, 1), "▓");
  EXPECT_EQ(Screen().fore, 7);
  EXPECT_EQ(Screen().back, 0);
}

TEST_F(TitleScreenTest, WaitKeyReturnsTheCodeAndWritesNothing) {
  console.AddKeys({kKeyF1, 'a'});
  EXPECT_EQ(WaitKey(), kKeyF1);
  EXPECT_EQ(WaitKey(), 'a');
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ScreenRowUtf8(row), "");
}

TEST_F(TitleScreenTest, EndProgramClearsInTheColoursInEffect) {
  ShowTitleScreen();
  // The title screen leaves 7 on 0, so the 0x17 found below shows that EndProgram clears in the
  // colours set here.
  SetColours(7, 1);
  try {
    EndProgram();
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(ScreenRowUtf8(6), "");
  EXPECT_EQ(ScreenAttributeAt(6, 1), 0x17);
}

}  // namespace
