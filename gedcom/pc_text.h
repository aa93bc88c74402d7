// SPDX-License-Identifier: MIT
// Text from a GEDCOM file (UTF-8 after decoding) as the code-page-437 bytes
// a PAF database holds: letters the code page lacks become the nearest ones
// it has (Ł to L, ő to ö, Œ to OE), anything else a question mark.
#ifndef LINDEN_GEDCOM_PC_TEXT_H_
#define LINDEN_GEDCOM_PC_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

struct PcText {
  std::string bytes;     // code page 437, never a byte below 32 or 127
  int32_t replaced = 0;  // characters that had no exact byte
  int32_t unknown = 0;   // of those, the ones that became "?"
};

// The text in code page 437. Malformed UTF-8 counts as replaced characters.
PcText ToPcText(std::string_view utf8);

// For the files linden-export writes, whose letters are each a byte of the
// code page: every character the code page holds becomes that byte, its
// Greek letters and the no-break space included, where other files have
// their Greek words in Latin letters and a blank for the no-break space.
// The import sets it from each file's header.
void ReadCodePageLettersExactly(bool exactly);

// Whether every byte is a printable ASCII character (32-126), the text
// most lines of most files hold, which needs no decoding.
bool IsPlainAscii(std::string_view text);

// One Unicode character decoded from UTF-8 at `position`, which moves past
// it; a malformed sequence gives U+FFFD and moves one byte.
char32_t NextUtf8Character(std::string_view text, size_t& position);
void AppendUtf8Character(std::string& out, char32_t c);

#endif  // LINDEN_GEDCOM_PC_TEXT_H_
