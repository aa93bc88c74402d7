// SPDX-License-Identifier: MIT
#include "builder/builder_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text and the four bytes it must be packed into.
struct DateCase {
  std::string text;
  PafDate bytes;
};

// The first three bytes hold the year from bit 12, the month from bit 7, the day from bit 2 and
// the qualifier in the low two bits: 0 BEF, 1 ABT, 2 exact, 3 AFT. For 5 JAN 1900 that is 0x76C000
// + 0x80 + 0x14 + 2 = 0x76C096. The fourth byte is the distance to a second year.
TEST(BuilderDateTest, TypedFormsGiveThePackedBytes) {
  const std::vector<DateCase> cases = {
      {"", {0, 0, 0, 0}},
      {"   ", {0, 0, 0, 0}},
      {"5 JAN 1900", {0x76, 0xC0, 0x96, 0x00}},
      {"5 jan 1900", {0x76, 0xC0, 0x96, 0x00}},
      {"abt 5 January 1900", {0x76, 0xC0, 0x95, 0x00}},
      {"BEF 3 MARCH 1700", {0x6A, 0x41, 0x8C, 0x00}},
      {"AFTER 12 AUGUST 1801", {0x70, 0x94, 0x33, 0x00}},
      {"ABT 1900", {0x76, 0xC0, 0x01, 0x00}},
      {"1900", {0x76, 0xC0, 0x02, 0x00}},
      {"BEF MAR 1700", {0x6A, 0x41, 0x80, 0x00}},
      {"25 DEC 1900", {0x76, 0xC6, 0x66, 0x00}},
      {"12 NOV", {0x00, 0x05, 0xB2, 0x00}},
      {"JAN", {0x00, 0x00, 0x82, 0x00}},
      {"10 FEB 1900/01", {0x76, 0xC1, 0x2A, 0x01}},
      {"10 FEB 1900/1901", {0x76, 0xC1, 0x2A, 0x01}},
      {"1699/00", {0x6A, 0x30, 0x02, 0x01}},
      {"SEE NOTES", {0x00, 0x06, 0x82, 0x00}},
      {"STILLBORN", {0x00, 0x09, 0x82, 0x00}},
      {"submitted", {0x00, 0x07, 0x02, 0x00}},
      {"DNS/CAN", {0x00, 0x0A, 0x82, 0x00}},
      {"CHILD", {0x00, 0x0C, 0x02, 0x00}},
      {"0x0102FFab", {0x01, 0x02, 0xFF, 0xAB}},
  };
  for (const DateCase& c : cases) {
    PafDate date;
    std::string error;
    EXPECT_TRUE(ParseBuilderDate(c.text, date, error)) << c.text << error;
    EXPECT_EQ(date, c.bytes) << c.text;
  }
}

// The second text is a piece of the expected message, which shows which check refused the date:
// SplitParts for "expected", CheckParts for the ranges, ParseRawDate for the hex digits.
TEST(BuilderDateTest, MalformedDatesAreRefusedWithAReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"5 1900", "expected"},
      {"5 JAN 1900 FEB", "expected"},
      {"32 JAN 1900", "day out of range"},
      {"5 JAN 5000", "year out of range"},
      {"1900/1899", "second year"},
      {"1900/2200", "second year"},
      {"ABT", "needs a day"},
      {"0x123", "8 hex digits"},
      {"0x0102030G", "8 hex digits"},
      {"5TH JAN 1900", "bad day"},
      {"SOMETIME", "bad year"},
  };
  for (const auto& [text, reason] : cases) {
    PafDate date;
    std::string error;
    EXPECT_FALSE(ParseBuilderDate(text, date, error)) << text;
    // A search and not a comparison, since typed dates have their own text put before the reason.
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

}  // namespace
