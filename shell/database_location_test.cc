// SPDX-License-Identifier: MIT
#include "shell/database_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/config_file.h"
#include "tests/kit/shell_support.h"
#include "tests/kit/test_database.h"

namespace {

// Drives the location menu, the directory validation and the existence checks with scripted keys,
// a screen model and files in a temporary directory. A test queues its keys, calls one function,
// often on the shared `state`, and then checks the state or what was left on the screen. Keys must
// be queued before the call, because a wait with none left throws ScriptExhausted. Some tests rely
// on that to stop the code half way and look at the screen.
class DatabaseLocationTest : public ::testing::Test {
 protected:
  DatabaseLocationTest() { InitShellState(state); }

  // Validates `dir` and returns the first row shown, "" when accepted.
  std::string ValidationMessage(const std::string& dir) {
    state.databaseDir = dir;
    // The one key answers the pause after a refusal. An accepted directory must not read it, so
    // the count left is 1 when accepted and 0 when refused.
    platform.console.AddKeys({'x'});
    const bool accepted = ValidateDatabase(state);
    EXPECT_EQ(platform.console.KeysLeft(), accepted ? 1u : 0u) << dir;
    if (accepted) {
      // Drops the unread key; otherwise it would still be queued when the next directory is tried.
      platform.console = ScriptedConsole();
      return "";
    }
    EXPECT_EQ(ScreenRowUtf8(2), "");
    EXPECT_EQ(ScreenRowUtf8(3), "Hit any key to try again.");
    return ScreenRowUtf8(1);
  }

  HeadlessPlatform platform;
  TempDirectory directory;
  ShellState state;
};

const std::string kNoDirectory =
    "The directory you have selected does not exist.";
const std::string kNoDatabase =
    "The directory you have selected does not contain a PAF database.";

TEST_F(DatabaseLocationTest, MenuItemsNameTheirDirectories) {
  struct Case {
    KeyCode key;
    std::string dir;
  };
  // Enter takes the first item. The drives come back as "A:" and "B:" without a backslash, since
  // adding it is left to ValidateDatabase.
  const Case cases[] = {
      {'1', "A:"}, {'2', "B:"}, {'3', "C:\\PAF\\DATA\\"}, {kKeyEnter, "A:"}};
  for (const Case& c : cases) {
    platform.console.AddKeys({c.key});
    DatabaseLocationMenu(state);
    EXPECT_EQ(state.databaseDir, c.dir);
  }
}

TEST_F(DatabaseLocationTest, MenuBoxStandsOverTheTitleScreen) {
  platform.console.AddKeys({'3'});
  DatabaseLocationMenu(state);
  // Code 178 is the shading around the box. The box covers columns 20 to 58, so on row 11 columns
  // 1 to 19 are shaded and on row 17 columns 59 to 77 (offset 58).
  const std::string shade(19, static_cast<char>(178));
  EXPECT_EQ(ScreenRowText(11).substr(0, 19), shade);
  EXPECT_EQ(ScreenRowText(17).substr(58, 19), shade);
  EXPECT_EQ(ScreenRowText(18).substr(19, 19), shade);
  const std::string row11 = ScreenRowUtf8(11);
  EXPECT_NE(row11.find("╔ Where is the PAF database located? ═╗"),
            std::string::npos);
  EXPECT_NE(ScreenRowUtf8(12).find("║ 1.  A:                              ║"),
            std::string::npos);
  EXPECT_NE(ScreenRowUtf8(16).find("║ 0.  Return to System                ║"),
            std::string::npos);
  EXPECT_EQ(ScreenText(17, 20, 39), "╚═══════ <Character> ↑ ↓ or ◄─┘═══════╝");
  // Cell indexes count from 0 while screen rows and columns count from 1, hence [10][19] for row
  // 11, column 20.
  EXPECT_EQ(Screen().cells[10][19].code, 201);  // row 11, column 20
  EXPECT_EQ(Screen().cells[16][57].code, 188);  // row 17, column 58
}

TEST_F(DatabaseLocationTest, OtherAndEscapeAskForATypedLocation) {
  // Both keys lead to the same prompt. The typed text must come back unchanged, with its
  // lower-case letters, forward slash and blank.
  for (KeyCode key : {KeyCode('4'), kKeyEscape}) {
    platform.console.AddKeys({key});
    platform.console.AddText("d:/Some Dir\r");
    DatabaseLocationMenu(state);
    EXPECT_EQ(state.databaseDir, "d:/Some Dir");
    // The prompt's row is blanked from column 25 on, into row 19.
    EXPECT_EQ(ScreenRowText(18).substr(24), std::string(56, ' '));
    // 80 blanks are expected from row 18, column 25: 56 fill that row and the other 24 run on to
    // row 19, column 24. The shading must start again at column 25.
    EXPECT_EQ(ScreenRowText(19).substr(0, 24), std::string(24, ' '));
    EXPECT_EQ(ScreenAttributeAt(18, 25), 0x17);
    EXPECT_EQ(ScreenAttributeAt(19, 24), 0x17);
    EXPECT_EQ(Screen().cells[18][24].code, 178);  // row 19, column 25
  }
}

TEST_F(DatabaseLocationTest, TypedLocationIsEchoedAfterThePrompt) {
  platform.console.AddKeys({'4'});
  platform.console.AddText("C:\\GEN");
  // The text has no Enter, so the read runs out of keys and the screen keeps the half-typed line:
  // 26 characters of prompt and 6 of answer, 32 from column 25.
  EXPECT_THROW(DatabaseLocationMenu(state), ScriptExhausted);
  EXPECT_EQ(ScreenText(18, 25, 32), "Location of PAF database: C:\\GEN");
}

TEST_F(DatabaseLocationTest, ReturnToSystemEndsTheProgram) {
  platform.console.AddKeys({'0'});
  EXPECT_THROW(DatabaseLocationMenu(state), ProgramEnded);
}

TEST_F(DatabaseLocationTest, ValidationMessagesNameWhatIsMissing) {
  WriteTinyDatabase(directory.path(), 3);
  // Despite its name this directory holds two data files. It must still be refused, so INDIV2.DAT
  // and MARR2.DAT alone do not make a database.
  std::filesystem::create_directory(directory.File("EMPTY"));
  WriteHostFile(directory.File("EMPTY/INDIV2.DAT"), HeaderBytes(92, 1));
  WriteHostFile(directory.File("EMPTY/MARR2.DAT"), HeaderBytes(28, 1));
  const std::string dir = directory.path();
  struct Case {
    std::string path;
    std::string message;
  };
  // An existing file is not accepted as a directory, and an empty path turns into the root once
  // its backslash is added. The last three cases show that the directory is accepted with no
  // separator, a backslash or a slash at its end.
  const Case cases[] = {
      {dir + "\\MISSING", kNoDirectory},
      {dir + "\\NAME2.DAT", kNoDirectory},
      {"", kNoDatabase},  // the root directory
      {dir + "\\EMPTY", kNoDatabase},
      {dir + "\\EMPTY\\", kNoDatabase},
      {dir, ""},
      {dir + "\\", ""},
      {dir + "/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidationMessage(c.path), c.message) << c.path;
  }
}

TEST_F(DatabaseLocationTest, AcceptedDirectoryPreparesTheRun) {
  // The two counts differ so that mixing up individuals and marriages would fail the test.
  WriteTinyDatabase(directory.path(), 250, 17);
  state.databaseDir = directory.path();
  EXPECT_TRUE(ValidateDatabase(state));
  EXPECT_EQ(state.databaseDir, directory.path() + "\\");
  EXPECT_EQ(state.settings.individualCount, 250);
  EXPECT_EQ(state.settings.marriageCount, 17);
  EXPECT_EQ(RunDatabaseDir(state.settings), state.databaseDir);
}

TEST_F(DatabaseLocationTest, ConfigurationIsLoadedOnlyWhenPresent) {
  WriteTinyDatabase(directory.path(), 5);
  state.settings.topMargin = 9;
  state.databaseDir = directory.path();
  EXPECT_TRUE(ValidateDatabase(state));
  EXPECT_EQ(state.settings.topMargin, 9);  // no LINDEN.CFG: kept
  // The directory now gets a LINDEN.CFG and is validated again with the same state; the margin of
  // 9 kept so far must give way to the saved 3.
  RunSettings saved;
  saved.topMargin = 3;
  saved.compressed = kTrue;
  SaveConfigFile(directory.path() + "\\", saved);
  EXPECT_TRUE(ValidateDatabase(state));
  EXPECT_EQ(state.settings.topMargin, 3);
  EXPECT_EQ(state.settings.compressed, kTrue);
}

TEST_F(DatabaseLocationTest, MissingOrShortIndividualFileIsFatal) {
  struct Case {
    std::string name;
    std::string bytes;  // empty: the file is removed
  };
  const Case cases[] = {
      {"INDIV2.DAT", ""},
      {"MARR2.DAT", ""},
      {"INDIV2.DAT", " 12       "},
      {"MARR2.DAT", std::string(20, ' ')},
  };
  for (const Case& c : cases) {
    // Writes the whole database again for each case, so that the file damaged in the case before
    // is restored and just one is at fault.
    WriteTinyDatabase(directory.path(), 5);
    if (c.bytes.empty()) {
      std::filesystem::remove(directory.File(c.name));
    } else {
      WriteHostFile(directory.File(c.name), c.bytes);
    }
    state.databaseDir = directory.path();
    // No key is queued, so the fatal screen stops at its wait and stays up to be checked. The
    // comparison takes the 13 characters before the number, so the number itself is left open.
    EXPECT_THROW(ValidateDatabase(state), ScriptExhausted) << c.name;
    EXPECT_EQ(ScreenRowUtf8(1).substr(0, 13), "Error number ") << c.name;
    EXPECT_EQ(ScreenRowUtf8(15), "Hit any key to continue");
  }
}

TEST_F(DatabaseLocationTest, DirectoryTooLongForTheRunIsRefused) {
  std::string dir = directory.path();
  // Each pass adds 7 characters and creates that one level, since create_directory does not make
  // missing parents. A path of 50 characters grows to 57 and then 64, past the limit of 60.
  while (dir.size() < 61) {
    dir += "/deeper";
    std::filesystem::create_directory(dir);
  }
  // With a valid database in place, the length is the one reason left to refuse the directory.
  WriteTinyDatabase(dir, 2);
  EXPECT_EQ(ValidationMessage(dir),
            "The directory you have selected has a path longer than 60 "
            "characters.");
}

TEST_F(DatabaseLocationTest, ExistenceChecksAreFlags) {
  WriteTinyDatabase(directory.path(), 1);
  const std::string dir = directory.path() + "\\";
  // The two checks exclude each other: a directory is not a file, nor a file a directory. File
  // names match in either case, and a pattern counts when some file fits it.
  EXPECT_EQ(DirectoryExists(dir), kTrue);
  EXPECT_EQ(DirectoryExists(dir + "NAME2.DAT"), kFalse);
  EXPECT_EQ(DirectoryExists(""), kFalse);
  EXPECT_EQ(FileExists(dir + "NAME2.DAT"), kTrue);
  EXPECT_EQ(FileExists(dir + "name2.dat"), kTrue);
  EXPECT_EQ(FileExists(dir + "*.DAT"), kTrue);
  EXPECT_EQ(FileExists(dir), kFalse);
  EXPECT_EQ(FileExists(""), kFalse);
}

}  // namespace
