// SPDX-License-Identifier: MIT
// A run through every menu and worksheets to every target leaves the
// database files as they were and never opens one for anything but
// reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/faults/fault_injection.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"

namespace {

const std::set<std::string> kDatabaseFiles = {"INDIV2.DAT", "MARR2.DAT",
                                              "NAME2.DAT", "NOTES2.DAT"};

class DatabaseUntouchedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
    WriteHostFile(dir.File("INPUT.RIN"), "1,7\r\n13\r\n");
    before = DirectoryChecksums(dir.path());
  }

  void ScriptEveryMenu() {
    console.AddKeys({'4'});  // the location typed
    console.AddText(dir.path() + "\r");
    console.AddKeys({'1', '1'});  // screen, know RIN
    console.AddText("1\rY ");
    console.AddKeys({'2', kKeyTab});  // search by the first given name
    console.AddText("Sohn");
    console.AddKeys({kKeyF1, 'Y', ' '});
    console.AddKeys({'4', '2'});  // every kind of printer setting
    console.AddKeys({'1', '2', '2', '7', kKeyEnter, kKeyEnter, '4', '3',
                     kKeyEnter, 'P', 'S', '0'});
    console.AddText("11\rY ");
    console.AddText("3\r ");      // the batch file
    console.AddKeys({'4', '3'});  // a file, then the same file replaced
    console.AddText("PRINT.DAT\r17\rY ");
    console.AddKeys({'4', '3'});
    console.AddText("PRINT.DAT\rY11\rY ");
    console.AddKeys({'4', '4', '0'});  // change directory; return to system
  }

  HeadlessPlatform platform;
  SnapshotConsole console;
  PrinterDouble printer;
  TempDirectory dir;
  std::map<std::string, uint64_t> before;
};

TEST_F(DatabaseUntouchedTest, EveryMenuLeavesTheDatabaseByteForByte) {
  FaultyFileSystem files;
  ScriptEveryMenu();
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd("", failure)) << failure;
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(FirstScreenShowing(console.waits, "Error number"), "");

  std::map<std::string, uint64_t> after = DirectoryChecksums(dir.path());
  EXPECT_EQ(after.erase("PRINT.DAT"), 1u);
  EXPECT_EQ(after.erase("LINDEN.CFG"), 1u);
  EXPECT_EQ(after, before);
  // What the run wrote went where it should.
  const std::string sheets = ReadHostFile(dir.File("PRINT.DAT"));
  EXPECT_EQ(sheets.find("RIN:  7 "), std::string::npos) << "not replaced";
  EXPECT_NE(sheets.find("RIN:  1 "), std::string::npos);
  EXPECT_NE(printer.received.find("RIN:  13 "), std::string::npos);
}

TEST_F(DatabaseUntouchedTest, DatabaseFilesAreOnlyEverOpenedForReading) {
  FaultyFileSystem files;
  ScriptEveryMenu();
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd("", failure)) << failure;
  std::set<std::string> read;
  for (const OpenCall& open : files.opens) {
    const std::string name = BaseNameOf(open.path);
    if (kDatabaseFiles.count(name) == 0) continue;
    EXPECT_EQ(open.mode, FileMode::kRead) << open.path;
    read.insert(name);
  }
  EXPECT_EQ(read, kDatabaseFiles) << "a file the run never read";
  for (const std::string& path : files.deletes) {
    EXPECT_EQ(BaseNameOf(path), "PRINT.DAT");
  }
  EXPECT_EQ(files.deletes.size(), 1u);
}

// Worksheets never go into a database file, whatever the answer for the
// output file names and whether or not the user agrees to overwrite it.
TEST_F(DatabaseUntouchedTest, OutputFileThatNamesADatabaseFileIsRefused) {
  std::filesystem::create_directories(dir.File("SUB"));
  // Trailing blanks are dropped when the name is used.
  for (std::string answer : {"NAME2.DAT", "indiv2.dat", "MARR2.DAT   ",
                             "NOTES2.DAT ", "SUB\\..\\Marr2.Dat"}) {
    SCOPED_TRACE("answer '" + answer + "'");
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
    std::filesystem::remove(dir.File("PRINT.DAT"));
    SnapshotConsole keys;
    FaultyFileSystem files;
    keys.AddKeys({'3'});
    keys.AddText(answer + "\rY");  // Y: overwrite, or any key
    keys.AddText("PRINT.DAT\r11\rY 0");
    std::string failure;
    EXPECT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    EXPECT_NE(FirstScreenShowing(keys.waits, " is a file of the database."),
              "");
    for (const OpenCall& open : files.opens) {
      if (kDatabaseFiles.count(BaseNameOf(open.path)) == 0) continue;
      EXPECT_EQ(open.mode, FileMode::kRead) << open.path;
    }
    for (const std::string& path : files.deletes) {
      EXPECT_EQ(kDatabaseFiles.count(BaseNameOf(path)), 0u) << path;
    }
    std::map<std::string, uint64_t> after = DirectoryChecksums(dir.path());
    after.erase("PRINT.DAT");
    EXPECT_EQ(after, before);
    EXPECT_NE(ReadHostFile(dir.File("PRINT.DAT")).find("RIN:  1 "),
              std::string::npos);
  }
}

}  // namespace
