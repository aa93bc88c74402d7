// SPDX-License-Identifier: MIT
#include "gedcom/pc_text.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "gedcom/letter_table.h"
#include "platform/cp437.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kDoubleAcute = 0x030B;
constexpr char32_t kDiaeresis = 0x0308;

struct Fallback {
  char32_t c;
  const char* text;
};

// Letters and signs without a code-page-437 byte and without a base letter
// in the Unicode data, each with the nearest text the code page can show.
constexpr Fallback kFallbacks[] = {
    {0x00A9, "(C)"},  {0x00AE, "(R)"},  {0x00B4, "'"},    {0x00B8, ","},
    {0x00D0, "D"},    {0x00D7, "x"},    {0x00D8, "O"},    {0x00DE, "TH"},
    {0x00F0, "d"},    {0x00F8, "o"},    {0x00FE, "th"},   {0x0110, "D"},
    {0x0111, "d"},    {0x0126, "H"},    {0x0127, "h"},    {0x0131, "i"},
    {0x0132, "IJ"},   {0x0133, "ij"},   {0x0138, "k"},    {0x013F, "L"},
    {0x0140, "l"},    {0x0141, "L"},    {0x0142, "l"},    {0x0149, "'n"},
    {0x014A, "N"},    {0x014B, "n"},    {0x0152, "OE"},   {0x0153, "oe"},
    {0x0166, "T"},    {0x0167, "t"},    {0x017F, "s"},    {0x018F, "E"},
    {0x0197, "I"},    {0x019A, "l"},    {0x01A0, "O"},    {0x01A1, "o"},
    {0x01AF, "U"},    {0x01B0, "u"},    {0x0259, "e"},    {0x02B9, "'"},
    {0x02BA, "\""},   {0x02BB, "'"},    {0x02BC, "'"},    {0x02C8, "'"},
    {0x2010, "-"},    {0x2011, "-"},    {0x2012, "-"},    {0x2013, "-"},
    {0x2014, "-"},    {0x2015, "-"},    {0x2018, "'"},    {0x2019, "'"},
    {0x201A, "'"},    {0x201B, "'"},    {0x201C, "\""},   {0x201D, "\""},
    {0x201E, "\""},   {0x2026, "..."},  {0x2032, "'"},    {0x2033, "\""},
    {0x20AC, "EUR"},  {0x2113, "l"},    {0x2117, "(P)"},  {0x2122, "TM"},
    {0x266D, "b"},    {0x266F, "#"},    {0xFB01, "fi"},   {0xFB02, "fl"},
};

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

const char* FindFallback(char32_t c) {
  const Fallback* end = std::end(kFallbacks);
  const Fallback* found = std::lower_bound(
      std::begin(kFallbacks), end, c,
      [](const Fallback& entry, char32_t key) { return entry.c < key; });
  return found != end && found->c == c ? found->text : nullptr;
}

// The byte of a character the code page holds as it is; 0 when it has none
// (control characters never count as held).
uint8_t ExactByte(char32_t c) {
  if (c < 0x20 || c == 0x7F) return 0;
  int byte = Cp437FromUnicode(c);
  return byte >= 0x20 && byte != 0x7F ? static_cast<uint8_t>(byte) : 0;
}

struct Composed {
  char32_t base;
  char32_t mark;
  uint8_t byte;
};

// The accented letters of the code page as base letter and mark.
const std::vector<Composed>& ComposedLetters() {
  static const auto* letters = [] {
    auto* list = new std::vector<Composed>;
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const LetterParts* parts = FindLetterParts(Cp437Glyph(byte));
      if (parts != nullptr && parts->mark2 == 0) {
        list->push_back({parts->base, parts->mark1,
                         static_cast<uint8_t>(byte)});
      }
    }
    return list;
  }();
  return *letters;
}

uint8_t ComposedByte(char32_t base, char32_t mark) {
  for (const Composed& letter : ComposedLetters()) {
    if (letter.base == base && letter.mark == mark) return letter.byte;
  }
  return 0;
}

bool codePageExactly = false;

// A Greek letter, or the no-break space, that the code page holds: written
// as its byte in files of linden-export.
bool IsExactCodePageLetter(char32_t c) {
  return codePageExactly && c >= 0x80 && ExactByte(c) != 0;
}

// A character without marks; returns whether it was held exactly.
bool AppendCharacter(std::string& out, char32_t c, int32_t& unknown) {
  if (c == 0x00A0 && !codePageExactly) {
    out += ' ';
    return true;
  }
  if (uint8_t byte = ExactByte(c)) {
    out += static_cast<char>(byte);
    return true;
  }
  if (c == '\t') {
    out += ' ';
  } else if (const char* text = FindFallback(c)) {
    out += text;
  } else {
    out += '?';
    ++unknown;
  }
  return false;
}

// A base character with the combining marks that follow it (a precomposed
// letter counts as its base and marks): the first mark the code page holds
// on that letter is kept. Returns whether it was held exactly.
bool AppendCluster(std::string& out, char32_t base,
                   const std::vector<char32_t>& marks, int32_t& unknown) {
  if (marks.empty() && ExactByte(base) != 0) {
    return AppendCharacter(out, base, unknown);
  }
  std::vector<char32_t> all;
  if (const LetterParts* parts = FindLetterParts(base)) {
    base = parts->base;
    all.push_back(parts->mark1);
    if (parts->mark2 != 0) all.push_back(parts->mark2);
  }
  all.insert(all.end(), marks.begin(), marks.end());
  if (all.empty()) return AppendCharacter(out, base, unknown);
  for (char32_t mark : all) {
    if (uint8_t byte = ComposedByte(base, mark)) {
      out += static_cast<char>(byte);
      return all.size() == 1;
    }
  }
  for (char32_t mark : all) {
    if (mark != kDoubleAcute) continue;
    if (uint8_t near = ComposedByte(base, kDiaeresis)) {
      out += static_cast<char>(near);
      return false;
    }
  }
  AppendCharacter(out, base, unknown);
  return false;
}

bool IsGreekOrCyrillic(char32_t c) {
  return (c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF) ||
         (c >= 0x0400 && c <= 0x052F) || (c >= 0x1C80 && c <= 0x1C8F) ||
         (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA640 && c <= 0xA69F);
}

// Greek and Cyrillic in Latin letters: Russian as the BGN spells it,
// Greek as UNGEGN does, the other Cyrillic letters letter by letter.
// Null when the transliteration cannot be had.
icu::Transliterator* ToLatin() {
  static icu::Transliterator* transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::Transliterator* made = icu::Transliterator::createInstance(
        "Russian-Latin/BGN; Greek-Latin/UNGEGN; Cyrillic-Latin",
        UTRANS_FORWARD, status);
    if (U_FAILURE(status)) {
      delete made;
      return static_cast<icu::Transliterator*>(nullptr);
    }
    return made;
  }();
  return transliterator;
}

std::string Transliterated(std::string_view utf8) {
  icu::Transliterator* latin = ToLatin();
  if (latin == nullptr) return std::string(utf8);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  latin->transliterate(text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The text without marks, letter by letter.
void AppendPlain(std::string_view utf8, PcText& result) {
  size_t position = 0;
  std::vector<char32_t> marks;
  while (position < utf8.size()) {
    char32_t base = NextUtf8Character(utf8, position);
    marks.clear();
    while (position < utf8.size()) {
      size_t next = position;
      char32_t c = NextUtf8Character(utf8, next);
      if (!IsCombiningMark(c)) break;
      marks.push_back(c);
      position = next;
    }
    if (IsCombiningMark(base)) {
      result.replaced += 1 + static_cast<int32_t>(marks.size());
      continue;  // a mark with nothing to stand on
    }
    if (!AppendCluster(result.bytes, base, marks, result.unknown)) {
      ++result.replaced;
    }
  }
}

// A run of Greek or Cyrillic letters (with their marks) in Latin letters;
// each letter of the run counts as replaced.
void AppendTransliterated(std::string_view run, PcText& result) {
  PcText latin;
  AppendPlain(Transliterated(run), latin);
  result.bytes += latin.bytes;
  result.unknown += latin.unknown;
  size_t position = 0;
  while (position < run.size()) {
    if (!IsCombiningMark(NextUtf8Character(run, position))) ++result.replaced;
  }
}

}  // namespace

bool IsPlainAscii(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;  // char is signed: high bytes too
  }
  return true;
}

char32_t NextUtf8Character(std::string_view text, size_t& position) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t first = byte(position);
  int length = first < 0x80 ? 1 : first < 0xC2 ? 0 : first < 0xE0 ? 2
             : first < 0xF0 ? 3 : first < 0xF5 ? 4 : 0;
  if (length == 0 || position + length > text.size()) {
    ++position;
    return first < 0x80 ? first : kReplacement;
  }
  char32_t c = length == 1 ? first : first & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    uint8_t next = byte(position + i);
    if ((next & 0xC0) != 0x80) {
      ++position;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    ++position;
    return kReplacement;
  }
  position += length;
  return c;
}

void AppendUtf8Character(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void ReadCodePageLettersExactly(bool exactly) { codePageExactly = exactly; }

namespace {

PcText ConvertedText(std::string_view utf8) {
  PcText result;
  result.bytes.reserve(utf8.size());
  size_t position = 0;
  while (position < utf8.size()) {
    // The text up to the next run of Greek or Cyrillic, then the run.
    size_t start = position, runStart = utf8.size();
    while (position < utf8.size()) {
      size_t at = position;
      const char32_t c = NextUtf8Character(utf8, position);
      if (IsGreekOrCyrillic(c) && !IsExactCodePageLetter(c)) {
        runStart = at;
        position = at;
        break;
      }
    }
    AppendPlain(utf8.substr(start, runStart - start), result);
    if (runStart == utf8.size()) break;
    while (position < utf8.size()) {
      size_t at = position;
      char32_t c = NextUtf8Character(utf8, position);
      if (!IsGreekOrCyrillic(c) && !IsCombiningMark(c)) {
        position = at;
        break;
      }
    }
    AppendTransliterated(utf8.substr(runStart, position - runStart), result);
  }
  return result;
}

// The short texts converted last: the same names and places come back line
// after line, and each is converted once while it stays in its slot.
constexpr size_t kRememberedLength = 64;
constexpr size_t kRememberedTexts = 256;

struct RememberedText {
  bool used = false;
  std::string utf8;
  PcText text;
};

}  // namespace

PcText ToPcText(std::string_view utf8) {
  if (IsPlainAscii(utf8)) return PcText{std::string(utf8)};
  if (utf8.size() > kRememberedLength) return ConvertedText(utf8);
  thread_local std::array<RememberedText, kRememberedTexts> remembered;
  RememberedText& slot =
      remembered[std::hash<std::string_view>{}(utf8) % kRememberedTexts];
  if (!slot.used || slot.utf8 != utf8) {
    slot.text = ConvertedText(utf8);
    slot.utf8.assign(utf8);
    slot.used = true;
  }
  return slot.text;
}
