// SPDX-License-Identifier: MIT
#include "shell/shell_state.h"

#include "shell/printer_settings.h"

namespace {

// The cast is needed for the braced lists in MenuFooter: 196 and 217 do not fit a signed char, and
// a list refuses a narrowing conversion.
constexpr char Cp(int code) { return static_cast<char>(code); }

// The one window record as every menu of the run starts from it.
TextWindow InitialWindow() {
  TextWindow window;
  window.mode = ModeMenu;
  window.edgeType = EdgeDouble;
  window.frameFore = 14;
  window.frameBack = 7;
  window.textFore = 0;
  window.textBack = 7;
  window.selectFore = 15;
  window.selectBack = 0;
  window.titleFore = 14;
  window.titleBack = 7;
  window.footerFore = 14;
  window.footerBack = 7;
  window.result = 1;
  return window;
}

}  // namespace

std::string MenuFooter() {
  std::string footer = " <Character> ";
  footer += {Cp(24), ' ', Cp(25), ' '};
  footer += "or ";
  footer += {Cp(17), Cp(196), Cp(217)};
  return footer;
}

void InitShellState(ShellState& state) {
  state.window = InitialWindow();
  state.menuFooter = MenuFooter();
  FillPrinterMenuItems(state.printerMenuItems);
  // A whole new record replaces the old settings, while `menuItems` and the two record buffers are
  // left as they are.
  state.settings = RunSettings{};
  state.databaseDir.clear();
  state.rin = 0;
}

void FillMenuItems(ShellState& state,
                   std::span<const std::string_view, kMenuItemCount> texts) {
  for (int i = 0; i < kMenuItemCount; ++i) {
    state.menuItems[i] = std::string(texts[i]);
    // The resize also cuts a text longer than 35 characters.
    state.menuItems[i].resize(kMenuItemWidth, ' ');
  }
}

int16_t MenuLeft(int centre, std::string_view title) {
  // The 28 characters of "Identify Starting Individual" centred at 34 give 34 - 14 = 20; an odd
  // length is halved downwards. The inner cast keeps the subtraction signed.
  return static_cast<int16_t>(centre - static_cast<int>(title.size()) / 2);
}
