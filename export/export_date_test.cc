// SPDX-License-Identifier: MIT
#include "export/export_date.h"

#include <gtest/gtest.h>

#include <string>

#include "gedcom/gedcom_date.h"

namespace {

// Checks the GEDCOM form of packed dates. A table of cases packs each date, exports it for one
// version and compares the payload, the phrase and whether the stored bytes come along. In the
// table, a value in parentheses or a phrase goes with packed bytes, as such a text alone does not
// give the date back. Two further tests cover blank dates and the hex form of the bytes.
struct DateCase {
  const char* what;
  PafDate date;
  GedcomVersion version;
  const char* value;
  const char* phrase;
  bool packed;  // the bytes go along in _PAFDATE
};

// `dual` is the distance from the first year to the second, not a year: 1 on 1823 means 1823/24,
// and 5 on 1700 means 1700/1705.
PafDate Packed(int year, int month, int day, int qualifier, int dual = 0) {
  return PackDate(year, month, day, qualifier, dual);
}

constexpr auto k551 = GedcomVersion::k551;
constexpr auto k70 = GedcomVersion::k70;

TEST(ExportDateTest, WritesWhatTheImportReadsBack) {
  const DateCase cases[] = {
      {"full date", Packed(1850, 3, 12, kQualifierExact), k551, "12 MAR 1850", "", false},
      {"about a year", Packed(1818, 0, 0, kQualifierAbout), k551, "ABT 1818", "", false},
      {"before", Packed(1880, 0, 0, kQualifierBefore), k70, "BEF 1880", "", false},
      {"after a month", Packed(1890, 5, 0, kQualifierAfter), k551, "AFT MAY 1890", "", false},
      {"dual year in 5.5.1", Packed(1823, 2, 10, kQualifierExact, 1), k551,
       "10 FEB 1823/24", "", false},
      {"dual year across a century", Packed(1699, 1, 0, kQualifierExact, 1), k551,
       "JAN 1699/00", "", false},
      {"dual year in 7.0", Packed(1823, 2, 10, kQualifierExact, 1), k70,
       "10 FEB 1824", "10 FEB 1823/ 1824", true},
      {"second year five on", Packed(1700, 0, 0, kQualifierExact, 5), k551,
       "(1700/ 1705)", "", true},
      {"no year", Packed(0, 3, 5, kQualifierExact), k551, "(5 MAR)", "", true},
      {"no year in 7.0", Packed(0, 3, 5, kQualifierExact), k70, "", "5 MAR", true},
      {"day without month", Packed(1900, 0, 5, kQualifierExact), k551,
       "(5 1900)", "", true},
      {"status word", Packed(0, 19, 0, kQualifierExact), k551, "(STILLBORN)", "", true},
      {"status word in 7.0", Packed(0, 14, 0, kQualifierExact), k70, "", "SUBMITTED", true},
  };
  for (const DateCase& c : cases) {
    // The expectations below serve the whole table, so a failure needs the name of its case.
    SCOPED_TRACE(c.what);
    const ExportedDate date = ExportDate(c.date, c.version);
    EXPECT_TRUE(date.present);
    EXPECT_EQ(date.value, c.value);
    EXPECT_EQ(date.phrase, c.phrase);
    // Only the presence of the bytes is compared here; their digits have a test of their own
    // below.
    EXPECT_EQ(!date.packed.empty(), c.packed);
  }
}

TEST(ExportDateTest, BlankDatesAreNotWritten) {
  // All zero, and a month code past the status words: both show the rule.
  for (const PafDate& date : {PafDate{}, Packed(1900, 27, 3, kQualifierExact)}) {
    EXPECT_FALSE(ExportDate(date, k551).present);
  }
}

TEST(ExportDateTest, PackedBytesAreTheStoredOnes) {
  const PafDate date = Packed(0, 3, 5, kQualifierAbout);
  const std::string packed = ExportDate(date, k551).packed;
  // Room for eight hex digits and the closing null; with less, snprintf would cut the text.
  char expected[9];
  std::snprintf(expected, sizeof expected, "%02X%02X%02X%02X", date[0], date[1],
                date[2], date[3]);
  EXPECT_EQ(packed, expected);
}

}  // namespace
