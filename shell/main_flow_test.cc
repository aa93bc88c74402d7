// SPDX-License-Identifier: MIT
#include "shell/main_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/config_file.h"
#include "tests/kit/shell_support.h"

namespace {

// Runs the whole program from a command-line argument and a key script, then tells by the titles
// on the screen which menu it reached. A run stops with ScriptExhausted when it needs a key the
// script lacks, or with ProgramEnded when it leaves by itself. Each run starts with a fresh
// ShellState, so settings carry over between directories only within one run.
const std::string kLocationTitle = " Where is the PAF database located? ";
const std::string kOutputTitle = " What is the location of the output?";
const std::string kStartingTitle = "Identify Starting Individual";

class MainFlowTest : public ::testing::Test {
 protected:
  MainFlowTest() { WriteTinyDatabase(directory.path(), 30); }

  // Runs the program until it waits for a key the script does not hold.
  void RunUntilWaiting(const std::string& argument) {
    EXPECT_THROW(RunMainFlow(argument), ScriptExhausted);
  }

  // Gives the argument the upper-case form that RunMainFlow expects of its caller.
  static std::string UpperCase(std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    }
    return text;
  }

  ScriptedConsole& console() { return platform.console; }

  HeadlessPlatform platform;
  TempDirectory directory;
};

TEST_F(MainFlowTest, ArgumentGoesStraightToTheOutputMenu) {
  RunUntilWaiting(UpperCase(directory.path()));
  EXPECT_EQ(ScreenRowOf(kOutputTitle), 11);
  EXPECT_FALSE(ScreenShows(kLocationTitle));
  EXPECT_TRUE(ScreenShows("* Linden *"));
}

TEST_F(MainFlowTest, ArgumentNamingNoDirectoryLeadsToTheLocationMenu) {
  const std::string missing = directory.path() + "\\NOWHERE";
  RunUntilWaiting(missing);
  EXPECT_EQ(ScreenRowUtf8(1),
            "The directory you have selected does not exist.");
  // This is a new run from the start, not a continuation; the key now dismisses the message and
  // the location menu follows.
  console().AddKeys({'k'});
  RunUntilWaiting(missing);
  EXPECT_EQ(ScreenRowOf(kLocationTitle), 11);
}

TEST_F(MainFlowTest, WithoutArgumentTheLocationMenuComesFirst) {
  RunUntilWaiting("");
  EXPECT_EQ(ScreenRowOf(kLocationTitle), 11);
  console().AddKeys({'0'});
  EXPECT_THROW(RunMainFlow(""), ProgramEnded);
}

TEST_F(MainFlowTest, FailedValidationAsksForTheLocationAgain) {
  console().AddKeys({'4'});
  console().AddText(directory.path() + "\\NOWHERE\r");
  // The blank dismisses the refusal, and 4 then asks for a typed location a second time.
  console().AddKeys({' ', '4'});
  console().AddText(directory.path() + "\r");
  RunUntilWaiting("");
  EXPECT_EQ(ScreenRowOf(kOutputTitle), 11);
}

TEST_F(MainFlowTest, EscapeInTheOutputMenuReturnsToTheLocationMenu) {
  console().AddKeys({kKeyEscape});
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenRowOf(kLocationTitle), 11);
  EXPECT_FALSE(ScreenShows(kOutputTitle));
}

TEST_F(MainFlowTest, EscapeInTheStartingMenuEndsTheProgram) {
  // 1 sends the output to the screen and opens the starting menu, where Escape ends the program
  // instead of going back.
  console().AddKeys({'1', kKeyEscape});
  EXPECT_THROW(RunMainFlow(directory.path()), ProgramEnded);
  EXPECT_EQ(console().KeysLeft(), 0u);
}

TEST_F(MainFlowTest, PrinterSettingsLeadToTheStartingMenu) {
  console().AddKeys({'2', '0'});
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenRowOf(kStartingTitle), 10);
}

// Sets the top margin to 123 in the printer menu, goes back to the output
// menu and from there to the location menu, and types `next`.
void ChangeDirectoryAfterPrinting(ScriptedConsole& console,
                                  const std::string& next) {
  // 2 opens the printer menu, 4 and the digits set the margin, and 0 leaves for the starting menu.
  console.AddKeys({'2', '4', '1', '2', '3', '0'});
  // The same key serves three menus in turn: change output, change directory, and a typed
  // location.
  console.AddKeys({'4', '4', '4'});
  console.AddText(next + "\r");
  // Opens the printer menu again, where the script runs out and the margin can be read from the
  // screen.
  console.AddKeys({'2'});
}

TEST_F(MainFlowTest, ChangingDirectoryKeepsThePrinterSettings) {
  // This directory has no LINDEN.CFG, so validating it must leave the margin of 123 alone.
  TempDirectory other;
  WriteTinyDatabase(other.path(), 3);
  ChangeDirectoryAfterPrinting(console(), other.path());
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenText(8, 43), "123 lines");
}

TEST_F(MainFlowTest, DirectoryWithAConfigurationReplacesTheSettings) {
  TempDirectory other;
  WriteTinyDatabase(other.path(), 3);
  RunSettings saved;
  saved.topMargin = 9;
  SaveConfigFile(other.path() + "\\", saved);
  ChangeDirectoryAfterPrinting(console(), other.path());
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenText(8, 43), "  9 lines");
}

TEST_F(MainFlowTest, AnyKeyAfterAWorksheetShowsTheStartingMenuAgain) {
  console().AddKeys({'3', kKeyEnter});  // output to PRINT.DAT
  // The first 1 picks the menu item and 17 is the record number, within the 30 individuals of the
  // fixture.
  console().AddText("117\rY");
  // This key is for the wait after the worksheet; any key should do, so a function key is used.
  console().AddKeys({kKeyF5});
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenRowOf(kStartingTitle), 10);
  EXPECT_TRUE(ScreenShows("* Linden *"));
  // PRINT.DAT is the default name taken by Enter. It has no drive or separator, so it is placed in
  // the database directory.
  const std::string sheet = ReadHostFile(directory.File("PRINT.DAT"));
  EXPECT_NE(sheet.find("RIN:  17 "), std::string::npos);
}

TEST_F(MainFlowTest, ChangeOutputReturnsToTheOutputMenu) {
  // 1 chooses the screen, and 4 in the starting menu goes back to the choice of output.
  console().AddKeys({'1', '4'});
  RunUntilWaiting(directory.path());
  EXPECT_EQ(ScreenRowOf(kOutputTitle), 11);
}

}  // namespace
