// SPDX-License-Identifier: MIT
#include "gedcom/ansel.h"

#include <cstdint>
#include <vector>

#include "gedcom/pc_text.h"

namespace {

// Turns ANSEL bytes into UTF-8 in one pass. ANSEL puts diacritics before their letter and Unicode
// puts them after it, so AnselToUtf8 holds marks back until the next character is written, then
// appends them in the order read. A byte that neither table maps comes out as this replacement
// character.
constexpr char32_t kUndefined = 0xFFFD;

// Bytes 161-207: letters and signs (0 = not defined).
constexpr char32_t kSpacing[] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // 161-167
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC,  // 168-174
    0,      0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6,  // 175-181
    0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0,      0x01A1,  // 182-188
    0x01B0, 0x25A1, 0x25A0, 0x00B0, 0x2113, 0x2117, 0x00A9,  // 189-195
    0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, 0,      0,       // 196-202
    0,      0,      0x0065, 0x006F, 0x00DF,                  // 203-207
};

// Bytes 224-254: the combining diacritics.
constexpr char32_t kCombining[] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // 224
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // 232
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // 240
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313,          // 248
};

bool IsDroppedControl(uint8_t byte) {
  return byte == 0x88 || byte == 0x89 || byte == 0x8D || byte == 0x8E;
}

char32_t SpacingCharacter(uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xA1 && byte <= 0xCF) {
    char32_t c = kSpacing[byte - 0xA1];
    return c != 0 ? c : kUndefined;
  }
  return kUndefined;
}

char32_t CombiningMark(uint8_t byte) {
  if (byte < 0xE0 || byte > 0xFE) return 0;
  // The empty slot for 0xFD also gives 0, so the caller takes that byte for no mark and writes
  // kUndefined.
  return kCombining[byte - 0xE0];
}

bool IsLineEnd(uint8_t byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

std::string AnselToUtf8(std::string_view ansel) {
  std::string out;
  out.reserve(ansel.size() + ansel.size() / 8);
  std::vector<char32_t> marks;
  for (char raw : ansel) {
    auto byte = static_cast<uint8_t>(raw);
    // Skipped before the marks are looked at, so a held mark still reaches its letter across a
    // dropped control.
    if (IsDroppedControl(byte)) continue;
    if (char32_t mark = CombiningMark(byte)) {
      marks.push_back(mark);
      continue;
    }
    // A line end must not carry marks; however many are held, one kUndefined replaces them.
    if (!marks.empty() && IsLineEnd(byte)) {
      AppendUtf8Character(out, kUndefined);  // diacritics with no letter
      marks.clear();
    }
    char32_t c = byte >= 0xE0 ? kUndefined : SpacingCharacter(byte);
    AppendUtf8Character(out, c);
    // Bytes 0xE2 and 'e' come out as 'e' followed by U+0301.
    for (char32_t mark : marks) AppendUtf8Character(out, mark);
    marks.clear();
  }
  if (!marks.empty()) AppendUtf8Character(out, kUndefined);
  return out;
}
