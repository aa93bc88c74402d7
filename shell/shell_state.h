// SPDX-License-Identifier: MIT
// What the shell keeps for the whole run: the settings handed to the
// worksheet writer, the database directory, the one window record and its
// menu texts, the RIN and the record buffers lent to the other parts.
#ifndef LINDEN_SHELL_SHELL_STATE_H_
#define LINDEN_SHELL_SHELL_STATE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/run_settings.h"
#include "ui/text_window.h"

// The screens of the main flow.
enum ShellStep {
  StepLocation,
  StepValidation,
  StepOutput,
  StepPrinter,
  StepStarting,
};

constexpr int kMenuItemCount = 5;
constexpr int kMenuItemWidth = 35;
constexpr int kPrinterMenuItemCount = 12;
constexpr int kPrinterMenuItemWidth = 33;

struct ShellState {
  RunSettings settings;
  // Ends in a backslash once validated; database file names are appended.
  std::string databaseDir;
  TextWindow window;
  std::array<std::string, kMenuItemCount> menuItems;
  std::array<std::string, kPrinterMenuItemCount> printerMenuItems;
  std::string menuFooter;
  int32_t rin = 0;
  IndividualRecord individual;
  MarriageRecord marriage;
};

// Start-up: the window record, the menu footer, the printer menu texts and
// the default settings; no output chosen yet.
void InitShellState(ShellState& state);

// " <Character> ", the arrows up and down, "or " and the Enter sign.
std::string MenuFooter();

// Fills the five menu texts, each padded with blanks to 35 characters.
void FillMenuItems(ShellState& state,
                   std::span<const std::string_view, kMenuItemCount> texts);

// `left` of a menu centred by its title: `centre` - half its length.
int16_t MenuLeft(int centre, std::string_view title);

#endif  // LINDEN_SHELL_SHELL_STATE_H_
