// SPDX-License-Identifier: MIT
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// Each row of the Wildcards list below runs as a test of its own, so one wrong row does not hide
// the others.
class DosNamesTest : public testing::TestWithParam<PatternCase> {};

TEST_P(DosNamesTest, PatternMatchesNameAndExtensionSeparately) {
  const PatternCase& c = GetParam();
  // The pattern and name are added to the message because gtest would otherwise show a PatternCase
  // only as raw bytes.
  EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches)
      << c.pattern << " against " << c.name;
}

// "*" fails on NAME2.DAT because its own extension is empty while the name's is DAT; it fails on
// ".profile" for the same reason. In "NAME?2.DAT" the ? takes the 2, which leaves nothing for the
// literal 2 to match.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, DosNamesTest,
    testing::Values(
        PatternCase{"NAME2.DAT", "name2.dat", true},
        PatternCase{"NAME2.DAT", "NAME2.DA", false},
        PatternCase{"*.*", "NAME2.DAT", true},
        PatternCase{"*.*", "README", true},
        PatternCase{"*", "README", true},
        PatternCase{"*", "NAME2.DAT", false},
        PatternCase{"*.DAT", "notes2.dat", true},
        PatternCase{"*.DAT", "notes2.dat.bak", false},
        PatternCase{"*H.DAT", "NAME2.DAT", true},  // text after * ignored
        PatternCase{"N*.D*", "NAME2.DAT", true},
        PatternCase{"NAME?.DAT", "NAME2.DAT", true},
        PatternCase{"NAME2?.DAT", "NAME2.DAT", true},  // ? at the end
        PatternCase{"NAME?2.DAT", "NAME2.DAT", false},
        PatternCase{"A?C", "AC", false},
        PatternCase{"HE???", "HELP", true},
        PatternCase{"?", "", true},
        PatternCase{"*.?", "FILE.C", true},
        PatternCase{"*.?", "FILE.CC", false},
        PatternCase{"*.", "README", true},
        PatternCase{"*.*", ".profile", true},
        PatternCase{"*", ".profile", false},
        PatternCase{"G\x82N*", "G\x90NEALOGIE", true}));

TEST(DosNamesCaseTest, FoldsAsciiAndAccentedCapitals) {
  EXPECT_TRUE(SameDosName("name2.dat", "NAME2.DAT"));
  EXPECT_TRUE(SameDosName("caf\x82", "CAF\x90"));        // é É
  // The literals are split because a hex escape runs on through every hex digit, and the "a" that
  // follows would become part of it.
  EXPECT_TRUE(SameDosName("ma\xa4" "ana", "MA\xa5" "ANA"));  // ñ Ñ
  // Folding changes case but keeps the accent: 0x82 becomes 0x90, not E.
  EXPECT_FALSE(SameDosName("caf\x82", "CAFE"));
  EXPECT_FALSE(SameDosName("NAME2.DAT", "NAME2.DAT "));
  EXPECT_EQ(DosUpper(0x85), 0x85);  // à has no capital in the code page
}

TEST(DosNamesCaseTest, WildcardsAreStarAndQuestionMark) {
  EXPECT_TRUE(HasWildcards("*.DAT"));
  EXPECT_TRUE(HasWildcards("NAME?"));
  EXPECT_FALSE(HasWildcards("NAME2.DAT"));
}

}  // namespace
