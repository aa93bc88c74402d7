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
// Clears the screen in the colours in effect and ends with status 0.
[[noreturn]] void EndProgram();

#endif  // LINDEN_UI_WAIT_KEY_H_
