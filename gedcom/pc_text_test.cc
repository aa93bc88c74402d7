// SPDX-License-Identifier: MIT
#include "gedcom/pc_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of UTF-8 strings through ToPcText and compares both the code-page-437 bytes and the
// number of replaced characters. Two separate tests drive AppendUtf8Character and
// NextUtf8Character directly, first on well-formed characters of one to four bytes, then on
// malformed ones.
struct PcCase {
  const char* name;
  std::string utf8;
  std::string bytes;  // code page 437
  // Counts source characters not held exactly, whatever number of bytes they become: the ligature
  // gives two bytes and counts 1, while a no-break space stored as a blank counts 0.
  int replaced;
};

class PcTextTest : public ::testing::TestWithParam<PcCase> {};

TEST_P(PcTextTest, HoldsTheNearestCodePageText) {
  PcText text = ToPcText(GetParam().utf8);
  EXPECT_EQ(text.bytes, GetParam().bytes);
  EXPECT_EQ(text.replaced, GetParam().replaced);
}

// Some literals are split because a hex escape takes every hex digit after it: "\x9F" "e" joined
// would read as one escape. The row's name becomes the test's name, so it must be unique and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcTextTest,
    ::testing::Values(
        PcCase{"AsciiStays", "Smith, John", "Smith, John", 0},
        PcCase{"PrecomposedLetterOfTheCodePage", "M\xC3\xBCller",
               "M\x81ller", 0},
        PcCase{"LetterAndMarkJoined", "Rene\xCC\x81", "Ren\x82", 0},
        PcCase{"EsZet", "Stra\xC3\x9F" "e", "Stra\xE1" "e", 0},
        PcCase{"StrokedLToL", "\xC5\x81\xC3\xB3" "d\xC5\xBA",
               "L\xA2" "dz", 2},
        PcCase{"DoubleAcuteToDiaeresis", "Erd\xC5\x91s", "Erd\x94s", 1},
        PcCase{"LigatureSpelledOut", "\xC5\x92uvre", "OEuvre", 1},
        PcCase{"TwoMarksKeepTheFirst", "\xC7\x96", "\x81", 1},
        PcCase{"QuotesAndDashes", "\xE2\x80\x9C" "A\xE2\x80\x9D \xE2\x80\x93 B",
               "\"A\" - B", 3},
        PcCase{"ScriptsWithoutALatinFormBecomeQuestionMarks",
               "\xE5\xB1\xB1\xE7\x94\xB0", "??", 2},
        PcCase{"CyrillicInLatinLetters",
               "\xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2 "
               "\xD0\x98\xD0\xB2",
               "Zhukov Iv", 7},
        PcCase{"GreekInLatinLettersWithTheirAccents",
               "\xCE\x94\xCF\x81\xCE\xAC\xCE\xBC\xCE\xB1", "Dr\xA0ma", 5},
        PcCase{"GreekBesideLatin",
               "K. \xCE\x94\xCF\x81\xCE\xAC\xCE\xBC\xCE\xB1, "
               "Gr\xC3\xA8" "ce", "K. Dr\xA0ma, Gr\x8A" "ce", 5},
        PcCase{"SignsWithAMarkStayUnknown", "\xE2\x89\xA0", "?", 1},
        PcCase{"ControlsNeverStored", "a\tb\x01" "c\x7F", "a b?c?", 3},
        PcCase{"GlyphsOfControlBytesNotUsed", "\xE2\x98\xBA\xC2\xA7",
               "??", 2},
        PcCase{"LoneMarkDropped", "\xCC\x81" "a", "a", 1},
        PcCase{"MalformedUtf8", "a\xFF" "b", "a?b", 1},
        PcCase{"NoBreakSpaceIsABlank", "a\xC2\xA0" "b", "a b", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcTextUtf8Test, DecodesAndEncodesEveryLength) {
  std::string text;
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
    AppendUtf8Character(text, c);
  }
  // Carried through all four calls: it stands at 1, 3, 6 and 10 after them, the end of the text.
  size_t position = 0;
  EXPECT_EQ(NextUtf8Character(text, position), U'A');
  EXPECT_EQ(NextUtf8Character(text, position), U'\u00E9');
  EXPECT_EQ(NextUtf8Character(text, position), U'\u20AC');
  EXPECT_EQ(NextUtf8Character(text, position), U'\U0001F600');
  EXPECT_EQ(position, text.size());
}

TEST(PcTextUtf8Test, RefusesOverlongAndSurrogateForms) {
  // An overlong slash, the surrogate U+D800 and a euro sign cut after two bytes. Each refusal
  // moves on by one byte only, so decoding resumes at the very next byte.
  for (std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"}) {
    size_t position = 0;
    EXPECT_EQ(NextUtf8Character(bad, position), 0xFFFDu) << bad;
    EXPECT_EQ(position, 1u);
  }
}

}  // namespace
