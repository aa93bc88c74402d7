// SPDX-License-Identifier: MIT
// Code page 437, the PC character set all program text is held in, and its
// Unicode glyphs for today's terminals and files.
#ifndef LINDEN_PLATFORM_CP437_H_
#define LINDEN_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

// Only the letters a to z have capitals here: every other byte, the
// accented letters of the code page included, stays as it is.
constexpr char UpperCaseLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCaseLetters(std::string_view text);

// The glyph the PC screen shows for a byte: 1-31 and 127 included (☺ … ⌂);
// byte 0 shows as a blank.
char32_t Cp437Glyph(uint8_t byte);
// The byte whose glyph is the character, or -1 when code page 437 has none.
// Printable ASCII maps to itself.
int Cp437FromUnicode(char32_t c);
// Every byte as its glyph, in UTF-8.
std::string Cp437ToUtf8(std::string_view text);

// The UTF-8 form of printed and filed worksheets, for today's editors and
// plain-text print queues, built one piece at a time as the output is made.
// The text of a line goes through the glyph table byte for byte, so a CR,
// LF or FF byte from the database becomes its glyph like every other byte;
// only the line ends and page feeds that the output itself makes are
// control characters. Printer codes have no UTF-8 form: they are left out.
void AppendUtf8Text(std::string& out, std::string_view text);
// A line end: LF (where the program's own bytes have CR LF).
void AppendUtf8LineEnd(std::string& out);
// A page feed: the form feed byte 12, as in the program's own bytes.
void AppendUtf8FormFeed(std::string& out);
// UTF-8 text as code-page-437 bytes; a character without a byte, and every
// malformed sequence, becomes `replacement`.
std::string Utf8ToCp437(std::string_view text, char replacement = '?');

#endif  // LINDEN_PLATFORM_CP437_H_
