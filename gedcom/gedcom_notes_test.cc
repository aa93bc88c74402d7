// SPDX-License-Identifier: MIT
// What the worksheet has no field for, as labelled lines in the notes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "database/records.h"
#include "gedcom/import_command.h"
#include "sheet/sheet_command.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// Imports one fixture file into a fresh database for each test and checks where its facts ended
// up: in a record field, in the notes or in the list of things not imported. SetUp runs the import
// and keeps its status and printed text; the tests then read the notes through the sheet command,
// or the record itself. Each test first asserts a status of 0, since the rest means nothing after
// a failed import.
std::string Fixture(std::string_view name) {
  return std::string(LINDEN_GEDCOM_TESTDATA) + "/" + std::string(name);
}

class GedcomNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    status_ = RunImport({Fixture("facts.ged"), Database()}, out, err);
    // Both streams are kept, so a failed assertion can print what the import said.
    report_ = out.str() + err.str();
  }
  std::string Database() const { return temp_.File("DB"); }
  std::string Notes(int rin) {
    std::ostringstream out, err;
    RunSheet({Database(), std::to_string(rin), "--notes"}, {out, err, false});
    std::string sheet = out.str();
    // Carriage returns go first, so that the searches below can rely on a bare newline.
    std::erase(sheet, '\r');
    size_t notes = sheet.find("NOTES:\n");
    // The heading with its newline is 7 characters, so the text starts right after it. A sheet
    // without the heading gives an empty text.
    return notes == std::string::npos ? "" : sheet.substr(notes + 7);
  }

  HeadlessPlatform platform_;
  TempDirectory temp_;
  int status_ = -1;
  std::string report_;
};

struct NoteLineCase {
  int rin;
  const char* line;
};

TEST_F(GedcomNotesTest, EveryLabelStandsInTheNotesInFileOrder) {
  ASSERT_EQ(status_, 0) << report_;
  const NoteLineCase cases[] = {
      {1, "Nickname: Jack"},
      {1, "Birth source: Parish register of Paragould, Folio 12, 2 MAR 1850: "
          "Born to John and Ann"},
      {1, "Birth source note: Faded ink"},
      {1, "Birth: At home"},
      {1, "Birth: 1851"},            // a second BIRT
      {1, "Baptism: 6 MAR 1850"},    // BAPM beside the CHR of the field
      {1, "Death: age 70, cause Fever"},
      {1, "Occupation: Miller, 1880, Paragould, Greene, Arkansas"},
      {1, "Residence: FROM 1880 TO 1890, 12 Main Street"},
      {1, "Census: 1900"},
      {1, "Census: Witness name: John Doe"},
      {1, "Military service: Three years, France"},  // EVEN with its TYPE
      {1, "Eye colour: Blue"},                        // FACT with its TYPE
      {1, "Education: High school"},
      {1, "Social security number: 123-45-6789"},
      {1, "Adoption: 1852, by Peter Paul Jr. (RIN 3)"},
      {1, "Associate: Peter Paul Jr. (RIN 3), Godfather"},
      {1, "Source: Parish register of Paragould, Folio 1"},
      {1, "Media: photos/john.jpg (Portrait)"},
      {1, "Media: scans/record.png (Census sheet)"},
      {1, "A shared note"},
      {1, "Marriage source (with Mary Smith): Parish register of Paragould, "
          "Folio 40"},
      {1, "Divorce (with Mary Smith): 1890, Little Rock"},
      {1, "Engagement (with Mary Smith): 1874"},
      {2, "Birth date: FROM 1800"},  // held as 1800, the rest not
      {2, "Divorce (with John Miller): 1890, Little Rock"},
      {2, "Engagement (with John Miller): 1874"},
      {3, "Title: Captain"},  // the title field holds Jr.
  };
  std::string previous[4];
  // Indexed by RIN, with 0 unused; each entry is where the last line found for that RIN starts, so
  // the rows of one RIN must be in notes order.
  size_t at[4] = {0, 0, 0, 0};
  for (const NoteLineCase& entry : cases) {
    std::string notes = Notes(entry.rin);
    // The added newline makes the row match to the end of its line: "Birth: 1851" would not match
    // "Birth: 1851, at home".
    size_t found = notes.find(std::string(entry.line) + "\n", at[entry.rin]);
    EXPECT_NE(found, std::string::npos)
        << "RIN " << entry.rin << ": " << entry.line << " (after "
        << previous[entry.rin] << ")\n"
        << notes;
    // A missing line leaves the position as it was, so later rows are still searched for.
    if (found != std::string::npos) at[entry.rin] = found;
    previous[entry.rin] = entry.line;
  }
}

TEST_F(GedcomNotesTest, FieldsKeepWhatTheyHold) {
  ASSERT_EQ(status_, 0) << report_;
  IndividualRecord john;
  john = IndividualAt(Database() + "/", 1);
  EXPECT_EQ(NameTextAt(Database() + "/", john.title), "Sir");
  EXPECT_EQ(john.christeningDate[0], 0x73);  // 1850 from CHR, not BAPM
  std::string notes = Notes(1);
  // What a field holds must not be repeated in the notes.
  EXPECT_EQ(notes.find("Title: Sir"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("Birth: 1 MAR 1850"), std::string::npos) << notes;
}

TEST_F(GedcomNotesTest, WhatWentNowhereIsListedWithItsCount) {
  ASSERT_EQ(status_, 0) << report_;
  size_t list = report_.find("Not imported (");
  ASSERT_NE(list, std::string::npos) << report_;
  // The comparison runs to the end of the report, so an extra entry or any text after the list
  // fails it too.
  EXPECT_EQ(report_.substr(list),
            "Not imported (no field holds them and they are not in the "
            "notes):\n"
            "  FILE.FORM: 1\n"
            "  INDI.CHAN: 1\n"
            "  INDI._UID: 1\n"
            "  REPO record: 1\n"
            "  SOUR.AUTH: 1\n");
}

}  // namespace
