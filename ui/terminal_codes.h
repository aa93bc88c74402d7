// SPDX-License-Identifier: MIT
// The terminal backend's tables: curses key codes to the program's key
// codes, and PC colours to curses colour pairs. Pure functions, so that
// they are tested without a terminal.
#ifndef LINDEN_UI_TERMINAL_CODES_H_
#define LINDEN_UI_TERMINAL_CODES_H_

#include <cstdint>

#include "ui/key_codes.h"

// Key codes that terminals report under names looked up at start-up
// (Ctrl with an arrow, Home or End); -1 when the terminal has none.
struct TerminalKeyCodes {
  int ctrlLeft = -1;
  int ctrlRight = -1;
  int ctrlHome = -1;
  int ctrlEnd = -1;
};

// The key code of a curses function key (KEY_UP, KEY_F(1), ...), or
// kKeyNone for a key the program has no code for.
KeyCode KeyFromFunctionKey(int code, const TerminalKeyCodes& named);
// The key code of a typed character: Enter, Backspace and the code-page-437
// byte of the character; kKeyNone when code page 437 has no such byte.
KeyCode KeyFromCharacter(char32_t character);

// How many colours the terminal shows.
enum class ColourDepth { kMonochrome, kEight, kSixteen };
ColourDepth ColourDepthOf(int colours, int colourPairs);

// How one cell attribute (background * 16 + foreground) is drawn.
struct CellStyle {
  int16_t pair = 0;
  bool bold = false;     // bright foreground on an 8-colour terminal
  bool reverse = false;  // coloured background on a monochrome terminal
};
CellStyle StyleOfAttribute(uint8_t attribute, ColourDepth depth);
// The curses colour number of a PC colour 0-15 (blue 1 is curses 4).
int16_t CursesColour(int pcColour, ColourDepth depth);
// The PC foreground and background a colour pair stands for; false for a
// pair the depth does not use.
bool PairColours(int pair, ColourDepth depth, int& fore, int& back);

#endif  // LINDEN_UI_TERMINAL_CODES_H_
