// SPDX-License-Identifier: MIT
#include "command/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

using std::chrono::milliseconds;

// Drives the progress line with made-up times counted from `progress.start`, so no test has to
// sleep, and reads the drawing from a string stream instead of the terminal. Emptying the stream
// before a step leaves only that step's output to check. The state of the shown line outlives each
// test, so a test that draws must also end its line.
TEST(ProgressLineTest, TextGivesCountTotalShareAndRate) {
  EXPECT_EQ(ProgressText("worksheets", 1200, 30000, 1.0),
            "1,200 of 30,000 worksheets (4%), 1,200 a second");
  EXPECT_EQ(ProgressText("lines", 1234567, 2000000, 2.0),
            "1,234,567 of 2,000,000 lines (61%), 617,283 a second");
  // A total of 0 leaves out the share and 0 seconds the rate, which avoids both divisions.
  EXPECT_EQ(ProgressText("records", 0, 0, 0.0), "0 of 0 records");
}

TEST(ProgressLineTest, AppearsAfterASecondAndGoesAwayAtTheEnd) {
  std::ostringstream terminal;
  ProgressLine progress;
  StartProgress(progress, true, "linden-sheet", "worksheets", 100, &terminal);
  const auto start = progress.start;
  StepProgressAt(progress, 10, start + milliseconds(900));
  EXPECT_EQ(terminal.str(), "") << "shown before a second had passed";

  StepProgressAt(progress, 20, start + milliseconds(1000));
  EXPECT_EQ(terminal.str(),
            "\rlinden-sheet: 20 of 100 worksheets (20%), 20 a second");

  // Not drawn again within a quarter of a second.
  terminal.str("");
  StepProgressAt(progress, 21, start + milliseconds(1100));
  EXPECT_EQ(terminal.str(), "");
  // Exactly 250 ms after the last drawing is already due; the rate is 100 / 1.25 = 80.
  StepProgressAt(progress, 100, start + milliseconds(1250));
  EXPECT_EQ(terminal.str(),
            "\rlinden-sheet: 100 of 100 worksheets (100%), 80 a second");
  // Less one for the leading "\r", which takes no column.
  const size_t width = terminal.str().size() - 1;

  terminal.str("");
  EndProgress(progress);
  EXPECT_EQ(terminal.str(), "\r" + std::string(width, ' ') + "\r");
}

TEST(ProgressLineTest, AShorterLineCoversTheLongerOne) {
  std::ostringstream terminal;
  ProgressLine progress;
  StartProgress(progress, true, "linden-import", "lines", 100000, &terminal);
  StepProgressAt(progress, 99999, progress.start + milliseconds(1000));
  const size_t width = terminal.str().size() - 1;
  NextProgressStage(progress, "records", 10);
  // NextProgressStage read the real clock; this moves the stage onto the made-up time, so one
  // record in one second gives a rate of 1.
  progress.stageStart = progress.start + milliseconds(1000);
  terminal.str("");
  StepProgressAt(progress, 1, progress.start + milliseconds(2000));
  const std::string line = terminal.str();
  EXPECT_EQ(line.rfind("\rlinden-import: 1 of 10 records (10%), 1 a second", 0),
            0u)
      << line;
  EXPECT_EQ(line.size() - 1, width) << "the longer line shows through";
  // Sets the shared width to 0, so that no later call writes to this local stream once it is gone.
  EndProgress(progress);
}

TEST(ProgressLineTest, HiddenForAMessageAndDrawnAgainAtTheNextStep) {
  std::ostringstream terminal;
  ProgressLine progress;
  StartProgress(progress, true, "linden-sheet", "worksheets", 4, &terminal);
  StepProgressAt(progress, 1, progress.start + milliseconds(2000));
  terminal.str("");
  HideProgress();
  EXPECT_EQ(terminal.str().front(), '\r');
  EXPECT_EQ(terminal.str().back(), '\r');
  terminal.str("");
  // Only 10 ms after the last drawing: the line is drawn because hiding it lifted the wait.
  StepProgressAt(progress, 2, progress.start + milliseconds(2010));
  EXPECT_NE(terminal.str().find("2 of 4 worksheets"), std::string::npos);
  EndProgress(progress);
}

TEST(ProgressLineTest, NothingWhenNotWanted) {
  std::ostringstream terminal;
  ProgressLine progress;
  StartProgress(progress, false, "linden-sheet", "worksheets", 4, &terminal);
  // Five seconds would be long enough to draw, so only `wanted` holds the line back.
  StepProgressAt(progress, 3, progress.start + milliseconds(5000));
  EndProgress(progress);
  HideProgress();
  EXPECT_EQ(terminal.str(), "");
}

}  // namespace
