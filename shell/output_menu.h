// Where the worksheets go: the output menu and the dialog that names the
// output file.
#ifndef LINDEN_SHELL_OUTPUT_MENU_H_
#define LINDEN_SHELL_OUTPUT_MENU_H_

#include "shell/shell_state.h"

// The title screen and the output menu. Returns the next step: the
// starting individual for the screen or a file, the printer settings, or
// the location menu (Change directory, Esc); Return to System ends.
ShellStep OutputMenu(ShellState& state);

// Asks for the output file (PRINT.DAT when the answer is empty), taken
// relative to the database directory, and offers to overwrite one that
// exists. Sets `outputFileName` in capitals; declining to overwrite keeps
// the earlier choice, or asks again when there is none.
void OutputFileDialog(ShellState& state);

#endif  // LINDEN_SHELL_OUTPUT_MENU_H_
