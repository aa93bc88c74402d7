// SPDX-License-Identifier: MIT
#include "ui/text_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "ui/console.h"
#include "ui/console_device.h"

namespace {

// Draws framed windows on the 1-based text screen and runs the menu or key wait that may follow.
// ShowTextWindow checks its arguments, and MeasureWindow turns the record and the items into the
// box from which rows and columns are taken. A menu then finds a hot key per item and loops:
// ApplyMenuKey works out what a key does without touching the screen, while RunMenu repaints and
// stores the result. Writes share the console's cursor and colours, so their order matters. The
// enumerators index kCheckMessages and must keep its order.
enum WindowCheck {
  kCheckItems,
  kCheckPosition,
  kCheckEdge,
  kCheckHotKeys,
};

constexpr std::string_view kCheckMessages[] = {
    "Error: Windows - text array dimensioned incorrectly",
    "Error: Windows - part of window is off screen",
    "Error: Windows - Edge line type incorrect",
    "Error: Windows - No unique character",
};

// kFrames fills these members by position, so a change of their order must be made in its rows
// too.
struct FrameCharacters {
  char topLeft;
  char topRight;
  char bottomLeft;
  char bottomRight;
  char vertical;
  char horizontal;
};

// The explicit cast lets codes above 127 stand inside the braces of kFrames where char is signed;
// a bare 218 would be a narrowing error there.
constexpr char Cp(int code) { return static_cast<char>(code); }

// Indexed by the edge type.
constexpr FrameCharacters kFrames[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},
    {Cp(218), Cp(191), Cp(192), Cp(217), Cp(179), Cp(196)},
    {Cp(201), Cp(187), Cp(200), Cp(188), Cp(186), Cp(205)},
};

// The cells a window covers, 1-based and inclusive; `width` is the length
// of the longest item.
struct WindowBox {
  int top;
  int left;
  int bottom;
  int right;
  int width;
};

// These checks guard the program's own menus: a failure ends the run.
[[noreturn]] void FailCheck(WindowCheck check) {
  ResetDisplay();
  // The message starts where the cursor stands: at the caller's position when a check fails before
  // drawing, after the last thing drawn when the hot keys fail.
  WriteLine(kCheckMessages[check]);
  Console().EndRun(0);
  std::abort();  // not reached: the device ends the run
}

void WriteAt(int row, int column, int fore, int back, std::string_view text) {
  MoveCursor(row, column, false);
  SetColours(fore, back);
  WriteText(text);
}

WindowBox MeasureWindow(const TextWindow& window,
                        std::span<const std::string> items) {
  size_t width = 0;
  for (const std::string& item : items) width = std::max(width, item.size());
  // Two border rows surround the items: top 11 with 5 items ends at row 17. The sums are 64-bit so
  // that a huge item count is compared with the screen limits before it is narrowed to int.
  const int64_t bottom = int64_t{window.top} + int64_t(items.size()) + 1;
  // The 3 stands for two blanks and the right border: left 20 with width 35 ends at column 58.
  const int64_t right = int64_t{window.left} + int64_t(width) + 3;
  if (window.top < 1 || window.left < 1 || bottom > kScreenRows ||
      right > kScreenColumns) {
    FailCheck(kCheckPosition);
  }
  return WindowBox{window.top, window.left, static_cast<int>(bottom),
                   static_cast<int>(right), static_cast<int>(width)};
}

// Cuts nothing as long as `width` is that of the longest item, as MeasureWindow sets it.
std::string PaddedItem(const std::string& item, int width) {
  std::string text = item;
  text.resize(width, ' ');
  return text;
}

void DrawBorderRow(const TextWindow& window, const WindowBox& box, int row,
                   char leftCorner, char rightCorner, char horizontal) {
  std::string border(1, leftCorner);
  // The two extra cells lie over the blanks beside the item text, so border rows and item rows are
  // both width + 4 cells long.
  border.append(box.width + 2, horizontal);
  border.push_back(rightCorner);
  WriteAt(row, box.left, window.frameFore, window.frameBack, border);
}

void DrawItemRow(const TextWindow& window, const WindowBox& box,
                 const FrameCharacters& frame, int row,
                 const std::string& item) {
  const std::string vertical(1, frame.vertical);
  // Only the left border is positioned; the text and the right border follow from where the cursor
  // was left, so nothing may move it in between.
  WriteAt(row, box.left, window.frameFore, window.frameBack, vertical);
  SetColours(window.textFore, window.textBack);
  WriteText(" " + PaddedItem(item, box.width) + " ");
  SetColours(window.frameFore, window.frameBack);
  WriteText(vertical);
}

// Writes a title or footer centred over a border row.
void DrawCaption(const WindowBox& box, int row, std::string_view text, int fore,
                 int back) {
  if (text.empty()) return;
  // Box columns 20 to 58 and a text of 36 give (79 - 36) / 2 = 21; the odd cell left over falls to
  // the right of the text.
  const int column = (box.left + box.right + 1 - int(text.size())) / 2;
  WriteAt(row, column, fore, back, text);
}

void DrawWindow(const TextWindow& window, const WindowBox& box,
                const FrameCharacters& frame,
                std::span<const std::string> items, std::string_view title,
                std::string_view footer) {
  DrawBorderRow(window, box, box.top, frame.topLeft, frame.topRight,
                frame.horizontal);
  for (size_t i = 0; i < items.size(); ++i) {
    DrawItemRow(window, box, frame, box.top + 1 + int(i), items[i]);
  }
  DrawBorderRow(window, box, box.bottom, frame.bottomLeft, frame.bottomRight,
                frame.horizontal);
  // Captions overwrite border cells, so they come after both border rows.
  DrawCaption(box, box.top, title, window.titleFore, window.titleBack);
  DrawCaption(box, box.bottom, footer, window.footerFore, window.footerBack);
}

// One character per item: the first of its text (leading blanks dropped,
// letters in capitals) that no earlier item has taken.
std::string BuildHotKeys(std::span<const std::string> items) {
  std::string hotKeys;
  for (const std::string& item : items) {
    const size_t first = item.find_first_not_of(' ');
    const size_t before = hotKeys.size();
    // An item of blanks only makes `first` npos, so the loop does not run and the check below ends
    // the program. Blanks after the first other character do count as candidates.
    for (size_t i = first; i < item.size(); ++i) {
      const char c = UpperCaseLetter(item[i]);
      if (hotKeys.find(c) != std::string::npos) continue;
      hotKeys.push_back(c);
      break;
    }
    if (hotKeys.size() == before) FailCheck(kCheckHotKeys);
  }
  return hotKeys;
}

// Repaints the text cells of one item, numbered from 1, so item 1 lies on the row below the top
// border. The padding makes the highlight equally wide on every item.
void PaintItem(const TextWindow& window, const WindowBox& box,
               std::span<const std::string> items, int item, bool highlighted) {
  const int fore = highlighted ? window.selectFore : window.textFore;
  const int back = highlighted ? window.selectBack : window.textBack;
  WriteAt(box.top + item, box.left + 2, fore, back,
          PaddedItem(items[item - 1], box.width));
}

// What one key does to the menu.
struct MenuStep {
  int current;
  bool chosen;
  bool cancelled;
};

// Returns the item to highlight and whether the menu ends. The arrows stop at the first and last
// item instead of wrapping round.
MenuStep ApplyMenuKey(KeyCode key, int current, int count,
                      const std::string& hotKeys) {
  // Hot keys are stored in capitals, so a typed letter is folded the same way: 'p' finds 'P'.
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  if (key == kKeyUp) return {current > 1 ? current - 1 : current, false, false};
  if (key == kKeyDown) {
    return {current < count ? current + 1 : current, false, false};
  }
  if (key == kKeyEnter) return {current, true, false};
  if (key == kKeyEscape) return {current, false, true};
  // Larger codes, such as those of the arrow keys, must not reach the cast, which would cut them
  // down to some unrelated character.
  if (key > 0 && key < 255) {
    const size_t p = hotKeys.find(static_cast<char>(key));
    // Hot keys stand in item order, so position 0 belongs to item 1.
    if (p != std::string::npos) return {int(p) + 1, true, false};
  }
  return {current, false, false};
}

void RunMenu(TextWindow& window, const WindowBox& box,
             std::span<const std::string> items) {
  const int count = static_cast<int>(items.size());
  int current = window.result;
  // The last item is not accepted as a start: with 5 items, 4 is kept but 5 becomes 1. A single
  // item starts at 1 whatever the entry value.
  if (current < 1 || current > count - 1) current = 1;
  window.result = 0;
  const std::string hotKeys = BuildHotKeys(items);
  int highlighted = current;
  PaintItem(window, box, items, current, true);
  for (;;) {
    const MenuStep step = ApplyMenuKey(ReadKey(), current, count, hotKeys);
    current = step.current;
    // Comes before the checks for the end, so an item chosen by hot key is shown highlighted when
    // the menu returns.
    if (current != highlighted) {
      PaintItem(window, box, items, highlighted, false);
      PaintItem(window, box, items, current, true);
      highlighted = current;
    }
    if (step.cancelled) {
      window.result = -1;
      return;
    }
    if (step.chosen) {
      window.result = static_cast<int16_t>(current);
      return;
    }
  }
}

void RunAnyKey(TextWindow& window) {
  KeyCode key = kKeyNone;
  while (key == kKeyNone) key = ReadKey();
  window.result = static_cast<int16_t>(key);
}

}  // namespace

void ShowTextWindow(TextWindow& window, std::span<const std::string> items,
                    std::string_view title, std::string_view footer) {
  // Read before anything is drawn, since drawing moves the cursor that is put back at the end.
  const int cursorRow = CursorRow();
  const int cursorColumn = CursorColumn();
  if (items.empty()) FailCheck(kCheckItems);
  const WindowBox box = MeasureWindow(window, items);
  // Must precede the drawing, because the edge type is used as an index into kFrames.
  if (window.edgeType < EdgeBlank || window.edgeType > EdgeDouble) {
    FailCheck(kCheckEdge);
  }
  DrawWindow(window, box, kFrames[window.edgeType], items, title, footer);
  if (window.mode == ModeMenu) {
    RunMenu(window, box, items);
  } else if (window.mode == ModeAnyKey) {
    RunAnyKey(window);
  } else {
    window.result = 0;
  }
  MoveCursor(cursorRow, cursorColumn);
}
