// SPDX-License-Identifier: MIT
#include "export/export_text.h"

#include <array>
#include <string>

#include "gedcom/ansel.h"
#include "gedcom/pc_text.h"
#include "platform/cp437.h"

namespace {

// Converts code page 437 bytes to UTF-8 or ANSEL one at a time, and measures characters of the
// result so that a line split can keep them whole. HasExportForm decides which bytes survive, and
// AppendExportText asks it first, so an empty ANSEL form is never appended. The ANSEL forms come
// from a table made by running the import's conversions over candidate bytes.
constexpr char kReplacement = '?';
constexpr uint8_t kFirstAnselMark = 224;
constexpr uint8_t kLastAnselMark = 254;

bool IsControl(uint8_t byte) { return byte < 32 || byte == 127; }

// The ANSEL bytes of each byte of code page 437: found by trying the
// single bytes of ANSEL and each diacritic before each ASCII letter, and
// keeping the first form that the import reads back as that byte; empty
// where ANSEL has none.
struct AnselForms {
  std::array<std::string, 256> forms;
  AnselForms() {
    for (int b = 32; b < 127; ++b) forms[b] = std::string(1, static_cast<char>(b));
    auto backTo = [](const std::string& ansel) -> int {
      PcText pc = ToPcText(AnselToUtf8(ansel));
      // The -1 fails the callers' test for 128 and above, as does a form that reads back as ASCII.
      if (pc.replaced != 0 || pc.bytes.size() != 1) return -1;
      return static_cast<uint8_t>(pc.bytes[0]);
    };
    for (int a = 128; a < 256; ++a) {
      std::string one(1, static_cast<char>(a));
      const int b = backTo(one);
      if (b >= 128 && forms[b].empty()) forms[b] = one;
    }
    for (int mark = kFirstAnselMark; mark <= kLastAnselMark; ++mark) {
      for (int letter = 'A'; letter <= 'z'; ++letter) {
        std::string two{static_cast<char>(mark), static_cast<char>(letter)};
        const int b = backTo(two);
        // Mark 0xE8 before "u" reads back as 0x81, so that byte gets the pair, unless the
        // single-byte pass above already filled it.
        if (b >= 128 && forms[b].empty()) forms[b] = two;
      }
    }
  }
};

const AnselForms& Ansel() {
  // Built on first use and kept, so later changes to how the import reads text do not alter it.
  static const AnselForms forms;
  return forms;
}

}  // namespace

bool HasExportForm(uint8_t byte, ExportCharset charset) {
  if (IsControl(byte)) return false;
  if (charset == ExportCharset::kUtf8) return true;
  return !Ansel().forms[byte].empty();
}

int32_t AppendExportText(std::string& out, std::string_view text,
                         ExportCharset charset) {
  int32_t replaced = 0;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (!HasExportForm(byte, charset)) {
      out += kReplacement;
      ++replaced;
    } else if (byte < 128) {
      out += c;
    } else if (charset == ExportCharset::kUtf8) {
      AppendUtf8Character(out, Cp437Glyph(byte));
    } else {
      out += Ansel().forms[byte];
    }
  }
  return replaced;
}

std::string ExportText(std::string_view text, ExportCharset charset,
                       int32_t& replaced) {
  std::string out;
  out.reserve(text.size() + 8);
  replaced += AppendExportText(out, text, charset);
  return out;
}

size_t ExportCharacterLength(std::string_view text, size_t position,
                             ExportCharset charset) {
  // Starting past the first byte makes the result at least 1, which SplitPoint needs to move
  // forward.
  size_t end = position + 1;
  if (charset == ExportCharset::kUtf8) {
    while (end < text.size() &&
           (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) {
      ++end;
    }
    return end - position;
  }
  // ANSEL diacritics stand before their letter: they go with it.
  size_t at = position;
  while (at < text.size() && static_cast<uint8_t>(text[at]) >= kFirstAnselMark &&
         static_cast<uint8_t>(text[at]) <= kLastAnselMark) {
    ++at;
  }
  // Marks at the very end have no letter to take along, so the length stops at the end of the
  // text.
  return (at < text.size() ? at + 1 : at) - position;
}
