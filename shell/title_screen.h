// SPDX-License-Identifier: MIT
// The title screen. WaitKey, WaitYesNo and EndProgram, which every screen
// uses with it, are in ui/wait_key.h.
#ifndef LINDEN_SHELL_TITLE_SCREEN_H_
#define LINDEN_SHELL_TITLE_SCREEN_H_

#include "ui/wait_key.h"

// Redraws the whole screen: rows 1-24 shaded, row 25 blank, the program's
// name and the trademark notice; leaves the colours at 7 on 0.
void ShowTitleScreen();

#endif  // LINDEN_SHELL_TITLE_SCREEN_H_
