// The devices linden-sheet runs the worksheet writer on: a console that
// draws nothing and never waits, a printer that hands its bytes on, and
// the sink that writes the bytes out (in UTF-8 when asked).
#ifndef LINDEN_SHEET_SHEET_DEVICES_H_
#define LINDEN_SHEET_SHEET_DEVICES_H_

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "ui/console_device.h"

// Thrown when the program would end the run (a fatal run-time error).
struct SheetStopped {
  int status = 1;
  std::string screen;  // what the screen showed when it last waited (UTF-8)
};

// Keys are never there: a wait takes note of the screen and goes on as if
// Enter were pressed; after many waits, or at the end of the run, the
// sheet stops with SheetStopped.
class SilentConsole : public ConsoleDevice {
 public:
  SilentConsole();
  ~SilentConsole() override;
  void Present(const ScreenModel& screen) override;
  KeyCode ReadKey(const ScreenModel& screen) override;
  KeyCode PollKey(const ScreenModel& screen) override;
  void Bell() override;
  void Tone(int frequency, int ticks) override;
  [[noreturn]] void EndRun(int status) override;

  int waits = 0;
  std::string lastScreen;

 private:
  ConsoleDevice* previous_;
};

// Collects what the worksheet sends to the printer.
class CollectingPrinter : public PrinterDevice {
 public:
  CollectingPrinter();
  ~CollectingPrinter() override;
  int16_t Send(std::string_view bytes, size_t& taken) override;
  int16_t EndJob() override;
  // The bytes since the last call.
  std::string Take();

 private:
  std::string bytes_;
  PrinterDevice* previous_;
};

// Code-page-437 bytes as UTF-8: line ends (CR, LF) and form feeds stay,
// every other byte becomes the character the PC screen shows for it.
std::string SheetBytesToUtf8(std::string_view bytes);

// The screen model's rows that hold text, as UTF-8 lines.
std::string SheetScreenText();

#endif  // LINDEN_SHEET_SHEET_DEVICES_H_
