// SPDX-License-Identifier: MIT
#include "builder/database_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets its own description_, but every call within one test works on that same object.
// The two loops over bad input therefore look only at the return value and the error text, not at
// the plan a failed parse leaves behind.
class DatabaseDescriptionTest : public ::testing::Test {
 protected:
  void Parse(std::string_view text) {
    std::string error;
    // A failed ASSERT returns from this helper alone, so the calling test carries on after
    // printing the parser's message.
    ASSERT_TRUE(ParseDescription(text, description_, error)) << error;
  }
  DatabaseDescription description_;
};

TEST_F(DatabaseDescriptionTest, IndividualLinesFillThePlan) {
  // The byte-order mark needs an ordinary literal, where \x escapes are translated. In the raw
  // literal joined to it, \x20 and the double backslash reach the parser as typed, so its own
  // unescaping is what gets tested.
  Parse("\xEF\xBB\xBF" R"(# A comment after a byte-order mark, a blank line

individual 3
  surname   Müller
  given     Jürgen Peña Zoë
  title     Dr.
  sex       M
  birth     ABT 5 JAN 1900 | Zürich, Zürich, , Switzerland
  christening | St. Peter, ""
  death     1950
  id        ID\x20one
  note      First line
  note
  note      Third \\ line
  notebreak
  note      New record
  set       statusWord1 0x1234
individual
  Given1    Mary Ann
  sex       F
)");
  ASSERT_EQ(description_.plan.individuals.size(), 2u);
  const IndividualPlan& first = description_.plan.individuals[0];
  EXPECT_EQ(first.rin, 3);
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(first.surname, "M\x81ller");
  EXPECT_EQ(first.given1, "J\x81rgen");
  // The literal is split because "a" is a hex digit and would otherwise be read as part of the
  // \xA4 escape.
  EXPECT_EQ(first.given2,
            "Pe\xA4"
            "a");
  EXPECT_EQ(first.given3, "Zo\x89");
  EXPECT_EQ(first.title, "Dr.");
  EXPECT_EQ(first.sex, 'M');
  EXPECT_EQ(first.birth.date, "ABT 5 JAN 1900");
  // The third part, blank between two commas, comes out as an empty string. Its emptyParts flag
  // stays false, as checked below; the flag is set only for a part written as "", like the second
  // one of the christening.
  EXPECT_EQ(first.birth.places,
            (std::array<std::string, 4>{"Z\x81rich", "Z\x81rich", "",
                                        "Switzerland"}));
  EXPECT_EQ(first.christening.date, "");
  EXPECT_EQ(first.christening.places[0], "St. Peter");
  EXPECT_EQ(first.christening.emptyParts, (std::array<bool, 4>{false, true}));
  EXPECT_EQ(first.birth.emptyParts, (std::array<bool, 4>{}));
  EXPECT_EQ(first.death.date, "1950");
  EXPECT_EQ(first.id, "ID one");
  // Note lines are joined with \n, and the bare note adds an empty line, hence two in a row. After
  // notebreak the joint is \f instead, which marks the start of a new record.
  EXPECT_EQ(first.notes, "First line\n\nThird \\ line\fNew record");
  ASSERT_EQ(first.overrides.size(), 1u);
  EXPECT_EQ(first.overrides[0].field, "statusWord1");
  EXPECT_EQ(first.overrides[0].value, 0x1234u);
  const IndividualPlan& second = description_.plan.individuals[1];
  EXPECT_EQ(second.rin, 0) << "numbered when composed";
  // given1 keeps its whole text, blank included, whereas the given line above was split at blanks
  // into three names.
  EXPECT_EQ(second.given1, "Mary Ann");
  EXPECT_EQ(second.sex, 'F');
}

TEST_F(DatabaseDescriptionTest, MarriageAndFileLinesFillThePlan) {
  Parse(
      "individual 1\nindividual 2\nindividual 3\nindividual 4\n"
      "marriage 5\n husband 1\n wife 2\n date 1 JUN 1920 | Linz\n"
      " place Graz, Steiermark\n children 3\n children 4 3\n"
      " set wifeNextMarriage 5\n"
      "count individuals 10\ncountfield marriages   12 x\n"
      "truncate name2.dat 100\n");
  ASSERT_EQ(description_.plan.marriages.size(), 1u);
  const MarriagePlan& marriage = description_.plan.marriages[0];
  EXPECT_EQ(marriage.ref, 5);
  EXPECT_EQ(marriage.husband, 1);
  EXPECT_EQ(marriage.wife, 2);
  EXPECT_EQ(marriage.marriage.date, "1 JUN 1920");
  // The date line supplied only one place part, Linz, so a second part proves that the later place
  // line set the place. The date from the earlier line survives it.
  EXPECT_EQ(marriage.marriage.places[1], "Steiermark");
  // Repeated children lines append, and a RIN listed twice is kept twice: 3, then 4 and 3, gives
  // 3, 4, 3.
  EXPECT_EQ(marriage.children, (std::vector<int32_t>{3, 4, 3}));
  EXPECT_EQ(marriage.overrides[0].field, "wifeNextMarriage");
  EXPECT_EQ(description_.individualCount, 10);
  EXPECT_FALSE(description_.marriageCount.has_value());
  // Blanks before the text are dropped, while the one inside it is kept.
  EXPECT_EQ(description_.marriageCountField, "12 x");
  EXPECT_EQ(description_.nameFileBytes, 100);
}

TEST_F(DatabaseDescriptionTest, ComposingAppliesTheFileSettings) {
  Parse(
      "individual 1\n surname Solo\ncount individuals 9\n"
      "countfield marriages abc\ntruncate INDIV2.DAT 50\n");
  BuiltDatabase built;
  std::string error;
  ASSERT_TRUE(ComposeDescribedDatabase(description_, built, error)) << error;
  // The count line wins over the highest index in use, which is 1 here.
  EXPECT_EQ(built.individualCount, 9);
  EXPECT_EQ(built.marriageCountField, "abc");
  // Composing only carries the limit over; the file is cut when it is written. The untouched
  // marriage limit stays at -1, meaning no limit.
  EXPECT_EQ(built.individualFileBytes, 50);
  EXPECT_EQ(built.marriageFileBytes, -1);
}

struct BadLine {
  std::string text;
  std::string message;
};

TEST_F(DatabaseDescriptionTest, BadLinesNameTheirLineNumber) {
  // Limits are probed as well as spelling: the ID and the count field are 11 characters long, one
  // too many. A value out of range gets the same message as a malformed one, as with 40000 for a
  // RIN or 70000 for nextSibling.
  const std::vector<BadLine> cases = {
      {"individual 1\n frobnicate 3\n", "line 2: unknown keyword"},
      {"surname Early\n", "line 1: \"surname\" outside"},
      {"marriage\n sex M\n", "line 2: \"sex\" outside"},
      {"individual x\n", "line 1: \"x\" is not a number"},
      {"individual 40000\n", "line 1: \"40000\" is not"},
      {"individual\n\n birth 32 JAN 1900\n", "line 3: date"},
      {"individual\n surname Abcdefghijklmnopqr\n", "line 2: \"Abcdef"},
      {"individual\n surname 日本\n", "line 2: \"日本\" holds a character"},
      {"individual\n surname A\\q\n", "line 2: bad escape"},
      {"individual\n sex MF\n", "line 2: sex is one character"},
      {"individual\n given A B C D\n", "line 2: at most three"},
      {"individual\n birth 1900 | a, b, c, d, e\n", "line 2: a place has"},
      {"individual\n id 12345678901\n", "line 2: an ID has"},
      {"individual\n set birthDate 1\n", "line 2: no field \"birthDate\""},
      {"individual\n set nextSibling 70000\n", "line 2: no field"},
      {"individual\n notebreak now\n", "line 2: notebreak takes"},
      {"marriage\n children 0\n", "line 2: a child's RIN cannot be 0"},
      {"count people 3\n", "line 1: expected individuals"},
      {"truncate FOO.DAT 3\n", "line 1: no database file"},
      {"countfield individuals 12345678901\n", "line 1: a count field"},
  };
  for (const BadLine& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDescription(c.text, description_, error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave " << error;
  }
}

TEST_F(DatabaseDescriptionTest, UnknownRinsInMarriagesFailWithTheirLine) {
  const std::vector<BadLine> cases = {
      {"individual 1\nmarriage\n husband 1\n wife 7\n",
       "line 4: wife RIN 7 is not described"},
      {"marriage\n husband 2\nindividual 1\n",
       "line 2: husband RIN 2 is not described"},
      {"individual 5\nindividual\nmarriage\n children 6 5 7\n",
       "line 4: child RIN 7 is not described"},
  };
  // In the last case the unnumbered individual becomes 6, so 6 and 5 pass and 7 fails. RINs can be
  // judged only once the whole text is read, because a marriage may come before its people; the
  // error still names the line that used the RIN.
  for (const BadLine& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDescription(c.text, description_, error));
    EXPECT_EQ(error, c.message);
  }
  Parse("marriage\n husband 2\nindividual 2\n");  // described later
}

}  // namespace
