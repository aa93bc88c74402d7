// SPDX-License-Identifier: MIT
// The 80 x 25 PC text screen as a model in memory, and the console
// operations every screen of the program is written with. Rows and columns
// are 1-based; texts are code-page-437 bytes.
#ifndef LINDEN_UI_CONSOLE_H_
#define LINDEN_UI_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/key_codes.h"

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct ScreenCell {
  uint8_t code = ' ';
  uint8_t attribute = 0x07;  // background * 16 + foreground
};

struct ScreenModel {
  ScreenCell cells[kScreenRows][kScreenColumns];
  int16_t cursorRow = 1;
  int16_t cursorColumn = 1;
  int16_t cursorVisible = 0;   // flag: 0 or -1
  int16_t cursorStart = 6;     // first scan line of the cursor shape (0-7)
  int16_t cursorEnd = 7;       // last scan line
  int16_t fore = 7;            // current colours
  int16_t back = 0;
  // Set after the 80th column of a row was written: the cursor already
  // stands at the start of the next row, and a line end there is absorbed.
  bool wrapped = false;
  // Set after the last cell of row 25 was written without a line end: the
  // next character or line end scrolls first.
  bool pendingScroll = false;
};

// The one screen of the run.
ScreenModel& Screen();
// Puts the model back to its start: blanks in 7 on 0, cursor at 1,1.
void ResetScreenModel();

uint8_t ScreenAttribute(int fore, int back);

void SetColours(int fore, int back);
void ClearScreen();
// Moves the cursor; the visible form also sets whether it shows.
void MoveCursor(int row, int column);
void MoveCursor(int row, int column, bool visible);
void SetCursorShape(int firstScanLine, int lastScanLine);
void ShowCursor(bool visible);
int CursorRow();
int CursorColumn();

// Writes at the cursor in the current colours; wraps after column 80 and
// scrolls at the bottom (the last cell of row 25 alone does not scroll).
void WriteText(std::string_view text);
void WriteLineEnd();
void WriteLine(std::string_view text);
// " 25 " and "-5 ": the digits with a blank (or minus) before, blank after.
std::string FormatNumber(int32_t value);
void WriteNumber(int32_t value);
// Right-aligned in `width` columns as a "###" field; a value that does not
// fit is written whole after a "%".
std::string FormatNumberField(int32_t value, int width);
void WriteNumberField(int32_t value, int width);
// Blanks up to the given column of the current row (to the next row first
// when the cursor is already past it).
void TabToColumn(int column);

// Writes the prompt, echoes what is typed until Enter, moves to the next
// line and returns the text. Backspace removes the last character, Esc
// clears the entry.
std::string ReadLine(std::string_view prompt);
// Writes the prompt, "? " and reads a line until it holds a whole number;
// otherwise writes "Redo from start" and asks again. An empty line is 0.
int32_t ReadNumber(std::string_view prompt);

void Bell();
void Tone(int frequency, int ticks);
// Brings the visible screen up to date (the key reads do it themselves).
void PresentScreen();
// Text mode, display page 0: shows the model as it is.
void ResetDisplay();

// Blocking and non-blocking key reads (the program's own WaitKey sits on
// the blocking one).
KeyCode ReadKey();
KeyCode PollKey();
// Runs before every blocking key read: whatever must not stay open while
// the user decides (the database files) is closed there.
void InstallKeyWaitHook(void (*hook)());

// The text of one row (1-25) as code-page-437 bytes, 80 of them.
std::string ScreenRowText(int row);

#endif  // LINDEN_UI_CONSOLE_H_
