// The title screen and the two small operations every screen uses: waiting
// for a key and ending the program.
#ifndef LINDEN_SHELL_TITLE_SCREEN_H_
#define LINDEN_SHELL_TITLE_SCREEN_H_

#include "ui/key_codes.h"

// Redraws the whole screen: rows 1-24 shaded, row 25 blank, the program's
// name and the trademark notice; leaves the colours at 7 on 0.
void ShowTitleScreen();
// Waits for a key, removes it and returns its code. Writes nothing.
KeyCode WaitKey();
// Waits until Y or N (either case) is pressed, ignoring every other key;
// true for Y. Writes nothing.
bool WaitYesNo();
// Clears the screen in the colours in effect and ends with the status: 0
// through the menus, 1 after the fatal error screen.
[[noreturn]] void EndProgram(int status = 0);

#endif  // LINDEN_SHELL_TITLE_SCREEN_H_
