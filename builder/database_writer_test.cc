// SPDX-License-Identifier: MIT
#include "builder/database_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/test_support.h"

namespace {

struct DirectoryCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::vector<std::string> files;  // made in the directory first
  HeldDatabase held;
  bool allowed;
  std::string message;  // part of the error
};

class PrepareDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(PrepareDirectoryTest, DecidesWhetherTheDirectoryTakesADatabase) {
  const DirectoryCase& c = GetParam();
  TempDirectory dir;
  // Only the file names matter to the check; the content is a filler.
  for (const std::string& file : c.files) WriteHostFile(dir.File(file), "x");
  std::string error;
  EXPECT_EQ(PrepareDatabaseDirectory(dir.path(), c.held, error), c.allowed)
      << error;
  // An empty message is found in any string, so the accepted cases demand nothing of the error
  // text.
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  if (c.allowed && c.held == HeldDatabase::kReplace) {
    for (const std::string& file : c.files) {
      // notes.txt is the one file expected to survive, which shows that replacing removes database
      // files and leaves others alone.
      EXPECT_EQ(HostFileExists(dir.File(file)), file == "notes.txt") << file;
    }
  }
}

// INDIV2.BAK shows that the extension has to match as well, and the mixed-case names show that
// case does not matter, either for refusing or for removing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrepareDirectoryTest,
    ::testing::Values(
        DirectoryCase{"Empty", {}, HeldDatabase::kRefuse, true, ""},
        DirectoryCase{"OtherFiles", {"notes.txt", "INDIV2.BAK"},
                      HeldDatabase::kRefuse, true, ""},
        DirectoryCase{"LowerCaseName", {"name2.dat"}, HeldDatabase::kRefuse,
                      false, "already holds a database (name2.dat); choose a "
                             "new directory"},
        DirectoryCase{"OffersForce", {"MARR2.DAT"},
                      HeldDatabase::kRefuseOrForce, false,
                      "; choose a new directory, or give --force"},
        DirectoryCase{"Replaced", {"Indiv2.Dat", "NOTES2.DAT", "notes.txt"},
                      HeldDatabase::kReplace, true, ""}),
    [](const auto& info) { return info.param.name; });

TEST(PrepareDirectory, AMissingDirectoryIsTakenAndAFileIsNot) {
  TempDirectory dir;
  std::string error;
  // Both levels of the path are missing, and that still counts as a directory that can be made
  // later.
  EXPECT_TRUE(PrepareDatabaseDirectory(dir.File("new/deeper"),
                                       HeldDatabase::kRefuse, error));
  WriteHostFile(dir.File("plain"), "x");
  EXPECT_FALSE(PrepareDatabaseDirectory(dir.File("plain"),
                                        HeldDatabase::kRefuse, error));
  EXPECT_NE(error.find("plain is not a directory"), std::string::npos);
}

// Element 0 of each vector stands for the header record, so three elements hold individuals 1 and
// 2, and a vector of one element gives a file with a header only.
BuiltDatabase TwoPeople() {
  BuiltDatabase built;
  built.individuals.resize(3);
  built.individualCount = 2;
  built.marriages.resize(1);
  built.names.resize(1);
  built.notes.resize(1);
  return built;
}

// Cuts and pads: the count of bytes asked for, whatever the records hold.
TEST(WriteDatabaseFiles, FileSizesFollowTheirLimits) {
  TempDirectory dir;
  BuiltDatabase built = TwoPeople();
  built.individualFileBytes = 10;
  built.marriageFileBytes = 70000;  // past one write buffer of zeros
  MadePaths made;
  std::string error;
  ASSERT_TRUE(WriteDatabaseFiles(built, dir.path(), FileCreation::kNew, made,
                                 error))
      << error;
  // The cut falls inside the header: a blank, then a ten-wide count field of nine blanks and "2".
  // Ten bytes stop just short of the digit.
  EXPECT_EQ(ReadHostFile(dir.File("INDIV2.DAT")), "          ");
  std::string marriages = ReadHostFile(dir.File("MARR2.DAT"));
  EXPECT_EQ(marriages.size(), 70000u);
  // The search starts after the header, which holds a count. There are no marriage records, so all
  // the rest must be padding.
  EXPECT_EQ(marriages.find_first_not_of('\0', kMarriageRecordSize),
            std::string::npos);
  // Without a limit, the file is exactly its header record.
  EXPECT_EQ(ReadHostFile(dir.File("NOTES2.DAT")).size(),
            static_cast<size_t>(kNoteRecordSize));
}

// A new database never replaces a file, and takes back what it made.
TEST(WriteDatabaseFiles, AnExistingFileStopsANewDatabase) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.File("a"));
  // NAME2.DAT is third in writing order, so INDIV2.DAT and MARR2.DAT have already been made when
  // opening it fails. That gives the clean-up something to remove, while this file must stay.
  WriteHostFile(dir.File("a/NAME2.DAT"), "kept");
  MadePaths made;
  std::string error;
  EXPECT_FALSE(WriteDatabaseFiles(TwoPeople(), dir.path() + "/a",
                                  FileCreation::kNew, made, error));
  EXPECT_NE(error.find("cannot write " + dir.path() + "/a/NAME2.DAT: File "
                       "exists"),
            std::string::npos)
      << error;
  EXPECT_EQ(ReadHostFile(dir.File("a/NAME2.DAT")), "kept");
  EXPECT_FALSE(HostFileExists(dir.File("a/INDIV2.DAT")));
  // The lists are emptied by the clean-up, so the same object can be used for the next two writes.
  EXPECT_TRUE(made.files.empty());

  WriteHostFile(dir.File("file"), "x");
  // The walk stops at the plain file before making anything, and kReplace does not help, since it
  // applies to the four files and not to the folders above them.
  EXPECT_FALSE(WriteDatabaseFiles(TwoPeople(), dir.File("file/db"),
                                  FileCreation::kReplace, made, error));
  EXPECT_NE(error.find(dir.File("file") + " is not a directory"),
            std::string::npos)
      << error;
  // A folder made before one that cannot be made goes again.
  EXPECT_FALSE(WriteDatabaseFiles(TwoPeople(),
                                  dir.File("new/" + std::string(300, 'n')),
                                  FileCreation::kReplace, made, error));
  // A name of 300 letters is longer than common file systems allow, so "new" is made and the
  // folder below it fails. The message names the path that failed.
  EXPECT_NE(error.find("cannot make directory " + dir.File("new/nnn")),
            std::string::npos)
      << error;
  EXPECT_FALSE(HostFileExists(dir.File("new")));
}

}  // namespace
