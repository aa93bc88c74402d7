// SPDX-License-Identifier: MIT
// Helpers for the shell's tests: tiny database directories and a shell
// state as after start-up.
#ifndef LINDEN_TESTS_KIT_SHELL_SUPPORT_H_
#define LINDEN_TESTS_KIT_SHELL_SUPPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/shell_state.h"
#include "tests/kit/test_support.h"

// Writes NAME2.DAT (its first record only), INDIV2.DAT with `individuals`
// men without names and MARR2.DAT with `marriages` empty records, each
// after a header holding its count, into the host directory.
void WriteTinyDatabase(const std::string& hostDirectory, int32_t individuals,
                       int32_t marriages = 0);

// The directory as the program names it: with a final backslash.
std::string DosDirectory(const TempDirectory& directory);

// The state after start-up with `directory` validated: the database
// directory and the record counts set.
void StartShellFor(ShellState& state, const TempDirectory& directory,
                   int32_t individuals);

// `count` cells of a row from `column` (to the end of the row when
// `count` is -1) as UTF-8, trailing blanks removed.
std::string ScreenText(int row, int column, int count = -1);

// True when some row of the screen holds `text` (UTF-8).
bool ScreenShows(std::string_view text);
// The row (1-25) that holds `text` first, 0 when none does.
int ScreenRowOf(std::string_view text);

#endif  // LINDEN_TESTS_KIT_SHELL_SUPPORT_H_
