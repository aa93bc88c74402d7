// SPDX-License-Identifier: MIT
#include "ui/console.h"

#include <charconv>
#include <climits>

#include "ui/console_device.h"

namespace {

// The text and cursor functions change only this model; the device gets to see it in
// PresentScreen, ReadKey and PollKey.
ScreenModel screen;
// Not owned here. The bell, tone, present and key functions use it without a null test, so a
// device must be installed before them.
ConsoleDevice* device = nullptr;
void (*keyWaitHook)() = nullptr;

// Leaves the cursor alone, so callers place it themselves. The new bottom row takes the current
// colours, not those of the row above.
void ScrollUp() {
  for (int row = 0; row < kScreenRows - 1; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      screen.cells[row][column] = screen.cells[row + 1][column];
    }
  }
  const uint8_t attribute = ScreenAttribute(screen.fore, screen.back);
  for (auto& cell : screen.cells[kScreenRows - 1]) {
    cell = ScreenCell{' ', attribute};
  }
}

void ResolvePendingScroll() {
  if (!screen.pendingScroll) return;
  ScrollUp();
  screen.pendingScroll = false;
  screen.cursorRow = kScreenRows;
  screen.cursorColumn = 1;
}

// Filling row 3 from column 1 with 80 characters leaves the cursor at 4,1 with wrapped set, so a
// following WriteLineEnd adds no empty row. An 81st character clears the flag, and line ends count
// again.
void PutCharacter(uint8_t code) {
  ResolvePendingScroll();
  screen.wrapped = false;
  screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] =
      ScreenCell{code, ScreenAttribute(screen.fore, screen.back)};
  if (screen.cursorColumn < kScreenColumns) {
    ++screen.cursorColumn;
    return;
  }
  if (screen.cursorRow < kScreenRows) {
    ++screen.cursorRow;
    screen.cursorColumn = 1;
    screen.wrapped = true;
  } else {
    // The cursor stays at 25,80, which lets a full screen be drawn without losing its top row.
    screen.pendingScroll = true;
  }
}

// Moves the cursor back one cell for a Backspace in ReadLine.
void StepBack() {
  screen.pendingScroll = false;
  screen.wrapped = false;
  if (screen.cursorColumn > 1) {
    --screen.cursorColumn;
  } else if (screen.cursorRow > 1) {
    --screen.cursorRow;
    screen.cursorColumn = kScreenColumns;
  }
}

// Blanks around the number are dropped, and an all-blank text is 0. The plus sign is removed by
// hand because from_chars does not accept one: " +7 " gives 7. Text after the digits, or a value
// beyond 32 bits, fails.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    value = 0;
    return true;
  }
  size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end;
}

}  // namespace

ConsoleDevice& Console() { return *device; }
ConsoleDevice* InstalledConsoleDevice() { return device; }
void InstallConsoleDevice(ConsoleDevice* newDevice) { device = newDevice; }

ScreenModel& Screen() { return screen; }

void ResetScreenModel() { screen = ScreenModel{}; }

uint8_t ScreenAttribute(int fore, int back) {
  // Foreground 14 on background 1 gives 16 + 14 = 30. The masks keep each part in its own bits, so
  // background 9 counts as 1.
  return static_cast<uint8_t>(((back & 7) << 4) | (fore & 15));
}

void SetColours(int fore, int back) {
  screen.fore = static_cast<int16_t>(fore & 15);
  screen.back = static_cast<int16_t>(back & 7);
}

void ClearScreen() {
  const uint8_t attribute = ScreenAttribute(screen.fore, screen.back);
  for (auto& row : screen.cells) {
    for (auto& cell : row) cell = ScreenCell{' ', attribute};
  }
  MoveCursor(1, 1);
}

void MoveCursor(int row, int column) {
  if (row < 1) row = 1;
  if (row > kScreenRows) row = kScreenRows;
  if (column < 1) column = 1;
  if (column > kScreenColumns) column = kScreenColumns;
  screen.cursorRow = static_cast<int16_t>(row);
  screen.cursorColumn = static_cast<int16_t>(column);
  // Both flags describe the last written character, so an explicit move drops them; otherwise the
  // next line end could be swallowed at the new place.
  screen.wrapped = false;
  screen.pendingScroll = false;
}

void MoveCursor(int row, int column, bool visible) {
  MoveCursor(row, column);
  ShowCursor(visible);
}

void SetCursorShape(int firstScanLine, int lastScanLine) {
  screen.cursorStart = static_cast<int16_t>(firstScanLine);
  screen.cursorEnd = static_cast<int16_t>(lastScanLine);
}

void ShowCursor(bool visible) { screen.cursorVisible = visible ? -1 : 0; }

int CursorRow() { return screen.cursorRow; }
int CursorColumn() { return screen.cursorColumn; }

void WriteText(std::string_view text) {
  // Every byte is a character, control bytes included: a line end is only
  // ever written with WriteLineEnd.
  for (char c : text) PutCharacter(static_cast<uint8_t>(c));
}

void WriteLineEnd() {
  if (screen.pendingScroll) {
    // The delayed scroll is itself the line end: it leaves the cursor at 25,1, and going on would
    // scroll a second time.
    ResolvePendingScroll();
    return;
  }
  if (screen.wrapped) {
    screen.wrapped = false;
    return;
  }
  screen.cursorColumn = 1;
  if (screen.cursorRow < kScreenRows) {
    ++screen.cursorRow;
  } else {
    // On the bottom row the text moves up instead of the cursor moving down.
    ScrollUp();
  }
}

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
}

std::string FormatNumber(int32_t value) {
  std::string digits = std::to_string(value);
  if (value >= 0) digits.insert(digits.begin(), ' ');
  digits.push_back(' ');
  return digits;
}

void WriteNumber(int32_t value) { WriteText(FormatNumber(value)); }

std::string FormatNumberField(int32_t value, int width) {
  std::string digits = std::to_string(value);
  // The value 1234 in a width of 3 becomes "%1234", wider than the field, so what follows it on
  // the row shifts right.
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

void WriteNumberField(int32_t value, int width) {
  WriteText(FormatNumberField(value, width));
}

void TabToColumn(int column) {
  // Without this cap the loop below would never end, because the cursor wraps after column 80 and
  // cannot reach a higher one.
  if (column > kScreenColumns) column = kScreenColumns;
  if (screen.cursorColumn > column) WriteLineEnd();
  while (screen.cursorColumn < column) WriteText(" ");
}

std::string ReadLine(std::string_view prompt) {
  WriteText(prompt);
  ShowCursor(true);
  std::string text;
  for (;;) {
    KeyCode key = ReadKey();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!text.empty()) {
        text.pop_back();
        // Writing the blank moves the cursor forward again, so a second step back is needed to
        // stand on the erased cell.
        StepBack();
        WriteText(" ");
        StepBack();
      }
    } else if (key == kKeyEscape) {
      while (!text.empty()) {
        text.pop_back();
        StepBack();
        WriteText(" ");
        StepBack();
      }
    } else if (key >= 32 && key <= 255 && text.size() < 255) {
      text.push_back(static_cast<char>(key));
      WriteText(std::string_view(&text.back(), 1));
    } else {
      // A printable key also ends up here once the entry holds 255 characters; the entry and the
      // screen stay as they are.
      Bell();
    }
  }
  WriteLineEnd();
  return text;
}

int32_t ReadNumber(std::string_view prompt) {
  std::string question(prompt);
  question += "? ";
  for (;;) {
    int32_t value = 0;
    // Only a failed parse repeats the question, so Enter alone returns 0 at once.
    if (ParseWholeNumber(ReadLine(question), value)) return value;
    WriteLine("Redo from start");
  }
}

void Bell() { device->Bell(); }
void Tone(int frequency, int ticks) { device->Tone(frequency, ticks); }
void PresentScreen() { device->Present(screen); }
void ResetDisplay() { PresentScreen(); }

KeyCode ReadKey() {
  // The hook runs before the device starts to wait; PollKey does not block and leaves it out.
  if (keyWaitHook != nullptr) keyWaitHook();
  return device->ReadKey(screen);
}

void InstallKeyWaitHook(void (*hook)()) { keyWaitHook = hook; }
KeyCode PollKey() { return device->PollKey(screen); }

std::string ScreenRowText(int row) {
  std::string text;
  // A row outside 1 to 25 gives an empty string rather than 80 characters.
  if (row < 1 || row > kScreenRows) return text;
  for (const auto& cell : screen.cells[row - 1]) {
    text.push_back(static_cast<char>(cell.code));
  }
  return text;
}
