/*
 * Checks the research plan from the command line down to the printed text and CSV, with one table
 * test for number formatting. Two small databases carry the cases: a plain family whose estimates
 * can be worked out by hand, and an odd one with a conflict, a deleted spouse and a control byte
 * in a name. Build writes a database to a temporary directory, and Run then reads that directory
 * and keeps both output streams, so Build has to come first. Expected years follow from the spans
 * in gaps_rules.h, so a changed span changes these strings.
 */
#include "sheet/gaps_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstdint>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "sheet/gaps_words.h"
#include "sheet/sheet_command.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"

namespace {

// The text starts as "at " so that a call that overwrites instead of appending fails. INT64_MIN is
// there because its magnitude doesn't fit in int64_t, so negating it first would overflow.
TEST(GapsNumberTest, AppendsDecimalWithSign) {
  const struct {
    int64_t number;
    const char* text;
  } cases[] = {
      {0, "0"},          {7, "7"},
      {-5, "-5"},        {1850, "1850"},
      {-1000000, "-1000000"}, {65535, "65535"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    std::string out = "at ";
    AppendNumber(out, c.number);
    EXPECT_EQ(out, std::string("at ") + c.text) << c.number;
  }
}

// Karl WEBER (RIN 1), born 1850 in Thun, married 1875 in Bern to Anna
// "Nan" MEIER (RIN 2), of whom nothing else is known; their daughter Eva
// (RIN 3) born 4 May 1880 in Genève.
DatabasePlan Family() {
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "Karl", "Weber"));
  plan.individuals[0].birth =
      Event("1850", {"Thun", "Thun", "BE", "Switzerland"});
  plan.individuals.push_back(Person(2, "Anna \"Nan\"", "Meier", 'F'));
  plan.individuals.push_back(Person(3, "Eva", "Weber", 'F'));
  // Byte 0x8A is è in code page 437; the tests expect it as UTF-8. The escape ends at v because v
  // is no hexadecimal digit.
  plan.individuals[2].birth =
      Event("4 May 1880", {"Gen\x8Ave", "Gen\x8Ave", "GE", "Switzerland"});
  plan.marriages.push_back(Couple(1, 1, 2, {3}));
  plan.marriages[0].marriage =
      Event("1875", {"Bern", "Bern", "BE", "Switzerland"});
  return plan;
}

class GapsReportTest : public ::testing::Test {
 protected:
  // `damage` runs between composing and writing, so a test can make the files disagree with the
  // plan. The ASSERTs return from Build alone: the test body goes on after a failure here.
  void Build(const DatabasePlan& plan,
             const std::function<void(BuiltDatabase&)>& damage = {}) {
    std::string error;
    BuiltDatabase built;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    if (damage) damage(built);
    ASSERT_TRUE(WriteDatabase(built, temp_.path(), error)) << error;
  }
  // Each call replaces out_ and err_, so a test has to look at one run's output before it starts
  // the next.
  int Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--gaps", temp_.path()});
    std::ostringstream out, err;
    int status = RunSheet(arguments, {out, err, false});
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  // Splits at LF alone, so a CSV row keeps its CR and the expected rows end in \r.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  HeadlessPlatform platform_;
  TempDirectory temp_;
  std::string out_, err_;
};

TEST_F(GapsReportTest, TextGroupsByPlaceFromTheCountryDownThenByYears) {
  Build(Family());
  ASSERT_EQ(Run({"1-3"}), 0) << err_;
  std::vector<std::string> headings;
  for (const std::string& line : Lines()) {
    if (!line.empty() && line[0] != ' ') headings.push_back(line);
  }
  EXPECT_EQ(headings,
            (std::vector<std::string>{
                "Research plan: 24 missing facts of 3 individuals, in 3 "
                "places (0 conflicts)",
                "Bern, Bern, BE, Switzerland: 10 facts",
                "Thun, Thun, BE, Switzerland: 8 facts",
                "Genève, Genève, GE, Switzerland: 6 facts",
                "End of line: 2 individuals with no parents' marriage"}));
  // Anna's birth: the child of 1880 gives 1830-1866 and the marriage of 1875 gives 1815-1861,
  // which overlap in 1830-1861. Her death runs from 1880 to 1861 + 110 = 1971, and the burial may
  // be a year later. Date and place share a line but count as two facts, which is how six entries
  // make 10.
  const std::string bern =
      "Bern, Bern, BE, Switzerland: 10 facts\n"
      "  1830-1861  birth date and place of Anna \"Nan\" MEIER (RIN 2)\n"
      "             child born 1880: a mother 14 to 50 years before; "
      "marriage 1875: 14 to 60 years before; place: marriage place\n"
      "  1830-1861  parents (end of line) of Anna \"Nan\" MEIER (RIN 2)\n"
      "             child born 1880: a mother 14 to 50 years before; "
      "marriage 1875: 14 to 60 years before; place: marriage place\n"
      "  1830-1862  christening date and place of Anna \"Nan\" MEIER (RIN "
      "2)\n"
      "             estimated birth 1830-1861: up to a year after; place: "
      "marriage place\n"
      "  1875       marriage day and month of Karl WEBER (RIN 1) with Anna "
      "\"Nan\" MEIER (RIN 2)\n"
      "             marriage 1875; place: marriage place\n"
      "  1880-1971  death date and place of Anna \"Nan\" MEIER (RIN 2)\n"
      "             child born 1880: a mother not before it; estimated birth "
      "1830-1861: up to 110 years after; place: marriage place\n"
      "  1880-1972  burial date and place of Anna \"Nan\" MEIER (RIN 2)\n"
      "             estimated death 1880-1971: up to a year after; place: "
      "marriage place\n\n";
  EXPECT_NE(out_.find(bern), std::string::npos) << out_;
  EXPECT_NE(out_.find("End of line: 2 individuals with no parents' marriage\n"
                      "  Karl WEBER (RIN 1): birth 1850, Thun, Thun, BE, "
                      "Switzerland\n"
                      "  Anna \"Nan\" MEIER (RIN 2): birth 1830-1861, Bern, "
                      "Bern, BE, Switzerland\n"),
            std::string::npos)
      << out_;
}

TEST_F(GapsReportTest, CsvHasAHeaderAndARowForEachFactQuotedWhereNeeded) {
  Build(Family());
  ASSERT_EQ(Run({"--format", "csv", "2", "1"}), 0) << err_;
  const std::vector<std::string> lines = Lines();
  // The header and 18 rows: 10 facts for RIN 2 and 8 for RIN 1. The rows follow the order of the
  // RINs asked for, so the marriage comes under RIN 2 here, while the text test, asked for 1-3,
  // shows it under RIN 1.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "RIN,name,fact,earliest,latest,place,reasons\r");
  EXPECT_EQ(lines[1],
            "2,\"Anna \"\"Nan\"\" MEIER\",birth date,1830,1861,\"Bern, Bern, "
            "BE, Switzerland\",child born 1880: a mother 14 to 50 years "
            "before; marriage 1875: 14 to 60 years before; place: marriage "
            "place\r");
  EXPECT_EQ(lines[10],
            "2,\"Anna \"\"Nan\"\" MEIER\",marriage day and month with Karl "
            "WEBER (RIN 1),1875,1875,\"Bern, Bern, BE, Switzerland\","
            "marriage 1875; place: marriage place\r");
  EXPECT_EQ(lines[11],
            "1,Karl WEBER,birth day and month,1850,1850,\"Thun, Thun, BE, "
            "Switzerland\",birth 1850; place: birth place\r");
}

// RIN 1 Jakob FREI christened 1900 but dead in 1850, married (MRIN 1) to
// RIN 2, which is deleted; RIN 3 Rosa FREI, with a carriage return in her
// name, born before 1880.
DatabasePlan Odd() {
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "Jakob", "Frei"));
  // Christened in 1900 puts the birth in 1899-1900, dead in 1850 puts it in 1740-1850; no year is
  // in both.
  plan.individuals[0].christening = Event("1900", {"", "", "", ""});
  plan.individuals[0].death = Event("1850", {"", "", "", ""});
  plan.individuals.push_back(Person(2, "", "", 'D'));
  plan.individuals.push_back(Person(3, "Ro\rsa", "Frei", 'F'));
  plan.individuals[2].birth = Event("BEF 1880", {"", "", "", ""});
  plan.marriages.push_back(Couple(1, 1, 2));
  return plan;
}

TEST_F(GapsReportTest, ConflictsOpenRangesAndOddBytesStayReadable) {
  // The header counts 9: RINs 4 to 9 lie past the end of the file.
  Build(Odd(), [](BuiltDatabase& built) { built.individualCount = 9; });
  ASSERT_EQ(Run({"--all", "--format", "csv"}), 0) << err_;
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[1],
            "1,Jakob FREI,birth date,1899,1850,,\"conflict: christening "
            "1900: up to a year before, so from 1899; but death 1850: up to "
            "110 years before, so by 1850\"\r");
  // RIN 2 is deleted, so the wife is missing and the fact names the marriage alone. The death
  // closes only the latest side.
  EXPECT_EQ(lines[10], "1,Jakob FREI,wife (MRIN 1),,1850,,death 1850: not "
                       "after it\r");
  // The carriage return, byte 0x0D, comes out as the eighth note the PC screen shows for it, so it
  // can't break the row.
  EXPECT_EQ(lines[13], "3,Ro\u266Asa FREI,birth day and month,,1880,,birth "
                       "BEF 1880\r");

  ASSERT_EQ(Run({"--all"}), 0) << err_;
  // rfind with position 0 can match at the start alone, so this tests a prefix.
  EXPECT_EQ(out_.rfind("Research plan: 21 missing facts of 2 individuals, in "
                       "0 places (3 conflicts)\n\nNo known place: 21 facts\n"
                       "  conflict   birth date and place of Jakob FREI (RIN "
                       "1)\n             christening 1900: up to a year "
                       "before, so from 1899; but death 1850: up to 110 years "
                       "before, so by 1850\n",
                       0),
            0u)
      << out_;
  EXPECT_NE(out_.find("\n  by 1880    birth day and month, place of "
                      "Ro\u266Asa FREI (RIN 3)\n             birth BEF "
                      "1880\n"),
            std::string::npos)
      << out_;
  // LF is the one control byte the text form may hold; a raw one from a name would be counted
  // here.
  size_t controls = 0;
  for (char c : out_) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') ++controls;
  }
  EXPECT_EQ(controls, 0u);
}

TEST_F(GapsReportTest, RinsNotInThePlanAreReported) {
  Build(Odd());
  // RIN 3 is still planned and printed; the other two turn the status to 1.
  EXPECT_EQ(Run({"2", "3", "7"}), 1);
  EXPECT_EQ(err_,
            "linden-sheet: RIN 2 is a deleted record\n"
            "linden-sheet: RIN 7 is out of range (the database holds RINs 1 "
            "to 3)\n");
  EXPECT_EQ(out_.rfind("Research plan: 9 missing facts of 1 individual,", 0),
            0u)
      << out_;
}

// A plan stopped by a run-time error (here a MARR2.DAT too short for its
// header, error 62) writes nothing, not even its header: standard output
// stays empty and --output's old file stays as it was.
TEST_F(GapsReportTest, APlanStoppedByARunTimeErrorWritesNothing) {
  Build(Family());
  WriteHostFile(temp_.File("MARR2.DAT"), "short");
  // Both formats are tried because each has its own writing function, and the old file is written
  // anew for each.
  for (const char* format : {"text", "csv"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Run({"--format", format, "1-3"}), 1);
    EXPECT_EQ(out_, "");
    EXPECT_NE(err_.find("the plan stopped"), std::string::npos) << err_;
    const std::string output = temp_.File("plan.txt");
    WriteHostFile(output, "old");
    EXPECT_EQ(Run({"--format", format, "-o", output, "1-3"}), 1);
    std::ifstream in(output);
    std::string kept((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
  }
}

}  // namespace
