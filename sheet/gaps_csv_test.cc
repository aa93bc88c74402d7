// SPDX-License-Identifier: MIT
#include "sheet/gaps_csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "sheet/sheet_command.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"

namespace {

// Checks the CSV helpers by sending texts through guarding, quoting, reading and unguarding, then
// runs the sheet command on a small database and reads its CSV with the same reader. The round
// trip undoes the steps in reverse order: quotes come off in ReadCsvRow, the guard in
// UnguardCsvText.
TEST(GapsCsvTest, GuardedTextComesBackAsItWasThroughAReader) {
  struct Case {
    std::string text;
    std::string written;  // the field as the CSV holds it
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")",
       "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"+41 Bern", "'+41 Bern"},
      {"-1+2", "'-1+2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tcmd", "'\tcmd"},
      {"\r=1", "\"'\r=1\""},
      {"'t Hooft", "''t Hooft"},  // the guard itself is guarded
      {"''", "'''"},
      {"Anna = Nan", "Anna = Nan"},  // only the first character counts
      {"Bern, BE", "\"Bern, BE\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string guarded;
    AppendGuardedCsvText(guarded, c.text);
    const std::string field = CsvField(guarded);
    EXPECT_EQ(field, c.written);
    std::vector<std::string> fields;
    // The field sits between two others, so a comma that escaped its quotes would change the count
    // of three.
    ASSERT_TRUE(ReadCsvRow("1," + field + ",x", fields));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(UnguardCsvText(fields[1]), c.text);
  }
}

TEST(GapsCsvTest, RowsThatAreNotCsvAreRefused) {
  std::vector<std::string> fields;
  // In order: a quote that is never closed, a quote inside an unquoted field, and text after a
  // closing quote.
  for (const char* row : {"a,\"b", "a,b\"c", "\"a\"b,c"}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(ReadCsvRow(row, fields));
  }
  // Nothing before a comma, an empty quoted field and nothing after the last comma each count as
  // an empty field.
  ASSERT_TRUE(ReadCsvRow(",\"\",", fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"", "", ""}));
}

// Names and places that a spreadsheet would run as formulas reach the
// plan's CSV as text: RIN 1 "=1+1" "@cmd", born in "+41" "-Bern"; RIN 2 is
// "'t Hooft".
TEST(GapsCsvTest, ThePlanWritesFormulaLikeNamesAndPlacesAsText) {
  HeadlessPlatform platform;
  TempDirectory temp;
  DatabasePlan plan;
  plan.individuals.push_back(Person(1, "=1+1", "@cmd"));
  plan.individuals[0].birth = Event("1850", {"+41", "-Bern", "", ""});
  plan.individuals.push_back(Person(2, "Jan", "'t Hooft"));
  std::string error;
  ASSERT_TRUE(BuildDatabase(plan, temp.path(), error)) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunSheet({"--gaps", "--format", "csv", temp.path(), "1", "2"},
                     {out, err, false}),
            0)
      << err.str();
  std::istringstream lines(out.str());
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    // Taking the last character off an empty string is undefined, so this must come first.
    ASSERT_FALSE(line.empty());
    line.pop_back();  // the CR
    std::vector<std::string> fields;
    ASSERT_TRUE(ReadCsvRow(line, fields)) << line;
    ASSERT_EQ(fields.size(), 7u) << line;
    rows.push_back(fields);
  }
  ASSERT_GT(rows.size(), 2u);
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& field : row) {
      if (field.empty()) continue;
      // The apostrophe is missing from the list because guarded fields rightly begin with it.
      EXPECT_EQ(std::string("=+-@\t\r").find(field[0]), std::string::npos)
          << field;
    }
  }
  // The guard looks at the whole name, so only the leading = gets an apostrophe and the @ inside
  // does not.
  EXPECT_EQ(rows[1][1], "'=1+1 @CMD");
  EXPECT_EQ(UnguardCsvText(rows[1][1]), "=1+1 @CMD");
  // The comma between the places made this a quoted field. The reader has removed the quotes but
  // leaves the guard in place.
  EXPECT_EQ(rows[1][5], "'+41, -Bern");
  EXPECT_EQ(rows.back()[1], "Jan 'T HOOFT");
}

}  // namespace
