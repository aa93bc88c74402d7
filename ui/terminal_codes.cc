// SPDX-License-Identifier: MIT
#include "ui/terminal_codes.h"

#include <curses.h>

#include "platform/cp437.h"

namespace {

struct FunctionKeyRow {
  int curses;
  KeyCode key;
};

constexpr FunctionKeyRow kFunctionKeys[] = {
    {KEY_UP, kKeyUp},         {KEY_DOWN, kKeyDown},
    {KEY_LEFT, kKeyLeft},     {KEY_RIGHT, kKeyRight},
    {KEY_HOME, kKeyHome},     {KEY_END, kKeyEnd},
    {KEY_IC, kKeyInsert},     {KEY_DC, kKeyDelete},
    {KEY_PPAGE, kKeyPageUp},  {KEY_NPAGE, kKeyPageDown},
    {KEY_A1, kKeyHome},       {KEY_C1, kKeyEnd},  // keypad corners
    {KEY_A3, kKeyPageUp},     {KEY_C3, kKeyPageDown},
    {KEY_BTAB, kKeyShiftTab}, {KEY_BACKSPACE, kKeyBackspace},
    {KEY_ENTER, kKeyEnter},   {KEY_F(11), kKeyF11},
    {KEY_F(12), kKeyF12},
};

}  // namespace

KeyCode KeyFromFunctionKey(int code, const TerminalKeyCodes& named) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return ExtendedKey(59 + code - KEY_F(1));
  }
  for (const FunctionKeyRow& row : kFunctionKeys) {
    if (row.curses == code) return row.key;
  }
  if (code < 0) return kKeyNone;  // the "none" of the named keys
  if (code == named.ctrlLeft) return kKeyCtrlLeft;
  if (code == named.ctrlRight) return kKeyCtrlRight;
  if (code == named.ctrlHome) return kKeyCtrlHome;
  if (code == named.ctrlEnd) return kKeyCtrlEnd;
  return kKeyNone;
}

KeyCode KeyFromCharacter(char32_t character) {
  if (character == '\n' || character == '\r') return kKeyEnter;
  if (character == 127) return kKeyBackspace;
  if (character < 128) return static_cast<KeyCode>(character);
  // Characters whose glyph the PC shows for a control byte (an arrow, a
  // smiley) cannot be typed as that byte: it would read as a Ctrl key.
  int byte = Cp437FromUnicode(character);
  return byte >= 128 ? byte : kKeyNone;
}

ColourDepth ColourDepthOf(int colours, int colourPairs) {
  if (colours >= 16 && colourPairs >= 128) return ColourDepth::kSixteen;
  if (colours >= 8 && colourPairs >= 64) return ColourDepth::kEight;
  return ColourDepth::kMonochrome;
}

// Pairs are numbered so that light grey on black, the terminal's own
// pair 0 that cannot be changed, is the PC's attribute 0x07.
CellStyle StyleOfAttribute(uint8_t attribute, ColourDepth depth) {
  const int fore = attribute & 15;
  const int back = (attribute >> 4) & 7;
  CellStyle style;
  switch (depth) {
    case ColourDepth::kSixteen:
      style.pair = static_cast<int16_t>(((fore ^ 7) << 3) | back);
      break;
    case ColourDepth::kEight:
      style.pair = static_cast<int16_t>((((fore & 7) ^ 7) << 3) | back);
      style.bold = fore >= 8;
      break;
    case ColourDepth::kMonochrome:
      style.bold = fore >= 8;
      style.reverse = back != 0;
      break;
  }
  return style;
}

int16_t CursesColour(int pcColour, ColourDepth depth) {
  // The PC counts blue as bit 0 and red as bit 2, curses the other way.
  static constexpr int16_t kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int16_t colour = kLow[pcColour & 7];
  if (depth == ColourDepth::kSixteen && (pcColour & 8)) colour += 8;
  return colour;
}

bool PairColours(int pair, ColourDepth depth, int& fore, int& back) {
  const int pairs = depth == ColourDepth::kSixteen ? 128
                    : depth == ColourDepth::kEight ? 64
                                                   : 0;
  if (pair < 0 || pair >= pairs) return false;
  back = pair & 7;
  fore = (pair >> 3) ^ 7;
  return true;
}
