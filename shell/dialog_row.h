// SPDX-License-Identifier: MIT
// The one-row dialogs under the output and starting-individual menus (row
// 18 from column 15): an answer read there, and a message about it that
// stays on that row however long the answer is.
#ifndef LINDEN_SHELL_DIALOG_ROW_H_
#define LINDEN_SHELL_DIALOG_ROW_H_

#include <string>
#include <string_view>

// Reads an answer after `prompt` at row 18, column 15, in the normal
// colours; the rows below, over which the echo of a long answer runs on,
// are put back afterwards, and row 18 is blanked.
std::string ReadDialogAnswer(std::string_view prompt);

// Writes the answer followed by `text` on row 18: from column 15 when it
// fits. Otherwise the answer loses its beginning to "..." and, where that
// would leave fewer than 16 of its characters, the message starts further
// left (at column 1 for the longest), so that it never runs past column 80.
void WriteAboutAnswer(const std::string& answer, std::string_view text);

// Row 18 blank from column 1 in the normal colours.
void BlankDialogRow();

#endif  // LINDEN_SHELL_DIALOG_ROW_H_
