#include "shell/title_screen.h"

#include <cstdlib>
#include <string>

#include "shell/screen_colours.h"
#include "ui/console.h"
#include "ui/console_device.h"

namespace {
constexpr char kShade = static_cast<char>(178);
}  // namespace

void SetNormalColours() {
  SetColours(kColours.normalFore, kColours.normalBack);
}

void SetAlertColours() { SetColours(kColours.alertFore, kColours.alertBack); }

void ShowTitleScreen() {
  SetColours(7, 0);
  MoveCursor(1, 1);
  const std::string shadedRow(80, kShade);
  for (int row = 1; row <= 24; ++row) WriteText(shadedRow);
  WriteText(std::string(80, ' '));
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

KeyCode WaitKey() { return ReadKey(); }

bool WaitYesNo() {
  for (;;) {
    const KeyCode key = WaitKey();
    if (key == 'Y' || key == 'y') return true;
    if (key == 'N' || key == 'n') return false;
  }
}

void EndProgram(int status) {
  ClearScreen();
  Console().EndRun(status);
  std::abort();  // not reached: the device ends the run
}
