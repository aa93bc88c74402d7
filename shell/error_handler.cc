// SPDX-License-Identifier: MIT
#include "shell/error_handler.h"

#include <string>
#include <string_view>

#include "shell/title_screen.h"
#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

struct PrinterMessage {
  int16_t number;
  std::string_view text;
};

// The printer conditions the user can put right; the failed output is then
// sent again.
constexpr PrinterMessage kPrinterMessages[] = {
    {kErrorDeviceTimeout,
     "The printer is not on.  Turn it on and hit any key to continue."},
    {kErrorOutOfPaper,
     "The printer is out of paper.  Fill it with paper and hit any key to "
     "continue."},
};

// Where to report a fatal error, each line indented on the screen.
constexpr std::string_view kContactLines[] = {
    "The Linden project",
    "Report it to whoever gave you this copy of Linden,",
    "or in the issue tracker named in its README.md.",
};
constexpr int kContactIndent = 7;

// A run that ends on the fatal error screen has failed.
constexpr int kFatalErrorStatus = 1;

// The fatal error screen after its first line; an empty entry stands for
// the contact lines.
constexpr std::string_view kFatalLines[] = {
    "The program can not recover from this error.",
    "",
    "Please note all conditions of your computer and printer,",
    "as well as, where in the program you were when the error",
    "occurred.  Then report the problem to:",
    "",
    "\x01",
    "",
    "Whoever first reports a problem or suggests an improvement",
    "will receive the FIRST copy of the improved program FREE.",
    "",
    "Hit any key to continue",
};
constexpr std::string_view kContactMark = "\x01";

const PrinterMessage* FindPrinterMessage(int16_t number) {
  for (const PrinterMessage& message : kPrinterMessages) {
    if (message.number == number) return &message;
  }
  return nullptr;
}

void ShowPrinterMessage(std::string_view text) {
  SetAlertColours();
  MoveCursor(kPrinterMessageRow, kPrinterMessageColumn);
  WriteLine(text);
  WaitKey();
  ShowTitleScreen();
}

void WriteFatalLine(std::string_view line) {
  if (line != kContactMark) {
    WriteLine(line);
    return;
  }
  for (std::string_view contact : kContactLines) {
    WriteLine(std::string(kContactIndent, ' ') + std::string(contact));
  }
}

[[noreturn]] void ShowFatalErrorScreen(int16_t number) {
  ClearScreen();
  SetAlertColours();
  MoveCursor(1, 1);
  WriteLine("Error number " + FormatNumber(number) + " has occurred.");
  for (std::string_view line : kFatalLines) WriteFatalLine(line);
  WaitKey();
  EndProgram(kFatalErrorStatus);
}

}  // namespace

void ShowRunTimeError(int16_t number) {
  if (const PrinterMessage* message = FindPrinterMessage(number)) {
    ShowPrinterMessage(message->text);
    return;
  }
  ShowFatalErrorScreen(number);
}

void InstallShellErrorHandler() { InstallRunTimeErrorHook(ShowRunTimeError); }
