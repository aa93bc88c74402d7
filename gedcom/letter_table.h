// SPDX-License-Identifier: MIT
// Precomposed Latin letters (accented letters of Latin-1, Latin Extended-A
// and -B and Latin Extended Additional) as a base letter and combining marks.
#ifndef LINDEN_GEDCOM_LETTER_TABLE_H_
#define LINDEN_GEDCOM_LETTER_TABLE_H_

#include <span>

struct LetterParts {
  char32_t letter;  // the precomposed letter
  char32_t base;    // its base letter (A-Z, a-z, or Æ, Ø, ... for a few)
  char32_t mark1;   // the first combining mark (U+0300-U+036F)
  char32_t mark2;   // a second one, or 0
};

// The parts of a precomposed letter, or nullptr when it has none.
const LetterParts* FindLetterParts(char32_t letter);
// The whole table, sorted by `letter`.
std::span<const LetterParts> AllLetterParts();

#endif  // LINDEN_GEDCOM_LETTER_TABLE_H_
