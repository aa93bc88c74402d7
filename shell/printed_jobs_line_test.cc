// SPDX-License-Identifier: MIT
#include "shell/printed_jobs_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintedJobsLineTest, SaysWhereTheJobsWentWithinTheRow) {
  const std::string deep = "/home/ann/" + std::string(70, 'd') + "/p-0002.pdf";
  struct Case {
    PrintedPdfJobs jobs;
    std::string line;
  };
  const Case cases[] = {
      {{0, "/tmp/p-0001.pdf", false}, ""},
      {{1, "/tmp/p-0001.pdf", false}, "PDF written to /tmp/p-0001.pdf"},
      {{3, "/tmp/p-0003.pdf", false},
       "3 PDF jobs written, the last to /tmp/p-0003.pdf"},
      {{1, "lp", true}, "PDF sent to lp"},
      {{12, "lpr", true}, "12 PDF jobs sent to lpr"},
      // Too long: the path loses its beginning.
      {{1, deep, false},
       "PDF written to ..." + deep.substr(deep.size() - 62)},
      // A name of the host in UTF-8 shows in the screen's characters.
      {{1, "/tmp/Z\xC3\xBCrich.pdf", false},
       "PDF written to /tmp/Z\x81rich.pdf"},
  };
  for (const Case& c : cases) {
    const std::string line = PrintedJobsLine(c.jobs, 80);
    EXPECT_EQ(line, c.line) << c.jobs.last;
    EXPECT_LE(line.size(), 80u);
  }
}

}  // namespace
