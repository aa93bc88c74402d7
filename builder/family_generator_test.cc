// SPDX-License-Identifier: MIT
#include "builder/family_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/kit/test_support.h"

namespace {

// Checks generated plans by composing them into records, or building them on disk, and examining
// the result. One database of the largest size is composed once for the suite and shared through a
// static pointer, so tests must only read it. The walks over records start at index 1, because a
// link of 0 ends a chain.
class FamilyGeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    full_ = new BuiltDatabase;
    std::string error;
    // A failed ASSERT leaves this function at once; full_ is already set by then, so the teardown
    // can still delete it.
    ASSERT_TRUE(ComposeDatabase(GenerateFamilyDatabase(kMaxRecordIndex, 1),
                                *full_, error))
        << error;
  }
  static void TearDownTestSuite() { delete full_; }
  static BuiltDatabase* full_;
};

BuiltDatabase* FamilyGeneratorTest::full_ = nullptr;

std::string Files(const std::string& dir) {
  std::string all;
  // Joining the files in a fixed order lets one string comparison cover all four.
  for (const char* name :
       {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
    all += ReadHostFile(dir + "/" + name);
  }
  return all;
}

TEST_F(FamilyGeneratorTest, SameCountAndSeedGiveTheSameFiles) {
  TempDirectory first, second, other;
  std::string error;
  ASSERT_TRUE(
      BuildDatabase(GenerateFamilyDatabase(3000, 7), first.path(), error))
      << error;
  ASSERT_TRUE(
      BuildDatabase(GenerateFamilyDatabase(3000, 7), second.path(), error))
      << error;
  ASSERT_TRUE(
      BuildDatabase(GenerateFamilyDatabase(3000, 8), other.path(), error))
      << error;
  EXPECT_EQ(Files(first.path()), Files(second.path()));
  // Without this check, a generator that ignored its seed would pass.
  EXPECT_NE(Files(first.path()), Files(other.path()));
}

TEST_F(FamilyGeneratorTest, GivesExactlyTheCountAsked) {
  // A count of 1 has no room for a founder couple and is filled by a single, while 2 is exactly
  // one couple.
  for (int32_t count : {1, 2, 3, 50, 801}) {
    DatabasePlan plan = GenerateFamilyDatabase(count, 3);
    BuiltDatabase built;
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << count << error;
    EXPECT_EQ(built.individualCount, count);
  }
  EXPECT_EQ(full_->individualCount, kMaxRecordIndex);
}

TEST_F(FamilyGeneratorTest, FamiliesAreConsistentAndWithinWorksheetLimits) {
  const BuiltDatabase& built = *full_;
  for (size_t ref = 1; ref < built.marriages.size(); ++ref) {
    const MarriageRecord& marriage = built.marriages[ref];
    if (marriage.husband) {
      EXPECT_EQ(built.individuals[marriage.husband].sex, 'M');
    }
    if (marriage.wife) {
      EXPECT_EQ(built.individuals[marriage.wife].sex, 'F');
    }
    int children = 0;
    for (StoredRin child = marriage.firstChild; child != 0;
         child = built.individuals[child].nextSibling) {
      // The cap ends the walk if the sibling links form a ring. It lies well above the largest
      // family that ChildCount gives.
      ASSERT_LT(++children, 30) << "marriage " << ref;
      EXPECT_EQ(built.individuals[child].parentsMarriage, ref);
    }
  }
  for (size_t rin = 1; rin < built.individuals.size(); ++rin) {
    const IndividualRecord& person = built.individuals[rin];
    int marriages = 0;
    // A marriage belongs to two chains, one for each partner, so the person's sex decides which
    // link to follow.
    for (MarriageRef ref = person.firstMarriage; ref != 0;
         ref = person.sex == 'M' ? built.marriages[ref].husbandNextMarriage
                                 : built.marriages[ref].wifeNextMarriage) {
      // Again a guard against a ring: the generator marries nobody more than twice.
      ASSERT_LT(++marriages, 20) << "RIN " << rin;
      const MarriageRecord& marriage = built.marriages[ref];
      EXPECT_TRUE(marriage.husband == rin || marriage.wife == rin);
    }
  }
}

TEST_F(FamilyGeneratorTest, FullDatabaseShowsTheVarietyOfRealOnes) {
  const BuiltDatabase& built = *full_;
  int deleted = 0, dual = 0, status = 0, married = 0, twice = 0, ids = 0;
  for (size_t rin = 1; rin < built.individuals.size(); ++rin) {
    const IndividualRecord& person = built.individuals[rin];
    deleted += person.sex == 'D';
    dual += person.birthDate[3] != 0;
    status += (person.deathDate[1] & 0x0F) >= 7;  // month code 14 or more
    married += person.firstMarriage != 0;
    ids += person.id[0] != 0;
    if (person.firstMarriage != 0) {
      const MarriageRecord& first = built.marriages[person.firstMarriage];
      // A next link in the first marriage is enough to show a second one.
      twice += (person.sex == 'M' ? first.husbandNextMarriage
                                  : first.wifeNextMarriage) != 0;
    }
  }
  EXPECT_GT(deleted, 0);
  EXPECT_GT(dual, 0);
  EXPECT_GT(status, 0);
  EXPECT_GT(twice, 0);
  EXPECT_GT(ids, 0);
  EXPECT_GT(married, kMaxRecordIndex / 2);
  EXPECT_GT(built.notes.size(), 100u);
  std::set<uint16_t> chained;
  for (const auto& record : built.notes) {
    // The first two bytes form a number, low byte first: 2 and 1 give 2 + 256 = 258. The set keeps
    // each value once, so its size counts the different ones.
    chained.insert(static_cast<uint16_t>(record[0] | record[1] << 8));
  }
  EXPECT_GT(chained.size(), 2u) << "some notes span several records";
  EXPECT_GT(built.marriages.size(), 5000u);
}

}  // namespace
