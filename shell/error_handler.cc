#include "shell/error_handler.h"

#include <string>

#include "shell/screen_colours.h"
#include "shell/title_screen.h"
#include "ui/console.h"

namespace {

// Who to tell about a fatal error; a packager may set these at build time.
#ifndef LINDEN_CONTACT_LINE1
#define LINDEN_CONTACT_LINE1 "The Linden project"
#endif
#ifndef LINDEN_CONTACT_LINE2
#define LINDEN_CONTACT_LINE2 "Home page:     see the README.md of your copy"
#endif
#ifndef LINDEN_CONTACT_LINE3
#define LINDEN_CONTACT_LINE3 "Issue tracker: see the README.md of your copy"
#endif

constexpr const char* kContactLines[] = {
    LINDEN_CONTACT_LINE1, LINDEN_CONTACT_LINE2, LINDEN_CONTACT_LINE3};

void ShowPrinterMessage(const char* message) {
  SetAlertColours();
  MoveCursor(kPrinterMessageRow, kPrinterMessageColumn);
  WriteLine(message);
  WaitKey();
  ShowTitleScreen();
}

[[noreturn]] void ShowFatalErrorScreen(int16_t number) {
  ClearScreen();
  SetAlertColours();
  MoveCursor(1, 1);
  WriteLine("Error number " + FormatNumber(number) + " has occurred.");
  WriteLine("The program can not recover from this error.");
  WriteLine("");
  WriteLine("Please note all conditions of your computer and printer,");
  WriteLine("as well as, where in the program you were when the error");
  WriteLine("occurred.  Then report the problem to:");
  WriteLine("");
  for (const char* line : kContactLines) {
    WriteLine(std::string(7, ' ') + line);
  }
  WriteLine("");
  WriteLine("Whoever first reports a problem or suggests an improvement");
  WriteLine("will receive the FIRST copy of the improved program FREE.");
  WriteLine("");
  WriteLine("Hit any key to continue");
  WaitKey();
  EndProgram();
}

}  // namespace

void HandleRunTimeError(int16_t number) {
  if (number == kErrorDeviceTimeout) {
    ShowPrinterMessage(
        "The printer is not on.  Turn it on and hit any key to continue.");
    return;
  }
  if (number == kErrorOutOfPaper) {
    ShowPrinterMessage(
        "The printer is out of paper.  Fill it with paper and hit any key to "
        "continue.");
    return;
  }
  ShowFatalErrorScreen(number);
}
