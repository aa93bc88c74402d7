// SPDX-License-Identifier: MIT
// The sample family must build, and must hold what tools/README.md promises
// of its RINs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/database_description.h"
#include "dates/packed_date.h"
#include "tests/kit/test_support.h"

namespace {

// Composes the sample database once for the whole suite and checks its people, marriages, dates
// and names against fixed values. SetUpTestSuite parses the description and composes the result
// into the shared `built_`, which the tests then only read. The helpers follow the links between
// records from a RIN or a marriage number and return plain lists or strings. Their walks are
// bounded, so a chain that loops gives a wrong list instead of a test that hangs.
class SampleFamilyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    built_ = new BuiltDatabase;
    DatabaseDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(ReadHostFile(LINDEN_SAMPLE_DESCRIPTION),
                                 description, error))
        << error;
    ASSERT_TRUE(ComposeDescribedDatabase(description, *built_, error)) << error;
  }
  static void TearDownTestSuite() { delete built_; }

  static const IndividualRecord& Person(int32_t rin) {
    return built_->individuals.at(rin);
  }
  static const MarriageRecord& Family(MarriageRef ref) {
    return built_->marriages.at(ref);
  }
  // The person's marriages along the chain the worksheet follows.
  static std::vector<MarriageRef> Marriages(int32_t rin) {
    std::vector<MarriageRef> chain;
    // A marriage lies on two chains, and the person's sex picks the link to follow. Marriage 3
    // leads to 4 for person 1 (2, 3, 4) but to 6 for person 7 (5, 3, 6). Anything other than 'M'
    // takes the wife's link.
    bool male = Person(rin).sex == 'M';
    for (MarriageRef ref = Person(rin).firstMarriage;
         ref != 0 && chain.size() < 20;
         ref = male ? Family(ref).husbandNextMarriage
                    : Family(ref).wifeNextMarriage) {
      chain.push_back(ref);
    }
    return chain;
  }
  static std::vector<int32_t> Children(MarriageRef ref) {
    std::vector<int32_t> children;
    for (int32_t child = Family(ref).firstChild;
         child != 0 && children.size() < 30;
         child = Person(child).nextSibling) {
      children.push_back(child);
    }
    return children;
  }
  static std::string Name(NameRef ref) {
    const auto& text = built_->names.at(ref).text;
    // The text ends at the first zero byte, or fills the whole array when there is none.
    return std::string(text.begin(), std::find(text.begin(), text.end(), 0));
  }

  // Static because the suite's set-up and tear-down run without a fixture object.
  static BuiltDatabase* built_;
};

BuiltDatabase* SampleFamilyTest::built_ = nullptr;

TEST_F(SampleFamilyTest, MainPersonHasParentsThreeMarriagesAndNotes) {
  EXPECT_EQ(Marriages(1), (std::vector<MarriageRef>{2, 3, 4}));
  EXPECT_EQ(Family(Person(1).parentsMarriage).husband, 2);
  EXPECT_EQ(Family(Person(1).parentsMarriage).wife, 3);
  EXPECT_EQ(Family(4).wife, 0) << "the mother of Peter is missing";
  EXPECT_EQ(Children(4), (std::vector<int32_t>{16}));
  EXPECT_EQ(Children(2), (std::vector<int32_t>{11, 12, 13}));
  int noteRecords = 0;
  // The first two bytes of a note record hold the number of the next one, low byte first: 5 and 1
  // give 5 + 256 = 261. Zero ends the chain.
  for (uint16_t note = Person(1).notes; note != 0 && noteRecords < 10;
       note = static_cast<uint16_t>(built_->notes[note][0] |
                                    built_->notes[note][1] << 8)) {
    ++noteRecords;
  }
  EXPECT_GE(noteRecords, 3);
  EXPECT_NE(Person(1).id[0], 0);
}

TEST_F(SampleFamilyTest, WomanAndChildMarriedSeveralTimes) {
  EXPECT_EQ(Person(7).sex, 'F');
  // The chain's own order is checked, which need not be the order of the numbers.
  EXPECT_EQ(Marriages(7), (std::vector<MarriageRef>{5, 3, 6}));
  EXPECT_EQ(Marriages(11), (std::vector<MarriageRef>{7, 8}));
  EXPECT_EQ(Children(7), (std::vector<int32_t>{21, 22, 23, 37}));
  EXPECT_TRUE(Children(6).empty());
  EXPECT_TRUE(Marriages(13).empty());
}

TEST_F(SampleFamilyTest, DatesShowQualifiersDualYearsAndStatusTexts) {
  // The leading space and the padding belong to the expected texts, which are compared exactly.
  const std::vector<std::pair<PafDate, std::string>> cases = {
      {Person(1).birthDate, " 12 Mar 1850"},
      {Person(2).birthDate, " ABT  ___ ____ 1818"},
      {Person(3).birthDate, " 10 Feb 1823/ 1824"},
      {Person(7).birthDate, " ABT  5 May 1855"},
      {Person(12).deathDate, " AFT  ___ ____ 1945"},
      {Person(5).christeningDate, " SUBMITTED"},
      {Person(9).deathDate, " SEE NOTES"},
      {Person(13).deathDate, " INFANT"},
      {Person(15).deathDate, " CHILD"},
      {Person(27).deathDate, " STILLBORN"},
      {Person(16).birthDate, " ___ ____ _____"},
  };
  for (const auto& [date, text] : cases) EXPECT_EQ(FormatPafDate(date), text);
}

TEST_F(SampleFamilyTest, DeletedRecordAndAccentedLettersArePresent) {
  EXPECT_EQ(Person(31).sex, 'D');
  EXPECT_EQ(Name(Person(3).surname),
            "M\x9A"
            "LLER");
  EXPECT_EQ(Name(Person(6).given1), "\x90lise");
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(Name(Person(10).surname),
            "NU\xA5"
            "EZ");
  EXPECT_EQ(Name(Person(1).birthPlace1), "Z\x81rich");
  EXPECT_EQ(built_->individualCount, 39);
  EXPECT_EQ(built_->marriageCount, 12);
}

}  // namespace
