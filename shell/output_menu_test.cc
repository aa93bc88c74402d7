// SPDX-License-Identifier: MIT
#include "shell/output_menu.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "tests/kit/shell_support.h"
#include "worksheet/output_channel.h"

namespace {

// One worksheet's channel to the output file, holding one line.
void WriteOneLine(const RunSettings& settings) {
  // The channel has to be opened before the line is put and closed after it. The title does not
  // reach the file: the test that reads it back finds only "line" and CR LF.
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, "Title");
  PutLine(output, "line");
  CloseWorksheetOutput(output);
}

// Runs the dialogs against a small database in a temporary directory, with scripted keys in place
// of a keyboard. A script that ends while a dialog still waits for a key throws ScriptExhausted,
// and several tests use this to look at the screen in the middle of a question.
class OutputMenuTest : public ::testing::Test {
 protected:
  OutputMenuTest() {
    // Several tests use INDIV2.DAT, MARR2.DAT or NAME2.DAT without creating them, so the database
    // has to be written first.
    WriteTinyDatabase(directory.path(), 4);
    StartShellFor(state, directory, 4);
  }

  // The tests append a file name directly to this result, so `databaseDir` must already end in its
  // separator. Only a to z change; other characters stay as they are.
  std::string UpperDir() const {
    std::string dir = state.databaseDir;
    for (char& c : dir) {
      if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    }
    return dir;
  }

  // The setting is held as a padded path field, so it is trimmed before it is compared. The result
  // is empty while no file has been chosen.
  std::string OutputFileName() const {
    return TrimPathField(state.settings.outputFileName);
  }

  // Members are built in this order and destroyed in reverse, so the platform exists before the
  // directory and the state, and outlives both.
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
    // The reset shows which items set the target themselves: '2' and '4' must leave it at
    // OutputNone, while Enter must act like '1'.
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
  // `cells` counts from 0 and the row helpers from 1, so this is row 11, column 20. Code 201 is
  // the corner "╔" in code page 437.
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
  // The question has to be wiped from its row once it is answered, and the blanks must carry the
  // normal colours, light grey on blue (0x17).
  EXPECT_EQ(ScreenRowText(18), std::string(80, ' '));
  EXPECT_EQ(ScreenAttributeAt(18, 1), 0x17);
}

TEST_F(OutputMenuTest, TypedNameIsStoredInCapitalsAfterTheDirectory) {
  // The first character, '3', picks the menu item; the file name typed at the prompt is
  // "sheets.txt".
  platform.console.AddText("3sheets.txt\r");
  OutputMenu(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "SHEETS.TXT");
}

TEST_F(OutputMenuTest, PromptStandsAtRowEighteenColumnFifteen) {
  // Without Enter the keys run out inside the entry, so the prompt and the echo are still on the
  // screen. The prompt takes 27 columns and "ab" two more, which gives the 29 read below.
  platform.console.AddText("3ab");
  EXPECT_THROW(OutputMenu(state), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 15, 29), "Location and name of file: ab");
}

TEST_F(OutputMenuTest, YesToOverwriteDeletesTheFileAtOnce) {
  WriteHostFile(directory.File("OLD.TXT"), "old worksheets");
  // The answer in small letters must find OLD.TXT on the host, and a small 'y' counts as yes. No
  // worksheet is opened here, so it is the dialog itself that deletes the file.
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
  // F1 and 'x' decline just as 'n' does. Each round starts from the same state because declining
  // changes neither the setting nor the file.
  for (KeyCode key : {KeyCode('n'), kKeyF1, KeyCode('x')}) {
    platform.console.AddKeys({kKeyEnter, key});
    OutputFileDialog(state);
    EXPECT_EQ(OutputFileName(), "C:\\EARLIER.DAT");
    EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
  }
}

TEST_F(OutputMenuTest, DecliningWithoutAnEarlierFileAsksAgain) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  // With no earlier name to fall back on, 'N' leads back to the question, so the script needs a
  // second answer.
  platform.console.AddKeys({kKeyEnter, 'N'});
  platform.console.AddText("new.dat\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "NEW.DAT");
  EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
}

TEST_F(OutputMenuTest, PathTooLongForTheRunIsAskedAgain) {
  platform.console.AddText(std::string(70, 'a') + "\r");
  // This key dismisses the refusal; the next answer starts after it.
  platform.console.AddKeys({' '});
  platform.console.AddText("b\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "B");
}

TEST_F(OutputMenuTest, PatternIsRefusedAndDeletesNothing) {
  WriteHostFile(directory.File("PRINT.DAT"), "x");
  // The pattern would match PRINT.DAT as well as the database's own files, so one of each is
  // checked for survival.
  platform.console.AddText("*.DAT\r");
  platform.console.AddKeys({' '});
  platform.console.AddText("new.dat\r");
  OutputFileDialog(state);
  EXPECT_EQ(OutputFileName(), UpperDir() + "NEW.DAT");
  EXPECT_TRUE(HostFileExists(directory.File("PRINT.DAT")));
  EXPECT_TRUE(HostFileExists(directory.File("NAME2.DAT")));
}

// A name that leads to a file of the database, whatever its spelling, is
// refused with the message for database files and touches nothing.
TEST_F(OutputMenuTest, EveryNameOfADatabaseFileIsRefused) {
  // The last part of the directory's path lets one answer climb out with ".." and come back in by
  // name.
  const std::string base =
      directory.path().substr(directory.path().find_last_of('/') + 1);
  // The directory has to exist for the answers that pass through "Sub" and ".." to resolve on the
  // host.
  std::filesystem::create_directory(directory.File("Sub"));
  // The target is relative, so it resolves in the directory that holds the link.
  ASSERT_EQ(::symlink("INDIV2.DAT", directory.File("SOFT.TXT").c_str()), 0);
  // A hard link has no target to follow: HARD.TXT is the same file as MARR2.DAT under a second
  // name, so comparing names or resolving links cannot reveal it.
  ASSERT_EQ(::link(directory.File("MARR2.DAT").c_str(),
                   directory.File("HARD.TXT").c_str()),
            0);
  const std::string before = ReadHostFile(directory.File("INDIV2.DAT")) +
                             ReadHostFile(directory.File("MARR2.DAT"));
  const std::string answers[] = {
      "SOFT.TXT",         "hard.txt",
      "indiv2.dat",       ".\\HARD.TXT",
      "SUB\\..\\soft.txt", "..\\" + base + "\\HARD.TXT",
      directory.path() + "/./Sub/../SOFT.TXT",
  };
  for (const std::string& answer : answers) {
    // No key follows the answer, so the dialog stops at "Hit any key" with its message still on
    // row 18.
    platform.console.AddText(answer + "\r");
    EXPECT_THROW(OutputFileDialog(state), ScriptExhausted) << answer;
    // The message stays on its row; a long answer shows its end.
    const std::string message =
        " is a file of the database.  Hit any key to continue.";
    const std::string row = ScreenText(18, 1);
    ASSERT_TRUE(row.ends_with(message)) << row;
    // What stands before the message is the answer, whole or cut. A cut one begins with three
    // dots, which are skipped before the rest is compared with the answer's end.
    std::string shown = row.substr(0, row.size() - message.size());
    shown.erase(0, shown.find_first_not_of(' '));
    EXPECT_TRUE(shown == answer || (shown.starts_with("...") &&
                                    answer.ends_with(shown.substr(3))))
        << answer << " shown as " << shown;
    EXPECT_EQ(ScreenText(19, 1), "") << answer;
  }
  EXPECT_EQ(OutputFileName(), "");
  EXPECT_EQ(ReadHostFile(directory.File("INDIV2.DAT")) +
                ReadHostFile(directory.File("MARR2.DAT")),
            before);
  EXPECT_TRUE(HostFileExists(directory.File("SOFT.TXT")));
  EXPECT_TRUE(HostFileExists(directory.File("HARD.TXT")));
}

// A link at the name, leading elsewhere or nowhere, is a file that exists:
// Y removes the link and nothing is written where it led.
TEST_F(OutputMenuTest, ALinkAtTheNameIsAFileThatExists) {
  TempDirectory elsewhere;
  WriteHostFile(elsewhere.File("kept.txt"), "kept");
  for (const std::string& target :
       {elsewhere.File("kept.txt"), elsewhere.File("evil.txt")}) {
    // The link is made anew for each target, because the 'y' of the round before removed it.
    ASSERT_EQ(::symlink(target.c_str(), directory.File("PRINT.DAT").c_str()),
              0);
    platform.console.AddKeys({kKeyEnter});
    EXPECT_THROW(OutputFileDialog(state), ScriptExhausted);
    EXPECT_EQ(ScreenText(18, 15),
              "PRINT.DAT already exists.  Overwrite it? (Y/N)");
    // The first call ended at the question, so the dialog is run again from the start, this time
    // with its answer.
    platform.console.AddKeys({kKeyEnter, 'y'});
    OutputFileDialog(state);
    EXPECT_EQ(OutputFileName(), UpperDir() + "PRINT.DAT");
    // This looks at the link itself; a test that followed it would also report nothing for a link
    // that leads nowhere.
    EXPECT_FALSE(std::filesystem::is_symlink(directory.File("PRINT.DAT")));
  }
  EXPECT_EQ(ReadHostFile(elsewhere.File("kept.txt")), "kept");
  EXPECT_FALSE(HostFileExists(elsewhere.File("evil.txt")));
}

// A drive letter and colon, a separator or "~" first: the answer is the
// file's path; the worksheet goes there, not into the database directory.
TEST_F(OutputMenuTest, AFullPathNamesTheFileItself) {
  TempDirectory elsewhere;
  DriveMap drives = platform.files.drives();
  // Drive D and HOME both lead to `elsewhere`, so "D:\D.TXT" and "~/D.TXT" name one file.
  drives.roots['D' - 'A'] = elsewhere.path();
  platform.files.SetDrives(drives);
  const char* home = std::getenv("HOME");
  // The value is copied before `setenv`, which may invalidate the pointer from `getenv`. The
  // pointer is afterwards only compared with null, to tell an unset HOME from an empty one.
  const std::string savedHome = home == nullptr ? "" : home;
  ::setenv("HOME", elsewhere.path().c_str(), 1);
  std::string host = elsewhere.File("a.txt");
  std::string backslashed = host;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  // "D:c.txt" is a full path even without a separator after the colon. In "Sub~\f.txt" the "~" is
  // not first, so the name goes under the database directory.
  const struct {
    std::string answer;
    std::string outputFileName;
  } cases[] = {
      {host, UpperCaseLetters(host)},
      {backslashed, UpperCaseLetters(backslashed)},
      {"d:\\b.txt", "D:\\B.TXT"},
      {"D:c.txt", "D:C.TXT"},
      {"~/d.txt", "~/D.TXT"},
      {"e.txt", UpperDir() + "E.TXT"},
      {"Sub~\\f.txt", UpperDir() + "SUB~\\F.TXT"},
  };
  for (const auto& c : cases) {
    platform.console.AddText(c.answer + "\r");
    OutputFileDialog(state);
    EXPECT_EQ(OutputFileName(), c.outputFileName) << c.answer;
  }
  // The last full path written to, and an existing one asked about.
  state.settings.outputTarget = OutputFile;
  state.settings.outputFileName = PadPathField("~/D.TXT");
  WriteOneLine(state.settings);
  EXPECT_EQ(ReadHostFile(elsewhere.File("D.TXT")), "line\r\n");
  // This is the file just written through "~/D.TXT", now reached by its drive letter, so the
  // dialog asks and 'Y' deletes it.
  platform.console.AddText("D:\\d.txt\r");
  platform.console.AddKeys({'Y'});
  OutputFileDialog(state);
  EXPECT_FALSE(HostFileExists(elsewhere.File("D.TXT")));
  // The environment belongs to the whole process, so HOME is put back for the tests that run
  // later.
  if (home == nullptr) {
    ::unsetenv("HOME");
  } else {
    ::setenv("HOME", savedHome.c_str(), 1);
  }
}

}  // namespace
