// SPDX-License-Identifier: MIT
// Where the database is: the location menu, the checks that a directory
// exists and holds a PAF database, and the preparation of the run from it
// (LINDEN.CFG and the record counts).
#ifndef LINDEN_SHELL_DATABASE_LOCATION_H_
#define LINDEN_SHELL_DATABASE_LOCATION_H_

#include <cstdint>
#include <string_view>

#include "shell/shell_state.h"

// The title screen and the location menu: sets `state.databaseDir` from
// the item chosen or the line typed, or ends the program.
void DatabaseLocationMenu(ShellState& state);

// Makes `state.databaseDir` end in a backslash and checks it. True when it
// holds a database: LINDEN.CFG (when present) is loaded and the record
// counts and directory are in `state.settings`. False after the user has
// seen why and pressed a key.
bool ValidateDatabase(ShellState& state);

// Flags (-1 true, 0 false); device errors count as false and never stop
// to ask the user. Wildcards are allowed in the last component.
int16_t DirectoryExists(std::string_view path);
int16_t FileExists(std::string_view path);

#endif  // LINDEN_SHELL_DATABASE_LOCATION_H_
