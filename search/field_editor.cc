// SPDX-License-Identifier: MIT
#include "search/field_editor.h"

#include <algorithm>
#include <string>

#include "ui/console.h"
#include "ui/key_codes.h"
#include "ui/wait_key.h"

namespace {

// Edits one field in a loop: draw the text, wait for a key, then leave or act on it. Exit keys are
// looked up first, then editing keys; a key in neither table is typed if it is a character code
// and beeps otherwise. The actions share one edit record that refers to the caller's string, so
// changes land there at once. Blanks left by removals stay in the text until the visit ends.
constexpr int kBeepFrequency = 999;
constexpr int kBeepTicks = 1;
constexpr KeyCode kKeyBlankText = CtrlKey('Y');    // 25
constexpr KeyCode kKeyBlankPrefix = CtrlKey('Q');  // 17, then Y

// One visit of one field.
struct FieldEdit {
  int row;
  int column;
  // A copy, for Esc; `text` below is the caller's own string.
  std::string entryText;
  std::string& text;
  // From 0 to the text's length; only typing moves it past the last character.
  int offset;
  bool insertMode;
  int maxLength;
};

struct ExitKey {
  KeyCode key;
  FieldExit fieldExit;
};

constexpr ExitKey kExitKeys[] = {
    {kKeyEnter, ExitNext}, {kKeyTab, ExitNext},  {kKeyShiftTab, ExitPrevious},
    {kKeyUp, ExitUp},      {kKeyDown, ExitDown}, {kKeyF1, ExitSearch},
    {kKeyF2, ExitQuit},
};

void Beep() { Tone(kBeepFrequency, kBeepTicks); }

int TextLength(const FieldEdit& edit) {
  return static_cast<int>(edit.text.size());
}

void ShowField(const FieldEdit& edit) {
  MoveCursor(edit.row, edit.column, false);
  WriteText(edit.text);
  if (edit.insertMode) {
    SetCursorShape(6, 7);
  } else {
    SetCursorShape(1, 7);
  }
  MoveCursor(edit.row, edit.column + edit.offset, true);
}

void TypeCharacter(FieldEdit& edit, char character) {
  if (edit.insertMode) {
    edit.text.insert(edit.text.begin() + edit.offset, character);
    if (TextLength(edit) > edit.maxLength) edit.text.resize(edit.maxLength);
  } else if (edit.offset < TextLength(edit)) {
    edit.text[edit.offset] = character;
  }
  // At the end of a full field the inserted character has just been cut off again: length 17,
  // offset 17, so no step and a beep. Overwriting after the last character ends here too.
  if (edit.offset < TextLength(edit)) {
    ++edit.offset;
  } else {
    Beep();
  }
}

// Removes the character at `position`; a blank takes its place at the end
// so that the text keeps its length on the screen.
void RemoveCharacter(FieldEdit& edit, int position) {
  edit.text.erase(edit.text.begin() + position);
  edit.text.push_back(' ');
}

void Backspace(FieldEdit& edit) {
  if (edit.offset == 0) return;
  --edit.offset;
  RemoveCharacter(edit, edit.offset);
}

void DeleteUnderCursor(FieldEdit& edit) {
  // The cursor may stand after the last character, and erasing at end() is undefined.
  if (edit.offset < TextLength(edit)) RemoveCharacter(edit, edit.offset);
}

void MoveRight(FieldEdit& edit) {
  if (edit.offset + 1 < TextLength(edit)) ++edit.offset;
}

void MoveToEnd(FieldEdit& edit) {
  edit.offset = TextLength(edit) > 0 ? TextLength(edit) - 1 : 0;
}

// To the start of the next word, never past the last character.
void WordRight(FieldEdit& edit) {
  // In "AB CD" from 0 the first loop stops on the blank at 2, the second on C at 3. An empty text
  // gives -1 and no step.
  const int last = TextLength(edit) - 1;
  while (edit.offset < last && edit.text[edit.offset] != ' ') ++edit.offset;
  while (edit.offset < last && edit.text[edit.offset] == ' ') ++edit.offset;
}

// To the start of the word before the cursor (or of the one it is in).
void WordLeft(FieldEdit& edit) {
  if (edit.offset == 0) return;
  // Starting one to the left makes a word's start lead to the previous word: in "AB  CD" from 4,
  // the position goes from 3 back over the blanks to 1, then to 0.
  int position = edit.offset - 1;
  while (position > 0 && edit.text[position] == ' ') --position;
  while (position > 0 && edit.text[position - 1] != ' ') --position;
  edit.offset = position;
}

void BlankFrom(FieldEdit& edit, int position) {
  for (int i = position; i < TextLength(edit); ++i) edit.text[i] = ' ';
}

void BlankAll(FieldEdit& edit) {
  BlankFrom(edit, 0);
  edit.offset = 0;
}

void BlankToEndAfterPrefix(FieldEdit& edit) {
  // The second key is used up here whatever it is, so a wrong one is not typed.
  const KeyCode key = WaitKey();
  if (key == 'Y' || key == 'y') {
    BlankFrom(edit, edit.offset);
  } else {
    Beep();
  }
}

// Esc: back to the text the field had on entry; what the edited text had
// beyond it is blanked on the screen.
void RestoreEntryText(FieldEdit& edit) {
  MoveCursor(edit.row, edit.column, false);
  // Blanked before the text is swapped, since ShowField writes only as many columns as the text
  // has: "XYAB" going back to "AB" would leave two old letters.
  WriteText(std::string(edit.text.size(), ' '));
  edit.text = edit.entryText;
  edit.offset = 0;
  edit.insertMode = true;
}

bool IsExitKey(KeyCode key, FieldExit& fieldExit) {
  for (const ExitKey& exitKey : kExitKeys) {
    if (exitKey.key != key) continue;
    fieldExit = exitKey.fieldExit;
    return true;
  }
  return false;
}

void ToggleInsertMode(FieldEdit& edit) { edit.insertMode = !edit.insertMode; }

void MoveLeft(FieldEdit& edit) {
  if (edit.offset > 0) --edit.offset;
}

void MoveToStart(FieldEdit& edit) { edit.offset = 0; }

struct EditKey {
  KeyCode key;
  void (*action)(FieldEdit& edit);
};

constexpr EditKey kEditKeys[] = {
    {kKeyInsert, ToggleInsertMode},
    {kKeyBackspace, Backspace},
    {kKeyDelete, DeleteUnderCursor},
    {kKeyLeft, MoveLeft},
    {kKeyRight, MoveRight},
    {kKeyHome, MoveToStart},
    {kKeyEnd, MoveToEnd},
    {kKeyCtrlRight, WordRight},
    {kKeyCtrlLeft, WordLeft},
    {kKeyBlankText, BlankAll},
    {kKeyBlankPrefix, BlankToEndAfterPrefix},
    {kKeyEscape, RestoreEntryText},
};

void ActOnEditingKey(FieldEdit& edit, KeyCode key) {
  for (const EditKey& editKey : kEditKeys) {
    if (editKey.key != key) continue;
    editKey.action(edit);
    return;
  }
  if (key >= 32 && key <= 255) {
    TypeCharacter(edit, static_cast<char>(key));
  } else {
    Beep();
  }
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

void EditField(std::string& text, FieldExit& fieldExit, int16_t maxLength) {
  // A negative limit would turn into a huge size in resize.
  const int length = std::max<int>(maxLength, 0);
  FieldEdit edit{CursorRow(), CursorColumn(), text, text, 0, true, length};
  for (;;) {
    ShowField(edit);
    const KeyCode key = WaitKey();
    if (IsExitKey(key, fieldExit)) break;
    ActOnEditingKey(edit, key);
  }
  // Done only now: trimming during the visit would leave removed characters on the screen.
  TrimTrailingBlanks(text);
}
