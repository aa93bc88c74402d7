// SPDX-License-Identifier: MIT
// A database directory the program may not write to: worksheets to every
// target, the search and the batch file work as usual; saving LINDEN.CFG
// ends on the fatal screen with 70 and changes nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "shell/config_file.h"
#include "tests/faults/fault_injection.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"

namespace {

const std::string kDeniedLine = "Error number  70  has occurred.";

class ReadOnlyDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(base.path() + "/OUT");
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(database, {}, error)) << error;
    RunSettings saved;
    saved.topMargin = 9;
    saved.compressed = kTrue;
    SaveConfigFile(database + "\\", saved);
    WriteHostFile(database + "/INPUT.RIN", "7 12\r\n");
    before = DirectoryChecksums(database);
  }

  // Every way to a worksheet, then the printer menu's save.
  static void ScriptEverythingThenSave(ScriptedConsole& keys) {
    keys.AddKeys({'1', '1'});  // screen, know RIN
    keys.AddText("1\rY ");
    keys.AddKeys({'4', '3'});  // a file outside the database directory
    keys.AddText("..\\OUT\\PRINT.DAT\r");
    keys.AddKeys({'2', kKeyTab, kKeyTab, 'M', kKeyF1, 'Y', ' '});
    keys.AddKeys({'4', '2', '0', '3'});  // the printer, the batch file
    keys.AddText("\r ");
    keys.AddKeys({'4', '2', 'S', 'k'});
  }

  HeadlessPlatform platform;
  TempDirectory base;
  const std::string database = base.path() + "/DB";
  std::map<std::string, uint64_t> before;
};

TEST_F(ReadOnlyDirectoryTest, OnlySavingTheConfigurationFails) {
  SnapshotConsole console;
  PrinterDouble printer;
  FaultyFileSystem files;
  files.readOnlyDirectory = database;
  ScriptEverythingThenSave(console);
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(database, failure)) << failure;
  EXPECT_EQ(console.KeysLeft(), 0u);

  // The configuration was loaded: the printer menu shows its top margin.
  EXPECT_NE(FirstScreenShowing(console.waits, "  9 lines"), "");
  // Everything before the save worked.
  const std::string sheets = ReadHostFile(base.path() + "/OUT/PRINT.DAT");
  EXPECT_NE(sheets.find("RIN:  1 "), std::string::npos);
  EXPECT_NE(printer.received.find("RIN:  7 "), std::string::npos);
  EXPECT_NE(printer.received.find("RIN:  12 "), std::string::npos);
  // The save alone failed, on the fatal screen.
  std::string errors;
  for (const std::string& screen : console.waits) {
    if (screen.find("Error number") != std::string::npos) errors += screen;
  }
  EXPECT_EQ(DumpRow(errors, 1), kDeniedLine) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '|'), 25) << errors;
  EXPECT_EQ(DirectoryChecksums(database), before);

  for (const OpenCall& open : files.opens) {
    if (open.mode == FileMode::kRead) continue;
    const std::string name = BaseNameOf(open.path);
    EXPECT_TRUE(name == "PRINT.DAT" || name == "LINDEN.NEW") << open.path;
  }
  EXPECT_TRUE(files.deletes.empty());
}

// A full path at the file dialog names a file outside the read-only
// directory, whichever way it is written.
TEST_F(ReadOnlyDirectoryTest, AFullPathTakesTheWorksheetsElsewhere) {
  DriveMap drives = platform.files.drives();
  drives.roots['E' - 'A'] = base.path() + "/OUT";
  platform.files.SetDrives(drives);
  for (const std::string& answer :
       {base.path() + "/OUT/HOST.TXT", std::string("E:\\DRIVE.TXT")}) {
    SnapshotConsole console;
    FaultyFileSystem files;
    files.readOnlyDirectory = database;
    console.AddKeys({'3'});
    console.AddText(answer + "\r11\rY ");  // Know RIN, 1, confirmed
    console.AddKeys({'0'});
    std::string failure;
    ASSERT_TRUE(RunProgramToEnd(database, failure)) << failure;
    EXPECT_EQ(FirstScreenShowing(console.waits, "Error number"), "") << answer;
  }
  for (const char* name : {"HOST.TXT", "DRIVE.TXT"}) {
    EXPECT_NE(ReadHostFile(base.path() + "/OUT/" + name).find("RIN:  1 "),
              std::string::npos)
        << name;
  }
  EXPECT_EQ(DirectoryChecksums(database), before);
}

// Runs `check` (returning 0 when it holds) as the unprivileged user in a
// child process when the tests run as root; else in this process.
template <typename Check>
int AsUnprivilegedUser(Check check) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

// The same with the host's permissions instead of the double: the
// directory and its files are read-only for the user running the program.
TEST_F(ReadOnlyDirectoryTest, HostPermissionsRefuseTheSaveAlone) {
  ::chmod(base.path().c_str(), 0755);
  ::chmod((base.path() + "/OUT").c_str(), 0777);
  for (const auto& entry : std::filesystem::directory_iterator(database)) {
    ::chmod(entry.path().c_str(), 0444);
  }
  ASSERT_EQ(::chmod(database.c_str(), 0555), 0);
  const int result = AsUnprivilegedUser([&] {
    SnapshotConsole console;
    PrinterDouble printer;
    ScriptEverythingThenSave(console);
    std::string failure;
    if (!RunProgramToEnd(database, failure)) return 1;
    if (DumpRow(console.waits.back(), 1) != kDeniedLine) return 2;
    if (printer.received.find("RIN:  12 ") == std::string::npos) return 3;
    if (!HostFileExists(base.path() + "/OUT/PRINT.DAT")) return 4;
    return 0;
  });
  ::chmod(database.c_str(), 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(DirectoryChecksums(database), before);
}

}  // namespace
