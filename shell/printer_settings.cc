// SPDX-License-Identifier: MIT
#include "shell/printer_settings.h"

#include <algorithm>
#include <string_view>

#include "shell/config_file.h"
#include "shell/title_screen.h"
#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

// Runs the printer menu as a loop: it draws the present values, lets the user pick an item,
// carries the item out and draws again, so a change shows at once. The picked number indexes a
// table whose rows say what to do and, for plain numbers, which setting to fill and how to ask.
// Changes go straight into the shared run settings; they reach the configuration file only through
// the save item or Esc. Margins, paper sizes and printer codes all go through the same three-digit
// entry, with prompts below the menu.
constexpr std::string_view kPrinterMenuTitle =
    " Output to the printer will be: ";
constexpr int kMenuTop = 3;
constexpr int kMenuLeft = 3;
// Distance from the menu's left edge to the "Present values:" column.
constexpr int kPresentValuesOffset = 40;
constexpr int kValueColumn = kMenuLeft + kPresentValuesOffset;
constexpr int kPromptRow = kMenuTop + 15;
constexpr int kPromptColumn = kMenuLeft + 20;
constexpr int kCodeCount = 5;

using CodeList = std::array<uint8_t, kCodeCount>;

enum class PrinterAction {
  kProceed,
  kToggleCompressed,
  kCompressOnCodes,
  kCompressOffCodes,
  kNumber,
  kToggleNotes,
  kSave,
};

// `setting` and `prompt` are used only by kNumber rows; the others hold null and an empty text, so
// EnterNumber must not be called for them.
struct PrinterMenuRow {
  std::string_view text;
  PrinterAction action;
  int16_t RunSettings::*setting;  // the number an item enters
  std::string_view prompt;
};

// The order is fixed by the window's result, which counts from 1: "4.  Top margin" is result 5 and
// element 4. A new item needs its place here and a higher kPrinterMenuItemCount.
constexpr PrinterMenuRow kPrinterMenu[kPrinterMenuItemCount] = {
    {"0.  Proceed to print", PrinterAction::kProceed, nullptr, ""},
    {"1.  Compressed (toggle)", PrinterAction::kToggleCompressed, nullptr, ""},
    {"2.  Compressed ON printer code", PrinterAction::kCompressOnCodes, nullptr,
     ""},
    {"3.  Compressed OFF printer code", PrinterAction::kCompressOffCodes,
     nullptr, ""},
    {"4.  Top margin", PrinterAction::kNumber, &RunSettings::topMargin,
     "Number of lines for top margin: "},
    {"5.  Bottom margin", PrinterAction::kNumber, &RunSettings::bottomMargin,
     "Number of lines for bottom margin: "},
    {"6.  Left margin", PrinterAction::kNumber, &RunSettings::leftMargin,
     "Number of spaces for left margin: "},
    {"7.  Right margin", PrinterAction::kNumber, &RunSettings::rightMargin,
     "Number of spaces for right margin: "},
    {"8.  Paper height", PrinterAction::kNumber, &RunSettings::paperHeight,
     "Number of lines for paper height: "},
    {"9.  Paper width", PrinterAction::kNumber, &RunSettings::paperWidth,
     "Number of spaces for paper width: "},
    {"P.  Print notes (toggle)", PrinterAction::kToggleNotes, nullptr, ""},
    {"S.  Save configuration", PrinterAction::kSave, nullptr, ""},
};

constexpr std::string_view kCodePrompts[kCodeCount] = {
    "First printer code: ",  "Second printer code: ", "Third printer code: ",
    "Fourth printer code: ", "Fifth printer code: ",
};

void WriteAt(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  WriteText(text);
}

// Codes appear as three decimal digits after a backslash, so 27 and 15 give "\027\015". Entries
// past `count` are leftovers and are not shown.
std::string CodeListText(const CodeList& codes, int16_t count) {
  if (count <= 0) return "No printer codes    ";
  std::string text;
  for (int i = 0; i < std::min<int>(count, kCodeCount); ++i) {
    const std::string digits = std::to_string(codes[i]);
    text += "\\" + std::string(3 - digits.size(), '0') + digits;
  }
  return text;
}

std::string Amount(int16_t value, std::string_view unit) {
  return FormatNumberField(value, 3) + " " + std::string(unit);
}

void WriteCodeListValue(int row, const CodeList& codes, int16_t count) {
  // Lists differ in length, up to 20 characters for five codes, so the old value is blanked before
  // the new one is written.
  WriteAt(row, kValueColumn, std::string(22, ' '));
  WriteAt(row, kValueColumn, CodeListText(codes, count));
}

void WritePresentValues(const RunSettings& s) {
  WriteAt(3, kValueColumn, "Present values:");
  // Both texts are 14 characters long, so either one fully covers the other. The two texts for the
  // notes match in the same way, at 17.
  WriteAt(5, kValueColumn,
          s.compressed == kTrue ? "Compressed    " : "Not compressed");
  WriteCodeListValue(6, s.compressOnCodes, s.compressOnCount);
  WriteCodeListValue(7, s.compressOffCodes, s.compressOffCount);
  WriteAt(8, kValueColumn, Amount(s.topMargin, "lines"));
  WriteAt(9, kValueColumn, Amount(s.bottomMargin, "lines"));
  WriteAt(10, kValueColumn, Amount(s.leftMargin, "spaces"));
  WriteAt(10, kValueColumn + 15, "Not Used Yet!");
  WriteAt(11, kValueColumn, Amount(s.rightMargin, "spaces"));
  WriteAt(12, kValueColumn, Amount(s.paperHeight, "lines"));
  WriteAt(13, kValueColumn, Amount(s.paperWidth, "spaces"));
  WriteAt(14, kValueColumn,
          s.printNotes == kTrue ? "Print Notes      " : "Notes not printed");
}

void EnterNumber(const PrinterMenuRow& row, RunSettings& settings) {
  WriteAt(kPromptRow, kPromptColumn, row.prompt);
  std::string digits;
  ReadDigits(digits);
  // Three digits give at most 999, which fits the 16-bit setting. Enter alone leaves `digits`
  // empty and the old value stands.
  if (!digits.empty()) settings.*row.setting = std::stoi(digits);
  WriteAt(kPromptRow, kPromptColumn, std::string(row.prompt.size() + 4, ' '));
}

// Asks for code `k` (0-based) until it is empty or at most 255; returns
// false when the user ended the list.
bool EnterCode(int k, CodeList& codes) {
  const int row = kPromptRow + k;
  for (;;) {
    MoveCursor(row, kPromptColumn, true);
    WriteText(kCodePrompts[k]);
    std::string digits;
    ReadDigits(digits);
    if (digits.empty()) return false;
    const int value = std::stoi(digits);
    if (value <= 255) {
      codes[k] = static_cast<uint8_t>(value);
      return true;
    }
    // Wipes the refused digits, at most three, before the loop writes the same prompt again. An
    // entry of 300 ends up here; 255 is still accepted.
    WriteAt(row, kPromptColumn + int(kCodePrompts[k].size()), "    ");
    Bell();
  }
}

void EnterCodeList(CodeList& codes, int16_t& count) {
  // The old list is dropped before the first prompt, so Enter there leaves no codes at all. The
  // count then grows with each accepted code, while array entries beyond it keep their old bytes.
  count = 0;
  for (int k = 0; k < kCodeCount; ++k) {
    if (!EnterCode(k, codes)) break;
    count = static_cast<int16_t>(k + 1);
  }
  for (int row = kPromptRow; row < kPromptRow + kCodeCount; ++row) {
    WriteAt(row, 1, std::string(79, ' '));
  }
}

// Any value other than kTrue turns into kTrue.
int16_t Toggled(int16_t flag) { return flag == kTrue ? kFalse : kTrue; }

void CarryOut(int item, ShellState& state) {
  RunSettings& s = state.settings;
  // Esc gives a result outside the items, and it saves without leaving the menu. The check also
  // keeps the table index below in range.
  if (item < 1 || item > kPrinterMenuItemCount) {
    SaveConfigFile(RunDatabaseDir(s), s);
    return;
  }
  const PrinterMenuRow& row = kPrinterMenu[item - 1];
  switch (row.action) {
    case PrinterAction::kProceed:
      break;
    case PrinterAction::kToggleCompressed:
      s.compressed = Toggled(s.compressed);
      break;
    case PrinterAction::kCompressOnCodes:
      EnterCodeList(s.compressOnCodes, s.compressOnCount);
      break;
    case PrinterAction::kCompressOffCodes:
      EnterCodeList(s.compressOffCodes, s.compressOffCount);
      break;
    case PrinterAction::kNumber:
      EnterNumber(row, s);
      break;
    case PrinterAction::kToggleNotes:
      s.printNotes = Toggled(s.printNotes);
      break;
    case PrinterAction::kSave:
      SaveConfigFile(RunDatabaseDir(s), s);
      break;
  }
}

}  // namespace

void FillPrinterMenuItems(
    std::array<std::string, kPrinterMenuItemCount>& items) {
  // `resize` pads a short text with blanks and would cut one longer than the width.
  for (int i = 0; i < kPrinterMenuItemCount; ++i) {
    items[i] = std::string(kPrinterMenu[i].text);
    items[i].resize(kPrinterMenuItemWidth, ' ');
  }
}

void PrinterSettingsMenu(ShellState& state) {
  SetNormalColours();
  ClearScreen();
  for (;;) {
    SetNormalColours();
    // Set on each pass, so the output is already the printer when the first item is picked.
    state.settings.outputTarget = OutputPrinter;
    state.window.result = 1;
    state.window.top = kMenuTop;
    state.window.left = kMenuLeft;
    WritePresentValues(state.settings);
    ShowTextWindow(state.window, state.printerMenuItems, kPrinterMenuTitle,
                   state.menuFooter);
    SetNormalColours();
    // Result 1 is "Proceed to print", the only item that leaves the loop, so CarryOut is not
    // called for it.
    if (state.window.result == 1) return;
    CarryOut(state.window.result, state);
  }
}

void ReadDigits(std::string& digits) {
  digits.clear();
  // Three keys at most: a key that is refused uses up its turn.
  for (int turn = 0; turn < 3; ++turn) {
    const KeyCode key = WaitKey();
    if (key == kKeyEnter) break;
    if (key >= '0' && key <= '9') {
      digits.push_back(static_cast<char>(key));
      WriteText(std::string_view(&digits.back(), 1));
    } else {
      Bell();
    }
  }
  // Padding counts accepted digits, not keys: '4', 'x', '2' gives "42" and then "042". With no
  // digit the string stays empty, which callers read as "no entry".
  if (!digits.empty()) digits.insert(0, 3 - digits.size(), '0');
}
