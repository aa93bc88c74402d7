// SPDX-License-Identifier: MIT
// The lines of a GEDCOM file in UTF-8, read from its input a piece at a
// time, so that the whole file is never held. Line ends are CR LF, LF CR,
// CR or LF; a byte-order mark at the start is dropped.
#ifndef LINDEN_GEDCOM_GEDCOM_LINES_H_
#define LINDEN_GEDCOM_GEDCOM_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "gedcom/character_set.h"
#include "gedcom/gedcom_input.h"

// The longest line kept, in bytes: more than the notes file can hold. The
// rest of a longer line is left out and counted.
constexpr size_t kLongestLine = 9 * 1024 * 1024;

struct GedcomLines {
  GedcomInput* input = nullptr;
  TextDecoder decoder;
  std::string buffer;     // read and not yet split (UTF-8 for UTF-16 files)
  size_t start = 0;       // where the next line starts in `buffer`
  bool inputEnded = false;
  bool atStart = true;
  bool failed = false;
  std::string error;      // when `failed`
  int64_t linesCut = 0;   // lines longer than kLongestLine
};

void StartLines(GedcomLines& lines, GedcomInput& input, CharacterSet set);
// The next line without its end; false at the end of the file or on a
// read failure (`failed`).
bool NextLine(GedcomLines& lines, std::string& line);
void EndLines(GedcomLines& lines);

// Reads the whole input once to choose its character set, then goes back
// to its start. False on a read failure.
bool DetectInputCharacterSet(GedcomInput& input, CharacterSetChoice& choice,
                             std::string& error);

#endif  // LINDEN_GEDCOM_GEDCOM_LINES_H_
