// SPDX-License-Identifier: MIT
// The seam between the screen model and a real or scripted terminal: the
// device paints the model, delivers keys and sounds, and ends the run.
#ifndef LINDEN_UI_CONSOLE_DEVICE_H_
#define LINDEN_UI_CONSOLE_DEVICE_H_

#include "ui/key_codes.h"

struct ScreenModel;

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Brings the visible screen up to date with the model.
  virtual void Present(const ScreenModel& screen) = 0;
  // Waits (without using the processor) for the next key.
  virtual KeyCode ReadKey(const ScreenModel& screen) = 0;
  // The next waiting key, or kKeyNone at once.
  virtual KeyCode PollKey(const ScreenModel& screen) = 0;
  virtual void Bell() = 0;
  virtual void Tone(int frequency, int ticks) = 0;
  // Restores the terminal and ends the run with the given status. A scripted
  // device throws instead, so that a test sees the end of the run.
  [[noreturn]] virtual void EndRun(int status) = 0;
};

// The device all console operations use; installed by the program's entry
// point or by a test.
ConsoleDevice& Console();
ConsoleDevice* InstalledConsoleDevice();
void InstallConsoleDevice(ConsoleDevice* device);

#endif  // LINDEN_UI_CONSOLE_DEVICE_H_
