// SPDX-License-Identifier: MIT
#include "command/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "tests/kit/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the output file functions on real files and checks what is left on disk. A test sets up
// what stands at the name, opens it for output, and where the open succeeds goes on to commit or
// discard. The bytes at the name show whether the old file survived, and the number of directory
// entries shows whether a temporary file was left over. The refusal callback steers open and
// commit: an empty string, as here, lets the file through, and any text stops it.
std::string NoRefusal(const FileIdentity&) { return {}; }

// The names in the directory, the temporary files included.
size_t EntryCount(const TempDirectory& dir) {
  // The iterator leaves out "." and "..", and a link counts as one entry whatever it leads to: an
  // untouched directory gives 0, OUT linked to REAL gives 2.
  const fs::directory_iterator entries(dir.path());
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

enum class Ending { kCommit, kDiscard };

struct ReplaceCase {
  const char* what;
  bool old;        // a file OUT exists before
  // Set only together with `old`: REAL is made only when `old` is set, and a link to a missing
  // file is itself replaced, which the checks in the loop do not expect.
  bool linked;     // OUT is a link to REAL
  Ending ending;
  const char* outBytes;   // OUT afterwards
};

TEST(OutputFileTest, RegularFilesAreReplacedOnlyWhenCommitted) {
  const ReplaceCase cases[] = {
      {"a new name", false, false, Ending::kCommit, "new"},
      {"an old file replaced", true, false, Ending::kCommit, "new"},
      {"an old file kept when discarded", true, false, Ending::kDiscard,
       "old"},
      {"the file behind a link replaced", true, true, Ending::kCommit, "new"},
      {"the file behind a link kept", true, true, Ending::kDiscard, "old"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so the entry count at the end holds only what this case made.
    TempDirectory dir;
    const std::string out = dir.File("OUT");
    const std::string real = c.linked ? dir.File("REAL") : out;
    if (c.old) WriteHostFile(real, "old");
    if (c.linked) fs::create_symlink(real, out);
    CommandOutputFile file;
    std::string error;
    ASSERT_TRUE(OpenOutputFile(out, NoRefusal, file, error)) << error;
    // A name here shows that the bytes go to a new file, which is what lets a discard bring the
    // old state back.
    EXPECT_FALSE(file.temporary.empty());
    EXPECT_EQ(WriteOutputFile(file, "new"), 0);
    // Nothing at the name changes while the file is written.
    EXPECT_EQ(HostFileExists(out) ? ReadHostFile(out) : "", c.old ? "old" : "");
    if (c.ending == Ending::kCommit) {
      EXPECT_TRUE(CommitOutputFile(file, NoRefusal, error)) << error;
    } else {
      DiscardOutputFile(file);
    }
    EXPECT_EQ(ReadHostFile(out), c.outBytes);
    // A commit must rename over REAL, not over OUT; otherwise the bytes would read the same but
    // the link would be gone.
    EXPECT_EQ(fs::is_symlink(out), c.linked);
    // No temporary file is left behind.
    EXPECT_EQ(EntryCount(dir), (c.linked ? 2u : 1u));
  }
}

// Mode 0604 is neither the 0600 of a private temporary file nor the 0644 a common umask gives, so
// finding it afterwards means it was carried over from the old file.
TEST(OutputFileTest, ReplacedFileKeepsItsPermissions) {
  TempDirectory dir;
  const std::string out = dir.File("OUT");
  WriteHostFile(out, "old");
  ::chmod(out.c_str(), 0604);
  CommandOutputFile file;
  std::string error;
  ASSERT_TRUE(OpenOutputFile(out, NoRefusal, file, error)) << error;
  ASSERT_TRUE(CommitOutputFile(file, NoRefusal, error)) << error;
  struct stat info;
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  // The mask drops the file type bits, which st_mode also holds, and keeps the permission, setuid,
  // setgid and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// A rename asks for write permission on the folder, not on the file it replaces, so the open
// itself has to turn a read-only file down.
TEST(OutputFileTest, FileThatMayNotBeWrittenIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDirectory dir;
  const std::string out = dir.File("OUT");
  WriteHostFile(out, "old");
  ::chmod(out.c_str(), 0444);
  CommandOutputFile file;
  std::string error;
  EXPECT_FALSE(OpenOutputFile(out, NoRefusal, file, error));
  EXPECT_EQ(error, "cannot write " + out + ": Permission denied");
  EXPECT_EQ(ReadHostFile(out), "old");
  EXPECT_EQ(EntryCount(dir), 1u);
}

TEST(OutputFileTest, LinkLeadingNowhereIsReplacedNotFollowed) {
  TempDirectory dir;
  const std::string out = dir.File("OUT");
  fs::create_symlink(dir.File("NOWHERE"), out);
  CommandOutputFile file;
  std::string error;
  ASSERT_TRUE(OpenOutputFile(out, NoRefusal, file, error)) << error;
  EXPECT_EQ(WriteOutputFile(file, "new"), 0);
  ASSERT_TRUE(CommitOutputFile(file, NoRefusal, error)) << error;
  // Had the link been followed, OUT would still be a link and NOWHERE would exist.
  EXPECT_FALSE(fs::is_symlink(out));
  EXPECT_EQ(ReadHostFile(out), "new");
  EXPECT_FALSE(HostFileExists(dir.File("NOWHERE")));
}

TEST(OutputFileTest, RefusedFileIsLeftAlone) {
  TempDirectory dir;
  const std::string out = dir.File("OUT");
  WriteHostFile(out, "old");
  auto refuse = [](const FileIdentity&) { return std::string("refused"); };
  CommandOutputFile file;
  std::string error;
  EXPECT_FALSE(OpenOutputFile(out, refuse, file, error));
  // The refusal's text comes back as it is, without "cannot write PATH" before it.
  EXPECT_EQ(error, "refused");
  EXPECT_EQ(ReadHostFile(out), "old");
  EXPECT_EQ(EntryCount(dir), 1u);
}

TEST(OutputFileTest, FileRefusedAtTheRenameStaysAndTheNewOneGoes) {
  TempDirectory dir;
  const std::string out = dir.File("OUT");
  WriteHostFile(out, "old");
  CommandOutputFile file;
  std::string error;
  ASSERT_TRUE(OpenOutputFile(out, NoRefusal, file, error)) << error;
  EXPECT_EQ(WriteOutputFile(file, "new"), 0);
  auto refuse = [](const FileIdentity&) { return std::string("refused"); };
  // The open was allowed and only the commit is refused, as when another file takes the name
  // during the writing. No discard follows, so the failed commit has to remove the temporary file
  // itself.
  EXPECT_FALSE(CommitOutputFile(file, refuse, error));
  EXPECT_EQ(error, "refused");
  EXPECT_EQ(ReadHostFile(out), "old");
  EXPECT_EQ(EntryCount(dir), 1u);
}

TEST(OutputFileTest, DevicesAndFifosAreWrittenDirectly) {
  TempDirectory dir;
  const std::string fifo = dir.File("FIFO");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The FIFO's read end is opened without blocking, so it returns at once with no writer there,
  // and the later open for writing finds its reader.
  for (const std::string& path : {std::string("/dev/null"), fifo}) {
    SCOPED_TRACE(path);
    // A FIFO opens for writing once a reader is there.
    int reader = path == fifo ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)
                              : -1;
    CommandOutputFile file;
    std::string error;
    ASSERT_TRUE(OpenOutputFile(path, NoRefusal, file, error)) << error;
    EXPECT_TRUE(file.temporary.empty());
    EXPECT_EQ(WriteOutputFile(file, "new"), 0);
    EXPECT_TRUE(CommitOutputFile(file, NoRefusal, error)) << error;
    // The pipe keeps the three bytes of "new" after the commit has closed the writing end, because
    // the reader is still open.
    if (reader >= 0) {
      char bytes[8] = {};
      EXPECT_EQ(::read(reader, bytes, sizeof bytes), 3);
      ::close(reader);
    }
  }
  // The one entry is the FIFO.
  EXPECT_EQ(EntryCount(dir), 1u);
}

TEST(OutputFileTest, MissingFolderIsNamedWithTheReason) {
  CommandOutputFile file;
  std::string error;
  EXPECT_FALSE(OpenOutputFile("/nonexistent-folder/OUT", NoRefusal, file,
                              error));
  EXPECT_EQ(error,
            "cannot write /nonexistent-folder/OUT: No such file or directory");
}

}  // namespace
