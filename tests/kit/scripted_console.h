// SPDX-License-Identifier: MIT
// A console device for tests: keys come from a script, the screen is the
// model itself, sounds are counted. Running out of keys fails at once with
// the screen in the message; ending the run throws ProgramEnded.
#ifndef LINDEN_TESTS_KIT_SCRIPTED_CONSOLE_H_
#define LINDEN_TESTS_KIT_SCRIPTED_CONSOLE_H_

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/console_device.h"

// Thrown by ScriptedConsole::EndRun.
struct ProgramEnded {
  int status;
};

// Thrown when the program waits for a key the script does not hold.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedConsole : public ConsoleDevice {
 public:
  ScriptedConsole();
  ~ScriptedConsole() override;

  // Keys to deliver, in order.
  void AddKeys(std::initializer_list<KeyCode> keys);
  // Each byte of the text as one key; "\r" gives Enter.
  void AddText(std::string_view text);
  size_t KeysLeft() const { return keys_.size(); }

  int bells = 0;
  std::vector<int> tones;  // frequencies, one per tone
  int presents = 0;

  void Present(const ScreenModel& screen) override;
  KeyCode ReadKey(const ScreenModel& screen) override;
  KeyCode PollKey(const ScreenModel& screen) override;
  void Bell() override;
  void Tone(int frequency, int ticks) override;
  [[noreturn]] void EndRun(int status) override;

 private:
  std::deque<KeyCode> keys_;
  ConsoleDevice* previous_;
};

// Row 1-25 of the screen model as UTF-8 text, trailing blanks removed.
std::string ScreenRowUtf8(int row);
// All 25 rows, numbered, for failure messages.
std::string ScreenDump();
// The attribute (back * 16 + fore) of one cell.
int ScreenAttributeAt(int row, int column);

#endif  // LINDEN_TESTS_KIT_SCRIPTED_CONSOLE_H_
