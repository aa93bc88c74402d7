// SPDX-License-Identifier: MIT
#include "gedcom/ansel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One conversion: the raw bytes of `ansel` go in and `utf8` is the exact result expected. `name`
// becomes the last part of the test's name, so it has to be unique and made of letters and digits.
struct AnselCase {
  const char* name;
  std::string ansel;
  std::string utf8;
};

class AnselTest : public ::testing::TestWithParam<AnselCase> {};

TEST_P(AnselTest, ReadsAsUnicodeWithMarksAfterTheirLetter) {
  EXPECT_EQ(AnselToUtf8(GetParam().ansel), GetParam().utf8);
}

// "Ren\xE2" "e" is split because e is a hex digit too, and "\xE2e" would be read as one escape too
// large for a char. In "\xE5\xE8u" both marks move behind the u and E5 (CC 84) stays ahead of E8
// (CC 88).
INSTANTIATE_TEST_SUITE_P(
    Cases, AnselTest,
    ::testing::Values(
        AnselCase{"Ascii", "John /Smith/", "John /Smith/"},
        AnselCase{"AcuteBeforeE", "Ren\xE2" "e", "Rene\xCC\x81"},
        AnselCase{"TwoMarksKeepTheirOrder", "\xE5\xE8u",
                  "u\xCC\x84\xCC\x88"},
        AnselCase{"SpecialLetters", "\xA1\xB1\xA2\xB2\xA5\xB5\xA6\xB6",
                  "\xC5\x81\xC5\x82\xC3\x98\xC3\xB8\xC3\x86\xC3\xA6"
                  "\xC5\x92\xC5\x93"},
        AnselCase{"EsZetOfMarcAndOfGedcom", "\xC7\xCF",
                  "\xC3\x9F\xC3\x9F"},
        AnselCase{"EuroAndBoxes", "\xC8\xBE\xBF",
                  "\xE2\x82\xAC\xE2\x96\xA1\xE2\x96\xA0"},
        AnselCase{"MidlineLettersAndSlash", "\xCD\xCE\xFCo",
                  "eoo\xCC\xB8"},
        AnselCase{"UndefinedBytesBecomeReplacement", "a\xAF\xFF",
                  "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        AnselCase{"NonSortingControlsDropped", "\x88The\x89 Book",
                  "The Book"},
        AnselCase{"MarkWithoutLetterBeforeLineEnd", "a\xE2\nb",
                  "a\xEF\xBF\xBD\nb"},
        AnselCase{"MarkAtTheEnd", "a\xE8", "a\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
