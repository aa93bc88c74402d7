// SPDX-License-Identifier: MIT
#include "shell/title_screen.h"

#include <string>

#include "ui/console.h"

namespace {
constexpr char kShade = static_cast<char>(178);
}  // namespace

void ShowTitleScreen() {
  SetColours(7, 0);
  MoveCursor(1, 1);
  const std::string shadedRow(80, kShade);
  // Each text fills its row and the cursor runs on to the next one, so no row needs a MoveCursor
  // and the blank row after the loop lands on row 25.
  for (int row = 1; row <= 24; ++row) WriteText(shadedRow);
  WriteText(std::string(80, ' '));
  // The texts overwrite the shading, so they must come after it. Their outer blanks keep the
  // letters clear of it.
  SetColours(14, 0);
  MoveCursor(6, 28);
  WriteText(" * Linden * ");
  MoveCursor(7, 31);
  WriteText(" *     for     * ");
  MoveCursor(8, 25);
  WriteText(" Personal Ancestral File (tm) ");
  MoveCursor(20, 12);
  WriteText(" Personal Ancestral File and PAF are registered trademarks ");
  MoveCursor(21, 21);
  WriteText(" of Intellectual Reserve, Inc.  Linden is ");
  MoveCursor(22, 16);
  WriteText(" not affiliated with or endorsed by their owner. ");
  SetColours(7, 0);
}
