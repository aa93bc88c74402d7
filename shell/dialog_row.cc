// SPDX-License-Identifier: MIT
#include "shell/dialog_row.h"

#include <algorithm>

#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

// Holds a question and its answer to screen row 18. ReadDialogAnswer saves the rows below before
// the echo can run over them and puts them back once the line is read. WriteAboutAnswer then fits
// answer and message into the 80 columns, first by moving left and then by shortening the answer.
constexpr int kDialogRow = 18;
constexpr int kDialogColumn = 15;
constexpr std::string_view kShortenedMarker = "...";
// A shortened answer keeps at least this many characters, the marker
// included.
constexpr size_t kShortestShown = 16;

struct RowsBelowDialog {
  ScreenCell cells[kScreenRows - kDialogRow][kScreenColumns];
};

RowsBelowDialog SaveRowsBelowDialog() {
  RowsBelowDialog rows;
  // Cell rows count from 0, so index 18 is screen row 19, the first below the dialog.
  std::copy(&Screen().cells[kDialogRow][0],
            &Screen().cells[kScreenRows - 1][0] + kScreenColumns,
            &rows.cells[0][0]);
  return rows;
}

void RestoreRowsBelowDialog(const RowsBelowDialog& rows) {
  std::copy(&rows.cells[0][0],
            &rows.cells[kScreenRows - kDialogRow - 1][0] + kScreenColumns,
            &Screen().cells[kDialogRow][0]);
}

// The columns from `column` to the end of the row.
size_t Width(int column) {
  return static_cast<size_t>(kScreenColumns - column + 1);
}

// The end of `answer` in `room` characters, behind the marker.
std::string ShortenedFront(const std::string& answer, size_t room) {
  if (answer.size() <= room) return answer;
  if (room <= kShortenedMarker.size()) return std::string(room, '.');
  return std::string(kShortenedMarker) +
         answer.substr(answer.size() - (room - kShortenedMarker.size()));
}

}  // namespace

std::string ReadDialogAnswer(std::string_view prompt) {
  const RowsBelowDialog below = SaveRowsBelowDialog();
  MoveCursor(kDialogRow, kDialogColumn);
  SetNormalColours();
  std::string answer = ReadLine(prompt);
  RestoreRowsBelowDialog(below);
  BlankDialogRow();
  return answer;
}

void WriteAboutAnswer(const std::string& answer, std::string_view text) {
  int column = kDialogColumn;
  if (answer.size() + text.size() > Width(column)) {
    // With 53 characters of text and an answer of 43, least is 53 + 16 = 69, so the column moves
    // from 15 (66 wide) to 12 (69 wide).
    const size_t least = text.size() + std::min(kShortestShown, answer.size());
    while (column > 1 && least > Width(column)) --column;
  }
  // The inner minimum keeps the unsigned subtraction from wrapping when the text is wider than the
  // row; room is then 0.
  const size_t room = Width(column) - std::min(text.size(), Width(column));
  MoveCursor(kDialogRow, column);
  WriteText(ShortenedFront(answer, room) + std::string(text));
}

void BlankDialogRow() {
  MoveCursor(kDialogRow, 1);
  SetNormalColours();
  WriteText(std::string(kScreenColumns, ' '));
}
