// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Checks the splitting and folding of names and places against tables of literal inputs and
// expected parts. NameCase and PlaceCase rows are fed to the parameterised tests, one test per
// row, while blanks and given-name folding are checked by plain tests. Place rows go through
// SplitPlace and then FoldPlace, so they cover the two together.
struct NameCase {
  const char* value;
  Texts given;
  std::string surname;
  std::string suffix;
};

class GedcomNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GedcomNameTest, SplitsGivenNamesSurnameAndSuffix) {
  GedcomName name = SplitGedcomName(GetParam().value);
  EXPECT_EQ(name.givenNames, GetParam().given);
  EXPECT_EQ(name.surname, GetParam().surname);
  EXPECT_EQ(name.suffix, GetParam().suffix);
}

// The rows cover a missing second slash, no slashes at all, an empty value and runs of blanks
// inside the surname.
INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomNameTest,
    ::testing::Values(
        NameCase{"John Henry /Smith/ Jr.", {"John", "Henry"}, "Smith", "Jr."},
        NameCase{"/Smith/", {}, "Smith", ""},
        NameCase{"Mary  Ann   /van der  Berg/", {"Mary", "Ann"},
                 "van der Berg", ""},
        NameCase{"John /Smith", {"John"}, "Smith", ""},
        NameCase{"John Smith", {"John", "Smith"}, "", ""},
        NameCase{"", {}, "", ""}));

TEST(SquashBlanksTest, RunsOfBlanksBecomeOneSpaceAndEndsGo) {
  // A newline is no blank here: "a\nb  c" keeps it and loses only the doubled space.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {" \t ", ""},      {"a", "a"},
      {"\t a \t b  ", "a b"}, {"Paris,  France", "Paris, France"},
      {"a\nb  c", "a\nb c"}};
  for (const auto& [text, squashed] : cases) {
    EXPECT_EQ(SquashBlanks(text), squashed) << '"' << text << '"';
  }
}

TEST(GedcomNameFoldTest, ExtraGivenNamesShareTheLastSlot) {
  // With three slots the first two names stand alone and the third slot takes the rest; two names
  // come back unchanged.
  EXPECT_EQ(FoldGivenNames({"A", "B", "C", "D", "E"}, 3),
            (Texts{"A", "B", "C D E"}));
  EXPECT_EQ(FoldGivenNames({"A", "B"}, 3), (Texts{"A", "B"}));
}

struct PlaceCase {
  const char* value;
  Texts folded;
};

class GedcomPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(GedcomPlaceTest, KeepsTheLastPartsInTheirPlaces) {
  EXPECT_EQ(FoldPlace(SplitPlace(GetParam().value), 4), GetParam().folded);
}

// With four slots, six parts put the first three into slot one; when two of those are empty, just
// "Parish" is left there. Empty parts are kept where nothing needs folding.
INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomPlaceTest,
    ::testing::Values(
        PlaceCase{"Springfield, Clark, Ohio, USA",
                  {"Springfield", "Clark", "Ohio", "USA"}},
        PlaceCase{"Ohio,USA", {"Ohio", "USA"}},
        PlaceCase{"Dayton, , Ohio, ", {"Dayton", "", "Ohio", ""}},
        PlaceCase{"Farm, Mill, Parish, County, State, Land",
                  {"Farm, Mill, Parish", "County", "State", "Land"}},
        PlaceCase{", , Parish, County, State, Land",
                  {"Parish", "County", "State", "Land"}},
        PlaceCase{"   ", {}}));

}  // namespace
