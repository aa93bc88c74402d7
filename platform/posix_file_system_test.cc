// SPDX-License-Identifier: MIT
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/run_time_error.h"
#include "tests/kit/test_support.h"

namespace {

// A small tree of mixed-case host names:
//   Paf/Data/{NAME2.DAT, indiv2.dat, .hidden.dat, NOEXT, Sub/, .Cache/}
//   Paf/Both/{NAME2.DAT, Name2.dat, name2.dat}
//   g\u00e9n\u00e9alogie/   (UTF-8 on the host)
// C: is the tree's root, D: its Paf directory, B: a directory that is not
// there, A: unmapped.
class PosixFileSystemTest : public testing::Test {
 protected:
  // Builds the tree and points the drives at it before each test, so a test may delete or change
  // files without affecting the next.
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string& root = temp.path();
    fs::create_directories(root + "/Paf/Data/Sub");
    fs::create_directories(root + "/Paf/Data/.Cache");
    fs::create_directories(root + "/Paf/Both");
    // The literal is split before "alogie" because the "a" would otherwise be read as one more
    // digit of the hex escape.
    fs::create_directories(root + "/g\xc3\xa9n\xc3\xa9" "alogie");
    for (const char* name : {"NAME2.DAT", "indiv2.dat", ".hidden.dat",
                             "NOEXT"}) {
      // Each file holds its own name, so a test can tell from the content whether a file was
      // touched.
      WriteHostFile(root + "/Paf/Data/" + name, name);
    }
    for (const char* name : {"NAME2.DAT", "Name2.dat", "name2.dat"}) {
      WriteHostFile(root + "/Paf/Both/" + name, name);
    }
    DriveMap drives;
    drives.roots['B' - 'A'] = root + "/Floppy";
    drives.roots['C' - 'A'] = root;
    // This root ends in a separator and C:'s does not, so both forms of a root are exercised.
    drives.roots['D' - 'A'] = root + "/Paf/";
    files.SetDrives(drives);
    // The working directory belongs to the whole process. It moves to the tree for the relative
    // paths and has to be put back for later tests.
    previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(root);
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the process has left the tree by the
    // time `temp` goes.
    std::filesystem::current_path(previousDirectory);
  }

  std::string Host(std::string_view dosPath) {
    return HostPath(dosPath, files.drives());
  }

  TempDirectory temp;
  PosixFileSystem files;
  std::filesystem::path previousDirectory;
};

// The two answers are independent: a pattern can match a directory and a file at once, and a path
// that names nothing has both false.
struct ExistenceCase {
  const char* path;
  bool directory;
  bool file;
};

// Wildcards follow DOS: "NAME2?.DAT" finds NAME2.DAT because a "?" at the end of the name may
// stand for nothing, while "NAME?2.DAT" needs a character before the 2. A wildcard in an earlier
// component, as in "C:\PAF\*\NAME2.DAT", finds nothing.
const ExistenceCase kExistenceCases[] = {
    {"C:\\PAF\\DATA\\", true, false},
    {"C:\\PAF\\DATA", true, false},
    {"c:/paf/data/", true, false},
    {"C:\\PAF\\DATA\\\\", true, false},
    {"C:\\PAF\\DATA\\NAME2.DAT", false, true},
    {"C:\\PAF\\DATA\\NAME2.DAT\\", false, true},
    {"C:\\PAF\\DATA\\INDIV2.DAT", false, true},
    {"C:\\PAF\\DATA\\.HIDDEN.DAT", false, true},
    {"C:\\PAF\\DATA\\.CACHE", true, false},
    {"C:\\PAF\\DATA\\SUB\\", true, false},
    {"C:\\PAF\\DATA\\*.DAT", false, true},
    {"C:\\PAF\\DATA\\*", true, true},  // Sub and NOEXT
    {"C:\\PAF\\DATA\\*.*", true, true},
    {"C:\\PAF\\DATA\\S*", true, false},
    {"C:\\PAF\\DATA\\NAME?.DAT", false, true},
    {"C:\\PAF\\DATA\\NAME2?.DAT", false, true},
    {"C:\\PAF\\DATA\\NAME?2.DAT", false, false},
    {"C:\\PAF\\DATA\\*.TXT", false, false},
    {"C:\\PAF\\*", true, false},
    {"C:\\PAF\\MISSING\\", false, false},
    {"C:\\PAF\\MISSING\\NAME2.DAT", false, false},
    {"C:\\PAF\\DATA\\NAME2.DAT\\X", false, false},
    {"C:\\PAF\\*\\NAME2.DAT", false, false},
    {"C:", true, false},
    {"c:", true, false},
    {"C:\\", true, false},
    {"C:X", true, false},  // drive form: the third character is not read
    {"\\", true, false},
    {"/", true, false},
    {"A:", false, false},
    {"A:\\", false, false},
    {"a:\\", false, false},
    {"A:\\PAF\\", false, false},
    {"B:\\", false, false},  // mapped, but the directory is not there
    {"D:\\DATA\\NAME2.DAT", false, true},
    {"D:DATA", true, false},
    {"1:\\", false, false},
    {"", false, false},
    {"C:\\PAF\\DA\x01TA", false, false},
    {"PAF\\DATA\\NAME2.DAT", false, true},  // the working directory
    {"paf/data", true, false},
    {"C:\\G\x82N\x82" "ALOGIE", true, false},  // é in code page 437
    {"C:\\G\x90N\x90" "ALOGIE", true, false},  // É
    {"C:\\G\x82*", true, false},
};

TEST_F(PosixFileSystemTest, ExistenceChecksFollowTheDosRules) {
  for (const ExistenceCase& c : kExistenceCases) {
    EXPECT_EQ(files.DirectoryExists(c.path), c.directory) << c.path;
    EXPECT_EQ(files.FileExists(c.path), c.file) << c.path;
  }
}

TEST_F(PosixFileSystemTest, AbsoluteHostPathsWorkWithEitherSeparator) {
  std::string slashes = temp.path() + "/paf/data/name2.dat";
  std::string backslashes = slashes;
  // The whole path is turned round, the temporary directory's part included, so a path with no
  // drive letter must work from the host's root with backslashes too.
  for (char& c : backslashes) {
    if (c == '/') c = '\\';
  }
  EXPECT_TRUE(files.FileExists(slashes));
  EXPECT_TRUE(files.FileExists(backslashes));
  EXPECT_TRUE(files.DirectoryExists(temp.path() + "\\PAF\\"));
}

TEST_F(PosixFileSystemTest, EveryComponentIsResolvedWithoutRegardToCase) {
  const std::string root = temp.path();
  // An empty `host` means the path cannot be resolved. Among three names that differ only in case
  // the exact spelling wins; "nAME2.DAT" has no exact match and takes NAME2.DAT, the first in byte
  // order. A missing last component such as "New File.Txt" keeps its given case, and a relative
  // path stays relative.
  struct {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\PAF\\DATA\\NAME2.DAT", root + "/Paf/Data/NAME2.DAT"},
      {"c:\\paf\\data\\indiv2.DAT", root + "/Paf/Data/indiv2.dat"},
      {"C:\\PAF\\BOTH\\name2.dat", root + "/Paf/Both/name2.dat"},  // exact
      {"C:\\PAF\\BOTH\\Name2.dat", root + "/Paf/Both/Name2.dat"},  // exact
      {"C:\\PAF\\BOTH\\nAME2.DAT", root + "/Paf/Both/NAME2.DAT"},  // first
      {"C:\\PAF\\DATA\\New File.Txt", root + "/Paf/Data/New File.Txt"},
      {"C:\\G\x90N\x90" "ALOGIE\\X", root + "/g\xc3\xa9n\xc3\xa9" "alogie/X"},
      {"C:\\PAF\\MISSING\\X", ""},
      {"A:\\X", ""},
      {"PAF\\DATA", "Paf/Data"},
  };
  for (const auto& c : cases) EXPECT_EQ(Host(c.dos), c.host) << c.dos;
}

TEST_F(PosixFileSystemTest, WritingCreatesTheNameAsGivenOrUsesAMatch) {
  FileHandle file;
  ASSERT_EQ(files.OpenFile("C:\\PAF\\DATA\\PRINT.DAT", FileMode::kAppend,
                           file), 0);
  int64_t written = 0;
  EXPECT_EQ(files.WriteBytes(file, "one\r\n", written), 0);
  files.CloseFile(file);
  // Opened again in another case, the path must lead to the existing PRINT.DAT, so the second line
  // lands behind the first.
  ASSERT_EQ(files.OpenFile("c:\\paf\\data\\print.dat", FileMode::kAppend,
                           file), 0);
  EXPECT_EQ(files.WriteBytes(file, "two\r\n", written), 0);
  // The count is for one call, not the file: three letters, CR and LF make 5, although the file
  // now holds 10 bytes.
  EXPECT_EQ(written, 5);
  files.CloseFile(file);
  EXPECT_EQ(ReadHostFile(temp.path() + "/Paf/Data/PRINT.DAT"),
            "one\r\ntwo\r\n");
  EXPECT_FALSE(HostFileExists(temp.path() + "/Paf/Data/print.dat"));
  // kWrite in a third spelling must empty the same file rather than create another.
  ASSERT_EQ(files.OpenFile("c:\\paf\\data\\Print.Dat", FileMode::kWrite,
                           file), 0);
  files.CloseFile(file);
  EXPECT_EQ(ReadHostFile(temp.path() + "/Paf/Data/PRINT.DAT"), "");
}

TEST_F(PosixFileSystemTest, ReadsRecordsAtOffsetsAndStopsShortAtTheEnd) {
  WriteHostFile(temp.path() + "/Paf/Data/REC.DAT", "0123456789");
  FileHandle file;
  ASSERT_EQ(files.OpenFile("C:\\PAF\\DATA\\rec.dat", FileMode::kRead, file),
            0);
  uint8_t buffer[8];
  // Starting from -1 shows that ReadAt sets the count itself.
  int32_t got = -1;
  EXPECT_EQ(files.ReadAt(file, 2, buffer, 4, got), 0);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "2345");
  // Only bytes 7, 8 and 9 are left, so 3 of the 8 arrive and the call still succeeds.
  EXPECT_EQ(files.ReadAt(file, 7, buffer, 8, got), 0);
  EXPECT_EQ(got, 3);
  // An offset beyond the end also succeeds, with nothing read; only a negative one is an error.
  EXPECT_EQ(files.ReadAt(file, 20, buffer, 8, got), 0);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(files.ReadAt(file, -1, buffer, 8, got), kErrorBadRecordNumber);
  int64_t length = 0;
  EXPECT_EQ(files.FileLength(file, length), 0);
  EXPECT_EQ(length, 10);
  files.CloseFile(file);
  EXPECT_EQ(file.descriptor, -1);
}

struct OpenCase {
  const char* path;
  FileMode mode;
  int16_t error;
};

TEST_F(PosixFileSystemTest, FailedOpensGiveTheirErrorNumbers) {
  // Nothing has the FIFO open for writing, so a blocking open for reading would hang the test. The
  // non-blocking open returns at once and CheckOpened then refuses it as no regular file.
  ASSERT_EQ(::mkfifo((temp.path() + "/Paf/Data/PIPE").c_str(), 0600), 0);
  // A missing last component gives file not found, a missing directory before it path not found.
  // A: has no root and B: has one that is not there, yet both count as a disk that is not ready.
  const OpenCase cases[] = {
      {"C:\\PAF\\DATA\\NOPE.DAT", FileMode::kRead, kErrorFileNotFound},
      {"C:\\PAF\\NOPE\\NAME2.DAT", FileMode::kRead, kErrorPathNotFound},
      {"C:\\PAF\\NOPE\\PRINT.DAT", FileMode::kAppend, kErrorPathNotFound},
      {"C:\\PAF\\DATA\\NAME2.DAT\\X", FileMode::kRead, kErrorPathNotFound},
      {"C:\\PAF\\DATA", FileMode::kRead, kErrorPathFileAccess},
      {"C:\\PAF\\DATA\\", FileMode::kAppend, kErrorPathFileAccess},
      {"C:\\PAF\\DATA\\SUB", FileMode::kWrite, kErrorPathFileAccess},
      {"C:\\PAF\\DATA\\PIPE", FileMode::kRead, kErrorPathFileAccess},
      {"C:\\PAF\\DATA\\*.DAT", FileMode::kRead, kErrorBadFileNameText},
      {"C:\\PAF\\DATA\\A\x07.DAT", FileMode::kWrite, kErrorBadFileNameText},
      {"", FileMode::kRead, kErrorBadFileNameText},
      {"A:\\NAME2.DAT", FileMode::kRead, kErrorDiskNotReady},
      {"B:\\NAME2.DAT", FileMode::kAppend, kErrorDiskNotReady},
  };
  for (const OpenCase& c : cases) {
    // A new handle for each case lets the -1 below show that the failed open did not store a
    // descriptor.
    FileHandle file;
    EXPECT_EQ(files.OpenFile(c.path, c.mode, file), c.error) << c.path;
    EXPECT_EQ(file.descriptor, -1) << c.path;
  }
}

// Runs `operation` as an unprivileged user when the tests run as root, so
// that file permissions apply; returns its result.
template <typename Operation>
int AsUnprivilegedUser(Operation operation) {
  if (::geteuid() != 0) return operation();
  // The user is changed in a child process because root cannot be regained after setuid; the
  // parent goes on as root.
  pid_t child = ::fork();
  if (child == 0) {
    // The group has to change first, since after setuid the process may no longer change it. The
    // child leaves through _exit, so the exit handlers it inherited from the test program do not
    // run.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
    ::_exit(operation());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The result travels as an exit status, so it must lie between 0 and 255, and 255 also stands
  // for a failed change of user. A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PosixFileSystemTest, UnreadableFileGivesPermissionDenied) {
  std::string secret = temp.path() + "/Paf/Data/SECRET.DAT";
  WriteHostFile(secret, "x");
  // Mode 0 does not stop root from reading, hence the detour through AsUnprivilegedUser below.
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  // The other user must be able to pass through each directory, so that the refusal comes from the
  // file itself and not from the way to it.
  for (const char* directory :
       {"", "/Paf", "/Paf/Data"}) {
    ::chmod((temp.path() + directory).c_str(), 0755);
  }
  // The lambda returns the number instead of checking it, because a failed expectation in the
  // child would not reach the parent's results.
  int error = AsUnprivilegedUser([&] {
    FileHandle file;
    return static_cast<int>(
        files.OpenFile("C:\\PAF\\DATA\\SECRET.DAT", FileMode::kRead, file));
  });
  EXPECT_EQ(error, kErrorPermissionDenied);
}

TEST_F(PosixFileSystemTest, WritingToAFullDeviceGivesDiskFull) {
  FileHandle file;
  // /dev/full accepts an open and fails each write with ENOSPC. It is a device but no terminal, so
  // CheckOpened lets it through for writing.
  ASSERT_EQ(files.OpenFile("/dev/full", FileMode::kAppend, file), 0);
  int64_t written = -1;
  EXPECT_EQ(files.WriteBytes(file, "worksheet\r\n", written), kErrorDiskFull);
  // The -1 set above has become 0: the count is reset even when not one byte goes out.
  EXPECT_EQ(written, 0);
  files.CloseFile(file);
}

TEST_F(PosixFileSystemTest, DeleteRemovesOneFileAndNeverAPattern) {
  // SingleFile refuses the pattern before anything is removed, and the next line checks that a
  // file it would match is still there.
  EXPECT_EQ(files.DeleteFile("C:\\PAF\\DATA\\*.DAT"), kErrorBadFileNameText);
  EXPECT_TRUE(HostFileExists(temp.path() + "/Paf/Data/NAME2.DAT"));
  EXPECT_EQ(files.DeleteFile("C:\\PAF\\DATA\\NOPE.DAT"), kErrorFileNotFound);
  EXPECT_EQ(files.DeleteFile("C:\\PAF\\DATA\\SUB"), kErrorPathFileAccess);
  EXPECT_EQ(files.DeleteFile("C:\\PAF\\NOPE\\X"), kErrorPathNotFound);
  // Deleting also finds its file without regard to case.
  EXPECT_EQ(files.DeleteFile("c:\\paf\\data\\indiv2.DAT"), 0);
  EXPECT_FALSE(HostFileExists(temp.path() + "/Paf/Data/indiv2.dat"));
}

TEST_F(PosixFileSystemTest, ALinkAtTheLastComponentIsNeverWrittenThrough) {
  const std::string data = temp.path() + "/Paf/Data/";
  std::filesystem::create_directories(temp.path() + "/Outside");
  const std::string kept = temp.path() + "/Outside/KEPT.TXT";
  const std::string missing = temp.path() + "/Outside/EVIL.TXT";
  WriteHostFile(kept, "kept");
  ASSERT_EQ(::symlink(kept.c_str(), (data + "LINK.TXT").c_str()), 0);
  // With a target that does not exist, an open that followed the link would create EVIL.TXT
  // outside the data directory; the check on `missing` below would show it.
  ASSERT_EQ(::symlink(missing.c_str(), (data + "Dangling.txt").c_str()), 0);
  ASSERT_EQ(::symlink((data + "Sub").c_str(), (data + "DIRLINK").c_str()), 0);
  for (const char* path : {"C:\\PAF\\DATA\\LINK.TXT", "c:\\paf\\data\\link.txt",
                           "C:\\PAF\\DATA\\DANGLING.TXT"}) {
    // Both modes are tried because each has its own flags in OpenFlags, and each must carry
    // O_NOFOLLOW.
    for (FileMode mode : {FileMode::kAppend, FileMode::kWrite}) {
      FileHandle file;
      EXPECT_EQ(files.OpenFile(path, mode, file), kErrorPathFileAccess)
          << path;
      EXPECT_EQ(file.descriptor, -1);
    }
    EXPECT_TRUE(files.LinkExists(path)) << path;
  }
  // The unchanged content shows that kWrite did not empty the link's target before the open was
  // refused.
  EXPECT_EQ(ReadHostFile(kept), "kept");
  EXPECT_FALSE(HostFileExists(missing));
  // Reading goes through a link: a database may be reached so.
  FileHandle file;
  EXPECT_EQ(files.OpenFile("C:\\PAF\\DATA\\LINK.TXT", FileMode::kRead, file),
            0);
  files.CloseFile(file);
  // A plain file, a directory, a missing name and a pattern: none of them is a link. The pattern
  // would match LINK.TXT but is refused as a pattern.
  for (const char* path : {"C:\\PAF\\DATA\\NAME2.DAT", "C:\\PAF\\DATA\\SUB",
                           "C:\\PAF\\DATA\\NOPE", "C:\\PAF\\DATA\\*.TXT"}) {
    EXPECT_FALSE(files.LinkExists(path)) << path;
  }
  // Deleting removes the link itself, also one that leads to a directory.
  for (const char* path : {"C:\\PAF\\DATA\\LINK.TXT",
                           "C:\\PAF\\DATA\\DANGLING.TXT",
                           "C:\\PAF\\DATA\\DIRLINK"}) {
    EXPECT_EQ(files.DeleteFile(path), 0) << path;
    EXPECT_FALSE(files.LinkExists(path)) << path;
  }
  // The targets outlive their links: the file keeps its content and the directory behind DIRLINK
  // is still there.
  EXPECT_EQ(ReadHostFile(kept), "kept");
  EXPECT_TRUE(files.DirectoryExists("C:\\PAF\\DATA\\SUB"));
}

TEST_F(PosixFileSystemTest, EveryNameOfAFileHasItsIdentity) {
  const std::string data = temp.path() + "/Paf/Data/";
  // A hard link is a second name for the same inode, while the symbolic link below only leads to
  // it; both must give one identity.
  ASSERT_EQ(::link((data + "NAME2.DAT").c_str(), (data + "HARD.TXT").c_str()),
            0);
  // The relative target is looked up from the link's own directory, so it finds NAME2.DAT beside
  // it.
  ASSERT_EQ(::symlink("NAME2.DAT", (data + "SOFT.TXT").c_str()), 0);
  FileIdentity name2;
  ASSERT_TRUE(files.IdentifyFile("C:\\PAF\\DATA\\NAME2.DAT", name2));
  // The same file by another case, another drive, both links, "." and ".." components, a relative
  // path and an absolute host path.
  const std::string names[] = {
      "c:\\paf\\data\\name2.dat",       "D:DATA\\HARD.TXT",
      "C:\\PAF\\DATA\\SOFT.TXT",        "C:\\PAF\\DATA\\.\\NAME2.DAT",
      "C:\\PAF\\DATA\\SUB\\..\\NAME2.DAT", "PAF/BOTH/../DATA/NAME2.DAT",
      data + "NAME2.DAT",
  };
  for (const std::string& path : names) {
    FileIdentity identity;
    EXPECT_TRUE(files.IdentifyFile(path, identity)) << path;
    EXPECT_EQ(identity, name2) << path;
  }
  FileIdentity other;
  // A different file must differ, or an identity that was the same for everything would pass the
  // loop above.
  EXPECT_TRUE(files.IdentifyFile("C:\\PAF\\DATA\\NOEXT", other));
  EXPECT_NE(other, name2);
  EXPECT_FALSE(files.IdentifyFile("C:\\PAF\\DATA\\NOPE", other));
  EXPECT_FALSE(files.IdentifyFile("C:\\PAF\\DATA\\*.DAT", other));
  FileHandle file;
  // Append is used because kWrite would refuse a file with two names. The identity taken from the
  // open descriptor must equal the one found by path.
  ASSERT_EQ(files.OpenFile("C:\\PAF\\DATA\\HARD.TXT", FileMode::kAppend, file),
            0);
  EXPECT_TRUE(files.IdentifyOpenFile(file, other));
  EXPECT_EQ(other, name2);
  files.CloseFile(file);
}

TEST_F(PosixFileSystemTest, WritingRefusesATerminalAndEmptyingAHardLink) {
  PseudoTerminal terminal;
  // Where no pseudo-terminal can be had, this part is left out and the hard link is still tested.
  if (terminal.ok()) {
    FileHandle file;
    EXPECT_EQ(files.OpenFile(terminal.path(), FileMode::kAppend, file),
              kErrorPathFileAccess);
    EXPECT_EQ(file.descriptor, -1);
    // Nothing may have reached the terminal, not even from the attempt to open it.
    EXPECT_EQ(terminal.Read(), "");
  }
  const std::string data = temp.path() + "/Paf/Data/";
  ASSERT_EQ(::link((data + "NAME2.DAT").c_str(), (data + "HARD.TXT").c_str()),
            0);
  FileHandle file;
  EXPECT_EQ(files.OpenFile("C:\\PAF\\DATA\\HARD.TXT", FileMode::kWrite, file),
            kErrorPathFileAccess);
  // SetUp wrote the file's own name into it, so this content shows that the file was not emptied
  // through its other name.
  EXPECT_EQ(ReadHostFile(data + "NAME2.DAT"), "NAME2.DAT");
}

TEST_F(PosixFileSystemTest, TildeStartsInAHomeDirectory) {
  const char* home = std::getenv("HOME");
  // A copy is taken because setenv may overwrite or free the string getenv returned. `home` itself
  // is used later only to tell an unset HOME from a set one.
  const std::string savedHome = home == nullptr ? "" : home;
  ::setenv("HOME", (temp.path() + "/Paf").c_str(), 1);
  // "~name" takes the directory from the password database, while "~" alone follows HOME. HOME now
  // points into the tree, so the two can be told apart.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  std::string name = user->pw_name;
  // The upper-case name shows that the user, too, is found without regard to case.
  for (char& c : name) c = static_cast<char>(std::toupper(c));
  const std::string userHome = user->pw_dir;
  const std::string root = temp.path();
  struct {
    std::string dos;
    std::string host;
  } cases[] = {
      {"~\\DATA\\NAME2.DAT", root + "/Paf/Data/NAME2.DAT"},
      {"~/data/New.txt", root + "/Paf/Data/New.txt"},
      {"~", root + "/Paf"},
      {"~" + name, userHome},
      {"~NO-SUCH-USER-HERE\\X", ""},
      {"PAF\\~\\X", ""},  // further on, "~" is a name
  };
  for (const auto& c : cases) EXPECT_EQ(Host(c.dos), c.host) << c.dos;
  EXPECT_TRUE(files.FileExists("~\\DATA\\NAME2.DAT"));
  EXPECT_TRUE(files.DirectoryExists("~\\"));
  FileHandle file;
  // Even for appending, an unknown user is a path error; no file named after the "~" text is
  // created.
  EXPECT_EQ(files.OpenFile("~NO-SUCH-USER-HERE\\X", FileMode::kAppend, file),
            kErrorPathNotFound);
  if (home == nullptr) {
    ::unsetenv("HOME");
  } else {
    ::setenv("HOME", savedHome.c_str(), 1);
  }
}

TEST(PosixFileSystemErrorTest, SystemErrorsMapToRunTimeErrorNumbers) {
  // EIO has no case of its own and checks the default. EROFS and EDQUOT check that further codes
  // in a group share its number.
  const struct {
    int error;
    int16_t number;
  } cases[] = {
      {ENOENT, kErrorFileNotFound},   {ENOTDIR, kErrorPathNotFound},
      {EACCES, kErrorPermissionDenied}, {EROFS, kErrorPermissionDenied},
      {ENOSPC, kErrorDiskFull},       {EDQUOT, kErrorDiskFull},
      {EMFILE, kErrorTooManyFiles},   {EISDIR, kErrorPathFileAccess},
      {ENAMETOOLONG, kErrorBadFileNameText}, {EIO, kErrorDeviceIo},
      {EBADF, kErrorBadFileName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberOf(c.error), c.number) << c.error;
  }
}

TEST(PosixFileSystemDefaultTest, DriveCIsTheHomeDirectoryAndAIsAbsent) {
  // Made without the fixture, whose SetUp replaces the default drives that are tested here.
  PosixFileSystem files;
  EXPECT_EQ(files.drives().roots['C' - 'A'], HomeDirectory());
  // "A:" goes through EntryExists and "B:\" through the three-character drive test, so both ways
  // must report an absent drive.
  EXPECT_FALSE(files.DirectoryExists("A:"));
  EXPECT_FALSE(files.DirectoryExists("B:\\"));
  FileHandle file;
  EXPECT_EQ(files.OpenFile("A:\\PRINT.DAT", FileMode::kAppend, file),
            kErrorDiskNotReady);
}

}  // namespace
