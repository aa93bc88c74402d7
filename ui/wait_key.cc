// SPDX-License-Identifier: MIT
#include "ui/wait_key.h"

#include <cstdlib>

#include "ui/console.h"
#include "ui/console_device.h"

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
