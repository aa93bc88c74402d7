// SPDX-License-Identifier: MIT
#include "shell/error_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/title_screen.h"
#include "tests/kit/shell_support.h"

namespace {

// Checks the shell's reaction to run-time errors by raising them through HandleRunTimeError and
// RunWithRetry and reading the screen model. Without a scripted key the handler stops at its wait
// with ScriptExhausted, which leaves the message up for inspection. With a key it runs on, either
// back to the caller or to the end of the program.
class ErrorHandlerTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
};

TEST_F(ErrorHandlerTest, PrinterErrorsAskForTheFixAndReturn) {
  struct Case {
    int16_t number;
    std::string message;
  };
  const Case cases[] = {
      {24, "The printer is not on.  Turn it on and hit any key to continue."},
      {27,
       "The printer is out of paper.  Fill it with paper and hit any key to "
       "continue."},
  };
  for (const Case& c : cases) {
    ResetScreenModel();
    // Text placed beforehand shows that the printer message is written over the screen without
    // clearing it.
    MoveCursor(12, 5);
    WriteText("under");
    EXPECT_THROW(HandleRunTimeError(c.number), ScriptExhausted);
    // Written at the top left in yellow on red over what was there.
    EXPECT_EQ(ScreenRowUtf8(1), c.message);
    EXPECT_EQ(ScreenRowUtf8(12), "    under");
    EXPECT_EQ(ScreenAttributeAt(1, 1), 0x4E);
    EXPECT_EQ(CursorRow(), 2);
    // The second call has a key, so the handler returns after drawing the title screen.
    console.AddKeys({'x'});
    HandleRunTimeError(c.number);
    EXPECT_NE(ScreenRowUtf8(6).find("* Linden *"), std::string::npos);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
}

TEST_F(ErrorHandlerTest, RetryRepeatsTheOperationUntilThePrinterTakesIt) {
  int calls = 0;
  console.AddKeys({'a', 'b'});
  // Calls 1 and 2 report a time-out and use up one key each; call 3 returns 0 and ends the loop.
  RunWithRetry([&]() -> int16_t {
    ++calls;
    return calls < 3 ? kErrorDeviceTimeout : 0;
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(ErrorHandlerTest, OtherErrorsShowTheFatalScreen) {
  struct Case {
    int16_t number;
    std::string first;
  };
  // 25 lies between the two printer errors that can be retried, yet is fatal like the rest.
  const Case cases[] = {
      {62, "Error number  62  has occurred."},
      {61, "Error number  61  has occurred."},
      {25, "Error number  25  has occurred."},
      {5, "Error number  5  has occurred."},
  };
  for (const Case& c : cases) {
    // The screen is cleared before the alert colours are set, so untouched cells such as row 20
    // keep 7 on 1 (0x17) while the text has 0x4E.
    SetColours(7, 1);
    EXPECT_THROW(HandleRunTimeError(c.number), ScriptExhausted);
    EXPECT_EQ(ScreenRowUtf8(1), c.first);
    const std::string expected[] = {
        "The program can not recover from this error.",
        "",
        "Please note all conditions of your computer and printer,",
        "as well as, where in the program you were when the error",
        "occurred.  Then report the problem to:",
        "",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ScreenRowUtf8(2 + i), expected[i]);
    // Checks the indent of 7 and that text starts in column 8, but leaves the wording of the
    // contact lines open.
    for (int row = 8; row <= 10; ++row) {
      EXPECT_EQ(ScreenRowUtf8(row).substr(0, 7), "       ") << row;
      EXPECT_NE(ScreenRowUtf8(row)[7], ' ') << row;
    }
    EXPECT_EQ(ScreenRowUtf8(11), "");
    EXPECT_EQ(ScreenRowUtf8(12),
              "Whoever first reports a problem or suggests an improvement");
    EXPECT_EQ(ScreenRowUtf8(13),
              "will receive the FIRST copy of the improved program FREE.");
    EXPECT_EQ(ScreenRowUtf8(15), "Hit any key to continue");
    EXPECT_EQ(CursorRow(), 16);
    EXPECT_EQ(ScreenAttributeAt(1, 1), 0x4E);
    EXPECT_EQ(ScreenAttributeAt(20, 1), 0x17);  // cleared in 7 on 1
  }
}

TEST_F(ErrorHandlerTest, FatalScreenEndsTheProgramAfterAKeyWithStatus1) {
  console.AddKeys({kKeyEnter});
  try {
    HandleRunTimeError(53);
    FAIL() << "the program should have ended";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 1);
  }
  // The error text stood on this row, so the screen has been cleared by the time the program ends.
  EXPECT_EQ(ScreenRowUtf8(1), "");
}

}  // namespace
