// SPDX-License-Identifier: MIT
// Which individual to start from: the starting-individual menu with its
// typed RIN and confirmation, the search, the RIN batch file, and the pause
// after each run of worksheets.
#ifndef LINDEN_SHELL_STARTING_INDIVIDUAL_H_
#define LINDEN_SHELL_STARTING_INDIVIDUAL_H_

#include "shell/shell_state.h"

// The title screen and the menu, then the item chosen. Returns the next
// step: this menu again after worksheets and messages, or the output menu
// for Change output; Return to System and Esc end the program.
ShellStep StartingIndividualMenu(ShellState& state);

// "Hit <Enter>" at row 24, column 35; any key; then the screen is cleared
// in the normal colours.
void WorksheetPause();

#endif  // LINDEN_SHELL_STARTING_INDIVIDUAL_H_
