// SPDX-License-Identifier: MIT
#include "command/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <ostream>

namespace {

// Draws a progress line over itself on a terminal: a carriage return goes back to its start and
// spaces cover what is left of a longer text. A ProgressLine holds one job's counts and times,
// while `shown`, shared by the whole process, remembers which stream carries a line and how wide
// it is. StartProgress comes first; each step then passes through StepProgressAt, which decides
// whether Draw is due. EndProgress and HideProgress both blank through Clear, but only EndProgress
// stops later steps. Nothing locks `shown`, so calls must not overlap between threads.
constexpr auto kFirstShownAfter = std::chrono::seconds(1);
constexpr auto kDrawnEvery = std::chrono::milliseconds(250);
constexpr size_t kDefaultColumns = 80;

// What the terminal shows now: one progress line at most per process.
struct ShownLine {
  std::ostream* terminal = nullptr;
  size_t width = 0;  // 0: nothing shown
};
ShownLine shown;

// 1234567 as "1,234,567".
std::string Grouped(int64_t number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: in "1234567" before index 1 (6
    // left) and index 4 (3 left). The test for 0 keeps "123" from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return number < 0 ? "-" + text : text;
}

// Room on the terminal's line, keeping the last column free so that the
// line never wraps.
size_t Columns(const std::ostream* terminal) {
  winsize size{};
  // Only standard error is asked for its size; another stream gets 79 columns. A reported width of
  // 0 or 1 would leave no usable room.
  if (terminal == &std::cerr &&
      ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) {
    return size.ws_col - 1u;
  }
  return kDefaultColumns - 1;
}

void Clear() {
  if (shown.width == 0 || shown.terminal == nullptr) return;
  *shown.terminal << '\r' << std::string(shown.width, ' ') << '\r'
                  << std::flush;
  // With the width at 0 the next step counts the line as not showing and draws without waiting out
  // the interval.
  shown.width = 0;
}

void Draw(ProgressLine& progress, ProgressClock::time_point now) {
  const double seconds =
      std::chrono::duration<double>(now - progress.stageStart).count();
  std::string text =
      progress.program + ": " +
      ProgressText(progress.unit, progress.done, progress.total, seconds);
  text.resize(std::min(text.size(), Columns(progress.terminal)));
  const size_t width = text.size();
  // After 60 columns, a text of 50 gets 10 spaces.
  if (shown.width > width) text += std::string(shown.width - width, ' ');
  *progress.terminal << '\r' << text << std::flush;
  shown.terminal = progress.terminal;
  shown.width = std::max(width, shown.width);
  progress.drawnAt = now;
}

}  // namespace

bool ProgressWanted(bool quiet) {
  return !quiet && ::isatty(STDERR_FILENO) == 1;
}

void StartProgress(ProgressLine& progress, bool wanted,
                   std::string_view program, std::string_view unit,
                   int64_t total, std::ostream* terminal) {
  progress = ProgressLine{};
  progress.wanted = wanted;
  progress.terminal = terminal != nullptr ? terminal : &std::cerr;
  progress.program = program;
  progress.unit = unit;
  progress.total = total;
  progress.start = ProgressClock::now();
  progress.stageStart = progress.start;
  progress.drawnAt = progress.start;
}

void NextProgressStage(ProgressLine& progress, std::string_view unit,
                       int64_t total) {
  progress.unit = unit;
  progress.total = total;
  progress.done = 0;
  // `start` and `drawnAt` stay, so a new stage neither hides the line for another second nor draws
  // ahead of its turn.
  progress.stageStart = ProgressClock::now();
}

void StepProgress(ProgressLine& progress, int64_t done) {
  if (!progress.wanted) return;
  StepProgressAt(progress, done, ProgressClock::now());
}

void StepProgressAt(ProgressLine& progress, int64_t done,
                    ProgressClock::time_point now) {
  if (!progress.wanted) return;
  progress.done = done;
  if (now - progress.start < kFirstShownAfter) return;
  const bool showing = shown.width > 0 && shown.terminal == progress.terminal;
  if (showing && now - progress.drawnAt < kDrawnEvery) return;
  Draw(progress, now);
}

void EndProgress(ProgressLine& progress) {
  if (!progress.wanted) return;
  if (shown.terminal == progress.terminal) Clear();
  progress.wanted = false;
}

void HideProgress() { Clear(); }

std::string ProgressText(std::string_view unit, int64_t done, int64_t total,
                         double seconds) {
  std::string text =
      Grouped(done) + " of " + Grouped(total) + " " + std::string(unit);
  if (total > 0) {
    // Whole-number division cuts the share: 1,234,567 of 2,000,000 gives 61, not 62.
    text += " (" + std::to_string(done * 100 / total) + "%)";
  }
  if (seconds > 0) {
    text += ", " + Grouped(static_cast<int64_t>(done / seconds)) + " a second";
  }
  return text;
}
