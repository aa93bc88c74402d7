// SPDX-License-Identifier: MIT
#include "tests/kit/scripted_console.h"

#include <cstdio>

#include "platform/cp437.h"

// Replaces the installed console device for its own lifetime and feeds the program keys from a
// queue. The constructor resets the screen model and remembers the earlier device, which the
// destructor puts back, so nested consoles must end in reverse order. ReadKey and PollKey take
// keys from the front of the queue and differ only when it is empty. The row, dump and attribute
// functions read the shared screen model, not this object.
ScriptedConsole::ScriptedConsole() : previous_(InstalledConsoleDevice()) {
  ResetScreenModel();
  InstallConsoleDevice(this);
}

ScriptedConsole::~ScriptedConsole() { InstallConsoleDevice(previous_); }

void ScriptedConsole::AddKeys(std::initializer_list<KeyCode> keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ScriptedConsole::AddText(std::string_view text) {
  // Through uint8_t, since a signed char would turn byte 130 into -126.
  for (char c : text) keys_.push_back(static_cast<uint8_t>(c));
}

void ScriptedConsole::Present(const ScreenModel&) { ++presents; }

KeyCode ScriptedConsole::ReadKey(const ScreenModel&) {
  if (keys_.empty()) {
    throw ScriptExhausted("the program waits for a key the script does not "
                          "hold; the screen:\n" + ScreenDump());
  }
  KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

KeyCode ScriptedConsole::PollKey(const ScreenModel& screen) {
  // Polling does not wait, so an empty script is a normal answer here and not a failure.
  if (keys_.empty()) return kKeyNone;
  return ReadKey(screen);
}

void ScriptedConsole::Bell() { ++bells; }

void ScriptedConsole::Tone(int frequency, int) { tones.push_back(frequency); }

void ScriptedConsole::EndRun(int status) { throw ProgramEnded{status}; }

std::string ScreenRowUtf8(int row) {
  std::string text = Cp437ToUtf8(ScreenRowText(row));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) {
    char number[8];
    snprintf(number, sizeof number, "%2d|", row);
    dump += number;
    dump += ScreenRowUtf8(row);
    dump += '\n';
  }
  return dump;
}

int ScreenAttributeAt(int row, int column) {
  // Rows and columns count from 1, the array from 0. Nothing checks the range.
  return Screen().cells[row - 1][column - 1].attribute;
}
