// SPDX-License-Identifier: MIT
// A disk that fills up while worksheets go to the output file: the program
// ends on the fatal error screen with 61, and the file keeps every byte
// written before the disk was full.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "shell/config_file.h"
#include "tests/faults/fault_injection.h"
#include "tests/kit/test_support.h"

namespace {

const std::string kDiskFullLine = "Error number  61  has occurred.";

class DiskFullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
  }

  // Output to PRINT.DAT, the worksheets of RIN 1 and RIN 7, the end; a key
  // left for the fatal screen wherever it comes.
  static void ScriptTwoWorksheets(ScriptedConsole& keys) {
    keys.AddKeys({'3'});
    keys.AddText("PRINT.DAT\r");
    keys.AddText("11\rY ");
    keys.AddText("17\rY ");
    keys.AddKeys({'0'});
  }

  std::string RunAndReadOutput() {
    std::string failure;
    EXPECT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    return ReadHostFile(dir.File("PRINT.DAT"));
  }

  HeadlessPlatform platform;
  TempDirectory dir;
};

TEST_F(DiskFullTest, FullDiskEndsOnTheFatalScreenKeepingWhatWasWritten) {
  std::string whole;
  {
    SnapshotConsole console;
    FaultyFileSystem roomy;
    ScriptTwoWorksheets(console);
    whole = RunAndReadOutput();
    ASSERT_EQ(FirstScreenShowing(console.waits, "Error number"), "");
  }
  const size_t first = whole.find("Worksheet for Sohn");
  ASSERT_NE(first, std::string::npos);
  // Full before anything, inside the first worksheet, just after it,
  // inside the second, one byte short of the end.
  for (size_t space : {size_t{0}, size_t{1}, first / 2, first - 30, first,
                       first + 100, whole.size() - 1}) {
    SCOPED_TRACE("disk space " + std::to_string(space));
    ::unlink(dir.File("PRINT.DAT").c_str());
    SnapshotConsole console;
    FaultyFileSystem full;
    full.diskSpace = static_cast<int64_t>(space);
    ScriptTwoWorksheets(console);
    EXPECT_EQ(RunAndReadOutput(), whole.substr(0, space));
    ASSERT_FALSE(console.waits.empty());
    EXPECT_EQ(DumpRow(console.waits.back(), 1), kDiskFullLine);
    EXPECT_EQ(DumpRow(console.waits.back(), 2),
              "The program can not recover from this error.");
  }
}

// Saving the printer settings on a full disk: the fatal screen, and the
// settings saved before, like the database files, as they were.
TEST_F(DiskFullTest, SavingTheSettingsOnAFullDiskKeepsTheOldSettings) {
  RunSettings saved;
  saved.topMargin = 3;
  WriteHostFile(dir.File("LINDEN.CFG"), FormatConfigFile(saved));
  const auto before = DirectoryChecksums(dir.path());
  SnapshotConsole console;
  FaultyFileSystem full;
  full.diskSpace = 10;
  console.AddKeys({'2', 'S', 'k'});
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  EXPECT_EQ(DumpRow(console.waits.back(), 1), kDiskFullLine);
  EXPECT_EQ(DirectoryChecksums(dir.path()), before);
}

// The real thing: the output file is the full device of the host, named
// by its full path.
TEST_F(DiskFullTest, OutputFileOnTheFullDeviceEndsWithDiskFull) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const auto before = DirectoryChecksums(dir.path());
  SnapshotConsole console;
  console.AddKeys({'3'});
  console.AddText("/dev/full\r");
  console.AddText("11\rY ");
  console.AddKeys({'0'});
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  ASSERT_FALSE(console.waits.empty());
  EXPECT_EQ(DumpRow(console.waits.back(), 1), kDiskFullLine);
  EXPECT_EQ(FirstScreenShowing(console.waits, "Hit <Enter>"), "")
      << "a worksheet was reported as written";
  EXPECT_EQ(DirectoryChecksums(dir.path()), before);
}

}  // namespace
