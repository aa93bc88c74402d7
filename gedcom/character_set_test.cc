// SPDX-License-Identifier: MIT
#include "gedcom/character_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `warns` says whether a warning is expected at all; its wording is not checked, but it is printed
// when the two disagree.
struct DetectCase {
  const char* name;
  std::string bytes;
  CharacterSet set;
  bool warns;
};

class CharacterSetTest : public ::testing::TestWithParam<DetectCase> {};

// `charLine` brings its own line end, or is empty. The name holds C3 A9, high bytes that are valid
// UTF-8: that is why CHAR ANSI warns, and why a missing or unusable CHAR value ends in UTF-8 and
// not in ANSEL.
std::string Header(std::string_view charLine) {
  return "0 HEAD\r\n1 SOUR X\r\n" + std::string(charLine) +
         "0 @I1@ INDI\r\n1 NAME Ren\xC3\xA9 /X/\r\n0 TRLR\r\n";
}

TEST_P(CharacterSetTest, ChoosesTheSetOfTheFile) {
  CharacterSetChoice choice = DetectCharacterSet(GetParam().bytes);
  EXPECT_EQ(choice.set, GetParam().set);
  EXPECT_EQ(!choice.warning.empty(), GetParam().warns) << choice.warning;
}

// Strings with zero bytes are given their length, as the constructor without one would stop at the
// first zero and leave "0" of "0\0 \0". The CHAR ANSEL, IBMPC and IBM-850 cases are pure ASCII and
// so do not warn. In CharOfALaterRecordIgnored the search ends at the second "0" line, and the
// ASCII bytes then count as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterSetTest,
    ::testing::Values(
        DetectCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF" "0 HEAD\n",
                   CharacterSet::kUtf8, false},
        DetectCase{"Utf16LittleEndianMark", std::string("\xFF\xFE" "0\0", 4),
                   CharacterSet::kUtf16Le, false},
        DetectCase{"Utf16BigEndianWithoutMark", std::string("\0" "0\0 ", 4),
                   CharacterSet::kUtf16Be, false},
        DetectCase{"Utf16LittleEndianWithoutMark", std::string("0\0 \0", 4),
                   CharacterSet::kUtf16Le, false},
        DetectCase{"CharAnsel", "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n",
                   CharacterSet::kAnsel, false},
        DetectCase{"CharWithBlanksAsPafWroteIt",
                   "0 HEAD\n1   CHAR   IBMPC\n0 TRLR\n",
                   CharacterSet::kCp437, false},
        DetectCase{"CharAnsi", Header("1 CHAR ANSI\r\n"),
                   CharacterSet::kCp1252, true},
        DetectCase{"CharCp850", "0 HEAD\n1 CHAR IBM-850\n",
                   CharacterSet::kCp850, false},
        DetectCase{"CharUtf8LowerCase", Header("1 CHAR utf-8\r\n"),
                   CharacterSet::kUtf8, false},
        DetectCase{"NoCharValidUtf8", Header(""), CharacterSet::kUtf8, false},
        DetectCase{"NoCharOtherBytesAreAnsel", "0 HEAD\n0 @I1@ INDI\n"
                   "1 NAME Ren\xE2" "e\n", CharacterSet::kAnsel, false},
        DetectCase{"CharOfALaterRecordIgnored",
                   "0 HEAD\n0 @S1@ SOUR\n1 CHAR IBMPC\n",
                   CharacterSet::kUtf8, false},
        DetectCase{"UnknownCharWarns", Header("1 CHAR EBCDIC\r\n"),
                   CharacterSet::kUtf8, true},
        DetectCase{"UnicodeOnEightBitFileWarns", Header("1 CHAR UNICODE\r\n"),
                   CharacterSet::kUtf8, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The set is given outright, so these cases test the decoding apart from the detection.
struct DecodeCase {
  const char* name;
  std::string bytes;
  CharacterSet set;
  std::string utf8;
};

// A fixture of its own, since a parameterized fixture takes one type of parameter.
class CharacterSetDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CharacterSetDecodeTest, DecodesIntoUtf8) {
  EXPECT_EQ(DecodeToUtf8(GetParam().bytes, GetParam().set), GetParam().utf8);
}

// Byte 81 has no character in CP1252, so it becomes U+FFFD. In Utf16BeLoneSurrogate D8 00 opens a
// pair that 00 41 does not complete: two bytes are replaced and the A is still read. In
// Utf16OddLastByte the 42 left alone is half a unit and becomes one U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterSetDecodeTest,
    ::testing::Values(
        DecodeCase{"Cp437", "M\x81ller \xE1", CharacterSet::kCp437,
                   "M\xC3\xBCller \xC3\x9F"},
        DecodeCase{"Cp850", "\xD0\x9D", CharacterSet::kCp850,
                   "\xC3\xB0\xC3\x98"},
        DecodeCase{"Cp1252", "\x80 \xE9 \x81", CharacterSet::kCp1252,
                   "\xE2\x82\xAC \xC3\xA9 \xEF\xBF\xBD"},
        DecodeCase{"Latin1", "\xE9", CharacterSet::kLatin1, "\xC3\xA9"},
        DecodeCase{"AsciiHighBytesReplaced", "a\xE9", CharacterSet::kAscii,
                   "a\xEF\xBF\xBD"},
        DecodeCase{"Utf8MarkRemovedAndBadBytesReplaced",
                   "\xEF\xBB\xBF" "a\xC3", CharacterSet::kUtf8,
                   "a\xEF\xBF\xBD"},
        DecodeCase{"Utf16LeWithMark", std::string("\xFF\xFE" "A\0\xE9\0", 6),
                   CharacterSet::kUtf16Le, "A\xC3\xA9"},
        DecodeCase{"Utf16BeLoneSurrogate", std::string("\xD8\x00\0A", 4),
                   CharacterSet::kUtf16Be, "\xEF\xBF\xBD" "A"},
        DecodeCase{"Utf16OddLastByte", std::string("A\0B", 3),
                   CharacterSet::kUtf16Le, "A\xEF\xBF\xBD"},
        DecodeCase{"Ansel", "\xE8u", CharacterSet::kAnsel, "u\xCC\x88"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterSetNameTest, KnowsTheNamesGedcomFilesUse) {
  CharacterSet set;
  // "IBM PC" and "IBM WINDOWS" are found because NormalName takes the blank out; the table holds
  // them without it.
  for (const char* name : {"ANSEL", "UTF-8", "UNICODE", "ASCII", "IBMPC",
                           "IBM PC", "CP850", "ANSI", "IBM WINDOWS",
                           "ISO-8859-1", "MACINTOSH"}) {
    EXPECT_TRUE(ParseCharacterSetName(name, set)) << name;
  }
  // EBCDIC has no entry in the table, and `set` is not looked at after a false.
  EXPECT_FALSE(ParseCharacterSetName("EBCDIC", set));
}

}  // namespace
