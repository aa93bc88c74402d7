// SPDX-License-Identifier: MIT
// The database while the program runs: no database file is open while the
// program waits for a key, whatever it waits for (a question, a deleted
// record's notice, a printer message, the pause after a worksheet), what
// another program changes in the database between two worksheets is in
// the second, and a batch opens each file once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system_wrapper.h"
#include "platform/run_time_error.h"
#include "tests/faults/fault_injection.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"

namespace {

const std::set<std::string> kDatabaseFiles = {"INDIV2.DAT", "MARR2.DAT",
                                              "NAME2.DAT", "NOTES2.DAT"};

// Counts the database files open now; installed for its lifetime.
class DatabaseFileWatch : public FileSystemWrapper {
 public:
  DatabaseFileWatch() : FileSystemWrapper(InstalledFileSystem()) {
    InstallFileSystem(this);
  }
  ~DatabaseFileWatch() override { InstallFileSystem(target()); }

  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override {
    const int16_t error = FileSystemWrapper::OpenFile(path, mode, file);
    if (error == 0 && kDatabaseFiles.count(BaseNameOf(path)) != 0) {
      open[file.descriptor] = BaseNameOf(path);
    }
    return error;
  }
  void CloseFile(FileHandle& file) override {
    open.erase(file.descriptor);
    FileSystemWrapper::CloseFile(file);
  }

  std::map<int, std::string> open;  // database files by descriptor
};

// Notes, at every wait for a key, the database files open and the screen,
// and runs `onWait` first.
class WatchingConsole : public SnapshotConsole {
 public:
  explicit WatchingConsole(const DatabaseFileWatch& watch) : watch_(watch) {}
  KeyCode ReadKey(const ScreenModel& screen) override {
    if (onWait) onWait();
    std::string names;
    for (const auto& [descriptor, name] : watch_.open) names += name + " ";
    openAtWait.push_back(names);
    return SnapshotConsole::ReadKey(screen);
  }

  std::function<void()> onWait;
  std::vector<std::string> openAtWait;  // one per wait: the open files

 private:
  const DatabaseFileWatch& watch_;
};

class ChangingDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // RIN 14 is deleted.
    ASSERT_TRUE(BuildHostileFamily(
        dir.path(), [](BuiltDatabase& built) { built.individuals[14].sex = 'D'; },
        error))
        << error;
  }

  HeadlessPlatform platform;
  TempDirectory dir;
  DatabaseFileWatch watch;
  WatchingConsole console{watch};
};

TEST_F(ChangingDatabaseTest, NoDatabaseFileIsOpenWhileAKeyIsAwaited) {
  WriteHostFile(dir.File("INPUT.RIN"), "1,14\r\n7\r\n");
  PrinterDouble printer;
  // The printer times out in the middle of the first worksheet.
  for (int i = 0; i < 10; ++i) {
    printer.sendFailures.push_back({0, std::string::npos});
  }
  printer.sendFailures.push_back({kErrorDeviceTimeout, 3});
  console.AddKeys({'2', '0'});  // the printer, proceed
  console.AddText("11\rY");     // know RIN: 1, the summary, yes
  console.AddKeys({'k', ' '});  // the printer message, the pause
  console.AddKeys({'3'});       // the batch file INPUT.RIN
  console.AddText("\r");
  console.AddKeys({' ', ' '});  // RIN 14's deleted notice, the pause
  console.AddKeys({'2', kKeyTab});  // a search by the first given name
  console.AddText("Sohn");
  console.AddKeys({kKeyF1, 'N', 'Y', 'Y', ' '});
  console.AddKeys({'0'});
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_NE(FirstScreenShowing(console.waits, "The printer is not on"), "");
  EXPECT_NE(FirstScreenShowing(console.waits, "Individual record is deleted"),
            "");
  EXPECT_NE(FirstScreenShowing(console.waits, "Is this the match?"), "");
  EXPECT_NE(FirstScreenShowing(console.waits, "Continue with the search?"),
            "");
  ASSERT_EQ(console.openAtWait.size(), console.waits.size());
  for (size_t i = 0; i < console.waits.size(); ++i) {
    EXPECT_EQ(console.openAtWait[i], "") << console.waits[i];
  }
  EXPECT_NE(printer.received.find("RIN:  7 "), std::string::npos);
}

// Between the first worksheet of RIN 1 and the second, another program
// makes RIN 1 a woman: the second worksheet says so.
TEST_F(ChangingDatabaseTest, ARecordChangedBetweenTwoWorksheetsIsSeen) {
  bool changed = false;
  console.onWait = [&] {
    if (changed || ScreenRowText(24).find("Hit <Enter>") == std::string::npos) {
      return;
    }
    std::string indiv = ReadHostFile(dir.File("INDIV2.DAT"));
    indiv[kIndividualRecordSize * 1 + 10] = 'F';
    WriteHostFile(dir.File("INDIV2.DAT"), indiv);
    changed = true;
  };
  console.AddKeys({'3'});
  console.AddText("PRINT.DAT\r");
  console.AddText("11\rY ");
  console.AddText("11\rY ");
  console.AddKeys({'0'});
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  ASSERT_TRUE(changed);
  const std::string sheets = ReadHostFile(dir.File("PRINT.DAT"));
  const size_t first = sheets.find("Sex: M");
  ASSERT_NE(first, std::string::npos) << sheets;
  EXPECT_NE(sheets.find("Sex: F", first), std::string::npos) << sheets;
  EXPECT_EQ(sheets.find("Sex: M", first + 1), std::string::npos);
}

// A batch of worksheets to the output file opens each database file and
// the output file once (the counts were read when the directory was
// chosen).
TEST_F(ChangingDatabaseTest, ABatchOpensEveryFileOnce) {
  WriteHostFile(dir.File("INPUT.RIN"), "1,7\r\n3 5 9 1\r\n");
  FaultyFileSystem files;
  console.AddKeys({'3'});
  console.AddText("PRINT.DAT\r3\r ");
  console.AddKeys({'0'});
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  std::map<std::string, int> opens;
  for (const OpenCall& open : files.opens) ++opens[BaseNameOf(open.path)];
  EXPECT_EQ(opens, (std::map<std::string, int>{{"INDIV2.DAT", 2},
                                               {"INPUT.RIN", 1},
                                               {"MARR2.DAT", 2},
                                               {"NAME2.DAT", 1},
                                               {"NOTES2.DAT", 1},
                                               {"PRINT.DAT", 1}}));
  EXPECT_NE(ReadHostFile(dir.File("PRINT.DAT")).find("RIN:  9 "),
            std::string::npos);
}

}  // namespace
