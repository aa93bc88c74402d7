// SPDX-License-Identifier: MIT
// A progress line on the terminal for long work of the command-line
// programs: "linden-sheet: 1,200 of 30,000 worksheets (4%), 1,150 a second".
// It appears only when standard error is a terminal and the work has taken
// more than a second, is drawn again at most four times a second, and is
// taken away at the end (and before any message written through
// CommandMessages()). Nothing ever reaches a pipe or a file.
#ifndef LINDEN_COMMAND_PROGRESS_LINE_H_
#define LINDEN_COMMAND_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

using ProgressClock = std::chrono::steady_clock;

struct ProgressLine {
  bool wanted = false;  // else every operation does nothing
  std::ostream* terminal = nullptr;
  std::string program;  // "linden-sheet"
  std::string unit;     // "worksheets"
  int64_t total = 0;
  int64_t done = 0;
  ProgressClock::time_point start;       // of the whole work
  ProgressClock::time_point stageStart;  // of the count now shown
  ProgressClock::time_point drawnAt;
};

// Whether a program shows progress: standard error is a terminal and the
// user did not ask for quiet.
bool ProgressWanted(bool quiet);

// Starts counting towards `total`; the line goes to standard error unless
// `terminal` names another stream (tests).
void StartProgress(ProgressLine& progress, bool wanted,
                   std::string_view program, std::string_view unit,
                   int64_t total, std::ostream* terminal = nullptr);
// Goes on with the next stage of the same work, counted afresh in its own
// unit ("lines", then "records"); the second before the line first
// appears still counts from the start of the work.
void NextProgressStage(ProgressLine& progress, std::string_view unit,
                       int64_t total);
// `done` of the total are done; draws the line when it is due.
void StepProgress(ProgressLine& progress, int64_t done);
void StepProgressAt(ProgressLine& progress, int64_t done,
                    ProgressClock::time_point now);
// Takes the line away.
void EndProgress(ProgressLine& progress);
// Takes away whichever progress line is shown; it comes back at its next
// step.
void HideProgress();

// The text of the line, without the program name: "1,200 of 30,000
// worksheets (4%), 1,150 a second".
std::string ProgressText(std::string_view unit, int64_t done, int64_t total,
                         double seconds);

#endif  // LINDEN_COMMAND_PROGRESS_LINE_H_
