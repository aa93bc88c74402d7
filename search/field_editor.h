// SPDX-License-Identifier: MIT
// The one-line editor of the search form's entry fields.
#ifndef LINDEN_SEARCH_FIELD_EDITOR_H_
#define LINDEN_SEARCH_FIELD_EDITOR_H_

#include <cstdint>
#include <string>

#include "search/search_criteria.h"

// Edits `text` in place at the cursor, which stands on the field's first
// column; the text never grows beyond `maxLength`. Every visit starts in
// insert mode on the first character. On return `fieldExit` tells which key
// ended the editing and the text has no trailing blanks.
void EditField(std::string& text, FieldExit& fieldExit, int16_t maxLength);

#endif  // LINDEN_SEARCH_FIELD_EDITOR_H_
