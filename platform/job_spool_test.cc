// SPDX-License-Identifier: MIT
#include "platform/job_spool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/kit/test_support.h"

namespace {

// A job of several pieces, read back in pieces and whole, again after a
// refused reading, and empty for the next job.
TEST(JobSpoolTest, HoldsTheJobForEveryRetryUntilEmptied) {
  JobSpool spool;
  ASSERT_TRUE(OpenJobSpool(spool));
  std::string job;
  for (int i = 0; i < 3; ++i) {
    // The 150000 bytes exceed two reads of 65536, so reading crosses piece borders that differ
    // from those of the appends.
    const std::string piece(50000, static_cast<char>('a' + i));
    ASSERT_TRUE(AppendJobSpool(spool, piece));
    job += piece;
  }
  EXPECT_EQ(spool.size, static_cast<int64_t>(job.size()));
  int pieces = 0;
  // Accepts the first piece and refuses the second; the full reading below must start again at the
  // first byte.
  EXPECT_FALSE(ReadJobSpool(spool, [&](std::string_view) { return ++pieces < 2; }));
  std::string read;
  EXPECT_TRUE(ReadJobSpool(spool, [&](std::string_view piece) {
    read.append(piece);
    return true;
  }));
  EXPECT_EQ(read, job);
  std::string mapped;
  EXPECT_TRUE(MapJobSpool(spool, [&](std::string_view whole) {
    mapped = whole;
    return true;
  }));
  EXPECT_EQ(mapped, job);
  EmptyJobSpool(spool);
  ASSERT_TRUE(AppendJobSpool(spool, "next"));
  EXPECT_TRUE(MapJobSpool(spool, [&](std::string_view whole) {
    // Equality with the whole view also shows that nothing of the earlier 150000 bytes is left in
    // the job.
    return whole == "next";
  }));
  CloseJobSpool(spool);
  EXPECT_FALSE(AppendJobSpool(spool, "closed"));
}

TEST(JobSpoolTest, NoTemporaryDirectoryNoSpool) {
  TempDirectory temp;
  const char* previous = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string kept = previous != nullptr ? previous : "";
  ::setenv("TMPDIR", temp.File("missing").c_str(), 1);
  JobSpool spool;
  // Neither the unnamed nor the named file can be made in a directory that does not exist.
  EXPECT_FALSE(OpenJobSpool(spool));
  // An unset variable is restored as unset, not as an empty one.
  if (previous != nullptr) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
