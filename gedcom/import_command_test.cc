// SPDX-License-Identifier: MIT
#include "gedcom/import_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "database/records.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// Runs the whole import command on small files and checks its exit status, its printed text and
// what is left on disk. The fixture writes this GEDCOM text into a temporary directory, and Run
// calls RunImport with string streams whose contents the tests then search. Usage errors are
// tested without the fixture, because they return before a path is touched. The last tests lower
// the process's file size limit to make a write fail, then check that just what the import made is
// gone.
constexpr std::string_view kSmallGedcom =
    "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Dupont/\n"
    "1 BIRT\n2 DATE (in the spring)\n0 TRLR\n";

// All members are public because RunWithSmallFiles, a free function, calls Run on the fixture.
class ImportCommandTest : public ::testing::Test {
 public:
  // GoogleTest builds a new fixture for each test, so each starts with its own directory and an
  // input file in it; the database directory does not exist yet.
  ImportCommandTest() { WriteHostFile(Gedcom(), kSmallGedcom); }
  std::string Gedcom() const { return temp_.File("small.ged"); }
  std::string Database() const { return temp_.File("DB"); }
  int Run(std::vector<std::string> arguments) {
    std::ostringstream out, err;
    // errIsTerminal keeps its default of false, so err_ holds no progress line.
    int status = RunImport(arguments, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  TempDirectory temp_;
  std::string out_, err_;
};

TEST_F(ImportCommandTest, WritesTheFourFilesIntoANewDirectory) {
  ASSERT_EQ(Run({Gedcom(), Database()}), 0) << err_;
  for (const char* name :
       {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
    EXPECT_TRUE(HostFileExists(Database() + "/" + name)) << name;
  }
  EXPECT_NE(out_.find("Wrote " + Database() + ": 1 individuals"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("dates the database cannot hold (left empty, kept in "
                      "the notes): 1"),
            std::string::npos)
      << out_;
  EXPECT_EQ(out_.find("line 6:"), std::string::npos);  // only with --verbose
}

TEST_F(ImportCommandTest, VerboseGivesALinePerCase) {
  ASSERT_EQ(Run({"--verbose", Gedcom(), Database()}), 0) << err_;
  EXPECT_NE(out_.find("line 6: birth date \"(in the spring)\" cannot be "
                      "held (a date phrase)"),
            std::string::npos)
      << out_;
}

TEST_F(ImportCommandTest, RefusesADirectoryThatHoldsADatabase) {
  std::filesystem::create_directory(Database());
  // The name is in lower case to show that the check finds a database whatever the case of its
  // file names.
  WriteHostFile(Database() + "/name2.dat", "keep me");
  EXPECT_EQ(Run({Gedcom(), Database()}), 1);
  EXPECT_NE(err_.find("already holds a database (name2.dat)"),
            std::string::npos)
      << err_;
  EXPECT_EQ(ReadHostFile(Database() + "/name2.dat"), "keep me");
  // Refusal must come before any write, so no new file may stand beside the old one.
  EXPECT_FALSE(HostFileExists(Database() + "/INDIV2.DAT"));
}

TEST_F(ImportCommandTest, RefusesAFileInPlaceOfTheDirectory) {
  WriteHostFile(Database(), "a file");
  EXPECT_EQ(Run({Gedcom(), Database()}), 1);
  EXPECT_NE(err_.find("is not a directory"), std::string::npos);
}

TEST_F(ImportCommandTest, NoGedcomWritesNothing) {
  // The explicit length 10 keeps the two zero bytes, at which a plain literal would end.
  WriteHostFile(Gedcom(), std::string("\x89PNG\r\n\x1A\n\0\0", 10));
  EXPECT_EQ(Run({Gedcom(), Database()}), 1);
  EXPECT_NE(err_.find("is not a GEDCOM file; nothing written"),
            std::string::npos);
  // Not even the directory may be made when the input turns out not to be GEDCOM.
  EXPECT_FALSE(HostFileExists(Database()));
  EXPECT_EQ(Run({temp_.File("missing.ged"), Database()}), 1);
  EXPECT_NE(err_.find("cannot read"), std::string::npos) << err_;
}

TEST_F(ImportCommandTest, CharsetOptionOverridesTheHeader) {
  HeadlessPlatform platform;
  ASSERT_EQ(Run({"--charset", "utf-8", Gedcom(), Database()}), 0) << err_;
  IndividualRecord person;
  person = IndividualAt(Database() + "/", 1);
  // The bytes C3 A9 are é in UTF-8, and é is 82 in code page 437, the form stored here. Read as
  // ANSEL, as the header declares, they would not give this one character.
  EXPECT_EQ(NameTextAt(Database() + "/", person.given1), "Ren\x82");
}

TEST_F(ImportCommandTest, DeclaredAnselThatReadsAsUtf8IsPointedOut) {
  // The header declares ANSEL while the name holds UTF-8 bytes; the import still succeeds and only
  // adds the advice.
  ASSERT_EQ(Run({Gedcom(), Database()}), 0) << err_;
  EXPECT_NE(out_.find("import again with --charset UTF-8"),
            std::string::npos)
      << out_;
}

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

class ImportCommandUsageTest : public ::testing::TestWithParam<UsageCase> {};

// One check covers all cases: status 2, and the synopsis printed after the error.
TEST_P(ImportCommandUsageTest, UsageErrorsExitWithTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(RunImport(GetParam().arguments, out, err), 2);
  EXPECT_NE(err.str().find("usage: linden-import"), std::string::npos);
}

// The cases fail at different points of ParseOptions: the wrong number of paths at the operand
// count, EBCDIC at the character set name, the unknown option and the missing value already in
// ParseCommandLine. CharsetWithoutValue gives both paths, so that the missing value is its only
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCommandUsageTest,
    ::testing::Values(UsageCase{"NoArguments", {}},
                      UsageCase{"OnlyTheFile", {"a.ged"}},
                      UsageCase{"ThreePaths", {"a.ged", "b", "c"}},
                      UsageCase{"UnknownOption", {"--fast", "a.ged", "b"}},
                      UsageCase{"UnknownCharset",
                                {"--charset", "EBCDIC", "a.ged", "b"}},
                      UsageCase{"CharsetWithoutValue", {"a.ged", "b",
                                                         "--charset"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Runs the import with files limited to 100 bytes, so that its first
// write fails.
int RunWithSmallFiles(ImportCommandTest& test,
                      std::vector<std::string> arguments) {
  struct rlimit saved;
  // -1 is no exit status of the command, so a limit that cannot be read or set fails the caller's
  // comparison with 1.
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return -1;
  // By default SIGXFSZ ends the process; when it is ignored, the write fails with "File too
  // large", which the import can report.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 100;
  int status = -1;
  if (setrlimit(RLIMIT_FSIZE, &small) == 0) {
    status = test.Run(std::move(arguments));
    // The limit holds for the whole process, so it is lifted before the test goes on, and the
    // signal handler is put back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  std::signal(SIGXFSZ, previous);
  return status;
}

// A write that fails takes back every file and folder the import made,
// and says which file and why.
TEST_F(ImportCommandTest, AFailedWriteLeavesNothingItMadeParentsIncluded) {
  // None of the three levels exists, so the import has to make "new" and "new/parents" as well as
  // "DB".
  std::string database = temp_.File("new/parents/DB");
  EXPECT_EQ(RunWithSmallFiles(*this, {Gedcom(), database}), 1);
  EXPECT_NE(err_.find("cannot write " + database +
                      "/INDIV2.DAT: File too large; nothing written"),
            std::string::npos)
      << err_;
  // With "new" gone, everything below it is gone too, so this one check covers the files and all
  // three folders.
  EXPECT_FALSE(HostFileExists(temp_.File("new")));
}

TEST_F(ImportCommandTest, FoldersThatWereThereStay) {
  // Made before the import, so it is not among the import's own paths; only "DB" below it may be
  // removed.
  std::filesystem::create_directories(temp_.File("kept"));
  EXPECT_EQ(RunWithSmallFiles(*this, {Gedcom(), temp_.File("kept/DB")}), 1);
  EXPECT_TRUE(HostFileExists(temp_.File("kept")));
  EXPECT_FALSE(HostFileExists(temp_.File("kept/DB")));
}

}  // namespace
