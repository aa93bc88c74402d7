// SPDX-License-Identifier: MIT
// Where the worksheets go: the output menu and the dialog that names the
// output file.
#ifndef LINDEN_SHELL_OUTPUT_MENU_H_
#define LINDEN_SHELL_OUTPUT_MENU_H_

#include "shell/shell_state.h"

// The title screen and the output menu. Returns the next step: the
// starting individual for the screen or a file, the printer settings, or
// the location menu (Change directory, Esc); Return to System ends.
ShellStep OutputMenu(ShellState& state);

// Asks for the output file (PRINT.DAT when the answer is empty): a full
// path (a drive letter and colon, a separator or "~" first) names the file
// itself, any other answer a file in the database directory. Refuses a
// database file under any name and offers to overwrite a file or a link
// that exists. Sets `outputFileName` in capitals; declining to overwrite
// keeps the earlier choice, or asks again when there is none.
void OutputFileDialog(ShellState& state);

#endif  // LINDEN_SHELL_OUTPUT_MENU_H_
