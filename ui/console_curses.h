// SPDX-License-Identifier: MIT
// The console device on a real terminal through ncursesw: the screen model
// painted cell by cell in code-page-437 glyphs and PC colours, keys read
// blocking and decoded into key codes, the terminal restored on every way
// out.
#ifndef LINDEN_UI_CONSOLE_CURSES_H_
#define LINDEN_UI_CONSOLE_CURSES_H_

#include <string>

class ConsoleDevice;

// Checks that standard input and output are a terminal that can address
// its cursor, sets a UTF-8 locale and starts curses. Returns the device,
// which ends the run with the terminal restored; on failure returns nullptr
// and a one-line reason, with the terminal untouched. Waits while the
// terminal is smaller than 80 x 25.
ConsoleDevice* StartCursesConsole(std::string& reason);

#endif  // LINDEN_UI_CONSOLE_CURSES_H_
