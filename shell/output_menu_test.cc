#include "shell/output_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/shell_test_support.h"

namespace {

class OutputMenuTest : public ::testing::Test {
 protected:
  OutputMenuTest() {
    WriteTinyDatabase(directory.path(), 4);
    StartShellFor(state, directory, 4);
  }

  std::string UpperDir() const {
    std::string dir = state.databaseDir;
    for (char& c : dir) {
      if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    }
    return dir;
  }

  std::string OutputFileName() const {
    return TrimPathField(state.settings.outputFileName);
  }

  HeadlessPlatform platform;
  TempDirectory directory;
  ShellState state;
};

TEST_F(OutputMenuTest, ItemsLeadToTheirSteps) {
  struct Case {
    KeyCode key;
    ShellStep step;
    int16_t target;
  };
  const Case cases[] = {
      {'1', StepStarting, OutputScreen},
      {'2', StepPrinter, OutputNone},
      {'4', StepLocation, OutputNone},
      {kKeyEscape, StepLocation, OutputNone},
      {kKeyEnter, StepStarting, OutputScreen},
  };
  for (const Case& c : cases) {
    state.settings.outputTarget = OutputNone;
    platform.console.AddKeys({c.key});
    EXPECT_EQ(OutputMenu(state), c.step) << c.key;
    EXPECT_EQ(state.settings.outputTarget, c.target) << c.key;
  }
}

TEST_F(OutputMenuTest, MenuShowsItsTitleAndItems) {
  platform.console.AddKeys({'1'});
  OutputMenu(state);
  EXPECT_NE(ScreenRowUtf8(11).find("╔ What is the location of the output?═╗"),
            std::string::npos);
  EXPECT_EQ(Screen().cells[10][19].code, 201);
  EXPECT_NE(ScreenRowUtf8(15).find("║ 4.  Change directory                ║"),
            std::string::npos);
}

TEST_F(OutputMenuTest, ReturnToSystemEnds) {
  platform.console.AddKeys({'0'});
  EXPECT_THROW(OutputMenu(state), ProgramEnded);
}

TEST_F(OutputMenuTest, EmptyFileNameMeansPrintDatInTheDatabaseDirectory) {
  platform.console.AddKeys({'3', kKeyEnter});
  EXPECT_EQ(OutputMenu(state), StepStarting);
  EXPECT_EQ(state.settings.outputTarget, OutputFile);
  EXPECT_EQ(OutputFileName(), UpperDir() + "PRINT.DAT");
  EXPECT_EQ(ScreenRowText(18), std::string(80, ' '));
  EXPECT_EQ(ScreenAttributeAt(18, 1), 0x17);
}

TEST_F(OutputMenuTest, TypedNameIsStoredInCapitalsAfterTheDirectory) {
  platform.console.AddText("3sheets.txt\r");
  OutputMenu(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "SHEETS.TXT");
}

TEST_F(OutputMenuTest, PromptStandsAtRowEighteenColumnFifteen) {
  platform.console.AddText("3ab");
  EXPECT_THROW(OutputMenu(state), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 15, 29), "Location and name of file: ab");
}

TEST_F(OutputMenuTest, YesToOverwriteDeletesTheFileAtOnce) {
  WriteHostFile(directory.File("OLD.TXT"), "old worksheets");
  platform.console.AddText("old.txt\ry");
  OutputFileDialog(state);
  EXPECT_FALSE(HostFileExists(directory.File("OLD.TXT")));
  EXPECT_EQ(OutputFileName(), UpperDir() + "OLD.TXT");
  EXPECT_EQ(ScreenRowText(18), std::string(80, ' '));
}

TEST_F(OutputMenuTest, OverwriteQuestionFollowsTheAnswer) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  platform.console.AddKeys({kKeyEnter});
  EXPECT_THROW(OutputFileDialog(state), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 15),
            "PRINT.DAT already exists.  Overwrite it? (Y/N)");
}

TEST_F(OutputMenuTest, DecliningKeepsTheEarlierFile) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  state.settings.outputFileName = PadPathField("C:\\EARLIER.DAT");
  for (KeyCode key : {KeyCode('n'), kKeyF1, KeyCode('x')}) {
    platform.console.AddKeys({kKeyEnter, key});
    OutputFileDialog(state);
    EXPECT_EQ(OutputFileName(), "C:\\EARLIER.DAT");
    EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
  }
}

TEST_F(OutputMenuTest, DecliningWithoutAnEarlierFileAsksAgain) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  platform.console.AddKeys({kKeyEnter, 'N'});
  platform.console.AddText("new.dat\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "NEW.DAT");
  EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
}

TEST_F(OutputMenuTest, PathTooLongForTheRunIsAskedAgain) {
  platform.console.AddText(std::string(70, 'a') + "\r");
  platform.console.AddKeys({' '});
  platform.console.AddText("b\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "B");
}

TEST_F(OutputMenuTest, PatternIsRefusedAndDeletesNothing) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  platform.console.AddText("*.DAT\r");
  platform.console.AddKeys({' '});
  platform.console.AddText("new.dat\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "NEW.DAT");
  EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
  EXPECT_TRUE(HostFileExists(directory.File("NAME2.DAT")));
}

}  // namespace
