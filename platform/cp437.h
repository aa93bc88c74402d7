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
// UTF-8 text as code-page-437 bytes; a character without a byte, and every
// malformed sequence, becomes `replacement`.
std::string Utf8ToCp437(std::string_view text, char replacement = '?');

#endif  // LINDEN_PLATFORM_CP437_H_
