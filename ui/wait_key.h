// SPDX-License-Identifier: MIT
// The two small operations every screen uses, waiting for a key and ending
// the program.
#ifndef LINDEN_UI_WAIT_KEY_H_
#define LINDEN_UI_WAIT_KEY_H_

#include "ui/key_codes.h"

// Waits for a key, removes it and returns its code. Writes nothing.
KeyCode WaitKey();
// Waits until Y or N (either case) is pressed, ignoring every other key;
// true for Y. Writes nothing.
bool WaitYesNo();
// Clears the screen in the colours in effect and ends with the status: 0
// through the menus, 1 after the fatal error screen.
[[noreturn]] void EndProgram(int status = 0);

#endif  // LINDEN_UI_WAIT_KEY_H_
