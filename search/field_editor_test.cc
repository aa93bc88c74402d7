// SPDX-License-Identifier: MIT
#include "search/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/keys.h"
#include "tests/kit/scripted_console.h"
#include "ui/console.h"
#include "ui/key_codes.h"

namespace {

// Drives the field editor with scripted keys and checks the text, exit, cursor, tones and screen
// that result. One way of running it lets an exit key end the visit and sees the trimmed text. The
// other lets the keys run out, so that an exception stops the editor in mid-visit with its blanks
// and screen as they stand. Visits within one test share the console, so tones and screen contents
// carry over from one to the next.
constexpr int kRow = 3;
constexpr int kColumn = 10;

class FieldEditorTest : public ::testing::Test {
 protected:
  void Script(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) console.AddKeys({key});
  }

  // Edits `text` at the field's place with the keys; the keys end the
  // editing themselves.
  FieldExit Edit(std::string& text, const std::vector<KeyCode>& keys,
                 int16_t maxLength = 17) {
    Script(keys);
    MoveCursor(kRow, kColumn);
    // Not the ExitNext that the table cases expect, so an exit left unset would show there.
    FieldExit fieldExit = ExitSearch;
    EditField(text, fieldExit, maxLength);
    return fieldExit;
  }

  // Runs the keys and stops when the editor waits for the next one, so that
  // the field shows what it shows between two keys.
  void EditUntilWaiting(std::string& text, const std::vector<KeyCode>& keys) {
    Script(keys);
    MoveCursor(kRow, kColumn);
    FieldExit fieldExit = ExitNext;
    // The exception leaves before the trimming, but `text` is edited in place, so the caller sees
    // it with its trailing blanks.
    EXPECT_THROW(EditField(text, fieldExit, 17), ScriptExhausted);
  }

  // 0 is the first character. It can be read after a visit too, because the cursor stays where the
  // last drawing put it.
  int Offset() const { return CursorColumn() - kColumn; }
  // The field's 17 columns on the screen.
  std::string FieldOnScreen() const {
    // Columns count from 1 and the string from 0: column 10 is index 9.
    return ScreenRowText(kRow).substr(kColumn - 1, 17);
  }
  int Beeps() const { return static_cast<int>(console.tones.size()); }

  ScriptedConsole console;
};

struct EditCase {
  const char* behaviour;
  std::string initial;
  std::vector<KeyCode> keys;  // Enter is added at the end
  std::string text;           // after the editor ended
  int offset;                 // of the cursor when Enter came
  int beeps;
};

TEST_F(FieldEditorTest, KeysChangeTextAndCursorAsTheirTableSays) {
  // Exactly 17 characters, the default limit, so one more has no room.
  const std::string full = "ABCDEFGHIJKLMNOPQ";
  // Offsets are those at Enter, before the trimming: "ABCD" with Right twice and Ctrl-Q Y becomes
  // "AB" and two blanks with the cursor at offset 2, and then "AB".
  const std::vector<EditCase> cases = {
      {"the 18th character beeps and the cursor stands after the field", "",
       Keys("ABCDEFGHIJKLMNOPQR"), full, 17, 1},
      {"typing in front of a full field drops its last character", full,
       Keys("Z"), "ZABCDEFGHIJKLMNOP", 1, 0},
      {"insert puts the character in at the cursor",
       "AC",
       {kKeyRight, 'B'},
       "ABC",
       2,
       0},
      {"overwrite replaces, and at the end of the text only beeps",
       "AB",
       {kKeyEnd, kKeyInsert, 'X', 'Y'},
       "AX",
       2,
       1},
      {"overwrite into an empty field only beeps",
       "",
       {kKeyInsert, 'A'},
       "",
       0,
       1},
      {"Insert twice is insert mode again",
       "B",
       {kKeyInsert, kKeyInsert, 'A'},
       "AB",
       1,
       0},
      {"Backspace on the first character does nothing",
       "AB",
       {kKeyBackspace},
       "AB",
       0,
       0},
      {"Backspace pulls the rest one column left",
       "ABCD",
       {kKeyRight, kKeyRight, kKeyBackspace},
       "ACD",
       1,
       0},
      {"Right stops on the last character",
       "ABC",
       {kKeyRight, kKeyRight, kKeyRight, kKeyRight},
       "ABC",
       2,
       0},
      {"Right does not move from after the end", "",
       Keys("AB") + std::vector<KeyCode>{kKeyRight}, "AB", 2, 0},
      {"Right does not move in an empty field", "", {kKeyRight}, "", 0, 0},
      {"Left stops on the first character",
       "ABC",
       {kKeyRight, kKeyLeft, kKeyLeft},
       "ABC",
       0,
       0},
      {"End goes to the last character", "ABC", {kKeyEnd}, "ABC", 2, 0},
      {"End in an empty field stays on the first column",
       "",
       {kKeyEnd},
       "",
       0,
       0},
      {"Home goes to the first character",
       "ABC",
       {kKeyEnd, kKeyHome},
       "ABC",
       0,
       0},
      {"Delete removes the character under the cursor",
       "ABCD",
       {kKeyRight, kKeyDelete},
       "ACD",
       1,
       0},
      {"Delete after the end does nothing", "",
       Keys("AB") + std::vector<KeyCode>{kKeyDelete}, "AB", 2, 0},
      {"Ctrl-Right goes to the start of the next word",
       "AB CD  EF",
       {kKeyCtrlRight},
       "AB CD  EF",
       3,
       0},
      {"Ctrl-Right twice skips the blanks between words",
       "AB CD  EF",
       {kKeyCtrlRight, kKeyCtrlRight},
       "AB CD  EF",
       7,
       0},
      {"Ctrl-Right stops on the last character",
       "AB CD",
       {kKeyCtrlRight, kKeyCtrlRight, kKeyCtrlRight},
       "AB CD",
       4,
       0},
      {"Ctrl-Left from inside a word goes to its start",
       "AB CDE",
       {kKeyEnd, kKeyCtrlLeft},
       "AB CDE",
       3,
       0},
      {"Ctrl-Left from a word's start goes to the previous word",
       "AB  CD",
       {kKeyEnd, kKeyCtrlLeft, kKeyCtrlLeft},
       "AB  CD",
       0,
       0},
      {"Ctrl-Left from after the end goes to the last word", "",
       Keys("AB CD") + std::vector<KeyCode>{kKeyCtrlLeft}, "AB CD", 3, 0},
      {"Ctrl-Y blanks the text and goes to the first column",
       "ABC",
       {kKeyEnd, CtrlKey('Y')},
       "",
       0,
       0},
      {"Ctrl-Q Y blanks from the cursor to the end",
       "ABCD",
       {kKeyRight, kKeyRight, CtrlKey('Q'), 'Y'},
       "AB",
       2,
       0},
      {"Ctrl-Q y works in small letters too",
       "ABCD",
       {kKeyRight, CtrlKey('Q'), 'y'},
       "A",
       1,
       0},
      {"Ctrl-Q and another key beeps and types nothing",
       "ABCD",
       {CtrlKey('Q'), 'x'},
       "ABCD",
       0,
       1},
      {"keys without an action beep",
       "AB",
       {kKeyPageUp, kKeyPageDown, kKeyF3, kKeyF10, kKeyCtrlHome, CtrlKey('A'),
        kKeyNone},
       "AB",
       0,
       7},
      {"a code-page-437 character is typed as its byte",
       "",
       {0x82, 0xE1},
       "\x82\xE1",
       2,
       0},
      {"trailing blanks are removed, leading blanks and case kept", "",
       Keys(" Ab  "), " Ab", 5, 0},
      {"a text of blanks only becomes empty", "", Keys("   "), "", 3, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // The cases share one console, so the beeps of earlier ones would be counted again.
    console.tones.clear();
    std::string text = c.initial;
    EXPECT_EQ(Edit(text, c.keys + std::vector<KeyCode>{kKeyEnter}), ExitNext);
    EXPECT_EQ(text, c.text);
    // Trimming does not pull the cursor back: three typed blanks give an empty text and offset 3.
    EXPECT_EQ(Offset(), c.offset);
    EXPECT_EQ(Beeps(), c.beeps);
  }
}

TEST_F(FieldEditorTest, EachEndingKeyGivesItsExit) {
  const struct {
    KeyCode key;
    FieldExit fieldExit;
  } cases[] = {
      {kKeyEnter, ExitNext}, {kKeyTab, ExitNext},  {kKeyShiftTab, ExitPrevious},
      {kKeyUp, ExitUp},      {kKeyDown, ExitDown}, {kKeyF1, ExitSearch},
      {kKeyF2, ExitQuit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The trailing blanks show that each exit trims, and the typed X that even quitting keeps the
    // changes.
    std::string text = "AB  ";
    EXPECT_EQ(Edit(text, {'X', c.key}), c.fieldExit);
    EXPECT_EQ(text, "XAB");
  }
}

TEST_F(FieldEditorTest, TheBeepIsA999HertzTone) {
  std::string text;
  // Page Up is in neither key table and is not typed, so it gives the one beep; Enter gives none.
  Edit(text, {kKeyPageUp, kKeyEnter});
  EXPECT_EQ(console.tones, std::vector<int>{999});
}

TEST_F(FieldEditorTest, EscRestoresTheEntryTextAndBlanksWhatWasTypedBeyondIt) {
  std::string text = "AB";
  // X and Y make "XYAB" and Insert switches to overwrite, so Esc has text, offset and mode to put
  // back.
  EditUntilWaiting(text,
                   Keys("XY") + std::vector<KeyCode>{kKeyInsert, kKeyEscape});
  EXPECT_EQ(FieldOnScreen(), "AB" + std::string(15, ' '));
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(CursorRow(), kRow);
  EXPECT_EQ(Offset(), 0);
  // Insert mode: the thin cursor.
  EXPECT_EQ(Screen().cursorStart, 6);
  EXPECT_EQ(Screen().cursorEnd, 7);
  EXPECT_TRUE(Screen().cursorVisible);
}

TEST_F(FieldEditorTest, CursorIsThinInInsertModeAndTallInOverwriteMode) {
  std::string text = "AB";
  // No keys: the editor draws once and stops at its first wait.
  EditUntilWaiting(text, {});
  EXPECT_EQ(Screen().cursorStart, 6);
  EXPECT_EQ(Screen().cursorEnd, 7);
  EXPECT_TRUE(Screen().cursorVisible);
  // A new visit is back in insert mode, so a single Insert gives overwrite.
  EditUntilWaiting(text, {kKeyInsert});
  EXPECT_EQ(Screen().cursorStart, 1);
  EXPECT_EQ(Screen().cursorEnd, 7);
  EXPECT_TRUE(Screen().cursorVisible);
}

TEST_F(FieldEditorTest, EveryVisitStartsInInsertModeOnTheFirstCharacter) {
  std::string text = "ABC";
  // Leaves the first visit in overwrite mode on C; had that lasted, the next X would give "ABX".
  Edit(text, {kKeyEnd, kKeyInsert, kKeyEnter});
  Edit(text, {'X', kKeyEnter});
  EXPECT_EQ(text, "XABC");
}

TEST_F(FieldEditorTest, FieldShowsTheTextWithTheBlanksLeftByRemovals) {
  std::string text = "ABCD";
  // Right and Backspace give "BCD" and a blank with the cursor on B; Delete then takes B, leaving
  // "CD" and two blanks.
  EditUntilWaiting(text, {kKeyRight, kKeyBackspace, kKeyDelete});
  EXPECT_EQ(FieldOnScreen(), "CD" + std::string(15, ' '));
  // Set afresh, as the stopped visit left its changes in the string.
  text = "ABCD";
  EditUntilWaiting(text, {kKeyRight, CtrlKey('Q'), 'Y'});
  EXPECT_EQ(FieldOnScreen(), "A" + std::string(16, ' '));
  text = "ABCD";
  // End comes first so that offset 0 afterwards proves Ctrl-Y moved the cursor.
  EditUntilWaiting(text, {kKeyEnd, CtrlKey('Y')});
  EXPECT_EQ(FieldOnScreen(), std::string(17, ' '));
  EXPECT_EQ(Offset(), 0);
}

TEST_F(FieldEditorTest, OneCharacterFieldTakesOneCharacter) {
  std::string text;
  // The m fills the field and moves the cursor to offset 1; the f is inserted there, cut off again
  // and beeps.
  Edit(text, {'m', 'f', kKeyEnter}, 1);
  EXPECT_EQ(text, "m");
  EXPECT_EQ(Offset(), 1);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FieldEditorTest, WritesInTheColoursInEffect) {
  SetColours(7, 1);
  std::string text;
  Edit(text, {'A', kKeyEnter});
  // The 1 in the upper four bits and the 7 in the lower make 0x17.
  EXPECT_EQ(ScreenAttributeAt(kRow, kColumn), 0x17);
}

}  // namespace
