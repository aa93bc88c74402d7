// SPDX-License-Identifier: MIT
// The printer settings menu: the present values beside a menu of twelve
// items that toggle, enter or save the settings, and the three-digit entry
// it reads numbers with.
#ifndef LINDEN_SHELL_PRINTER_SETTINGS_H_
#define LINDEN_SHELL_PRINTER_SETTINGS_H_

#include <array>
#include <string>

#include "shell/shell_state.h"

// The twelve item texts, each padded with blanks to 33 characters.
void FillPrinterMenuItems(
    std::array<std::string, kPrinterMenuItemCount>& items);

// Sets the output to the printer and runs the menu until the user picks
// "0.  Proceed to print". Esc saves LINDEN.CFG like "S.  Save
// configuration".
void PrinterSettingsMenu(ShellState& state);

// Reads up to three keys at the cursor, echoing the digits; Enter ends
// early, any other key sounds the bell and uses up its turn. Leaves `digits` empty or exactly three
// digits long ("7" becomes "007").
void ReadDigits(std::string& digits);

#endif  // LINDEN_SHELL_PRINTER_SETTINGS_H_
