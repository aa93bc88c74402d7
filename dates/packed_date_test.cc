// SPDX-License-Identifier: MIT
#include "dates/packed_date.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the two readings of a packed date, as display text and as separate fields, against dates
// built field by field. Pack does the reverse of UnpackPafDate, so a test can state a date in
// plain numbers, while literal bytes such as 76 C0 96 check the bit layout apart from Pack. Later
// tests run through whole byte ranges, where fields reach values that no calendar has.
class PackedDateTest : public ::testing::Test {
 protected:
  // Nothing is masked, so a month or a day of 32 would run into the field above it. Pack(1900, 1,
  // 5, 2) is 0x76C000 + 0x80 + 0x14 + 2 = 0x76C096, stored highest byte first.
  static PafDate Pack(int year, int month, int day, int qualifier,
                      int dualYearOffset = 0) {
    const uint32_t n = (year << 12) | (month << 7) | (day << 2) | qualifier;
    return PafDate{static_cast<uint8_t>(n >> 16),
                   static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n),
                   static_cast<uint8_t>(dualYearOffset)};
  }
};

// A qualifier shows only beside a year, so Pack(0, 6, 3, 1) gives no ABT. Where it shows, two
// blanks follow it: its own and the one that opens the day's part. The second year is a plain sum
// and may pass the 12-bit limit, as in 4095 + 255 = 4350.
TEST_F(PackedDateTest, FormatsEveryFormOfDate) {
  struct Case {
    PafDate date;
    std::string expected;
  } cases[] = {
      {{0, 0, 0, 0}, " ___ ____ _____"},
      {{0x76, 0xC0, 0x96, 0x00}, " 5 Jan 1900"},
      {Pack(1900, 12, 25, 2), " 25 Dec 1900"},
      {Pack(1900, 0, 0, 1), " ABT  ___ ____ 1900"},
      {Pack(1900, 3, 0, 0), " BEF  ___ Mar 1900"},
      {Pack(1900, 1, 5, 1), " ABT  5 Jan 1900"},
      {Pack(1900, 1, 5, 3), " AFT  5 Jan 1900"},
      {Pack(1900, 2, 10, 2, 1), " 10 Feb 1900/ 1901"},
      {Pack(0, 6, 3, 1), " 3 Jun _____"},
      {Pack(0, 0, 0, 0, 2), " ___ ____ _____/ 2"},
      {Pack(1900, 2, 31, 2), " 31 Feb 1900"},
      {Pack(4095, 11, 1, 2, 255), " 1 Nov 4095/ 4350"},
      {Pack(1, 1, 1, 2), " 1 Jan 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPafDate(c.date), c.expected);
  }
}

TEST_F(PackedDateTest, StatusCodesIgnoreEverythingElse) {
  const char* texts[] = {"SEE NOTES", "SUBMITTED", "CLEARED",   "UNCLEARED",
                         "COMPLETED", "CANCELLED", "STILLBORN", "INFANT",
                         "DNS/CAN",   "DNS",       "BIC",       "CHILD"};
  for (int code = 13; code <= 24; ++code) {
    const std::string expected = std::string(" ") + texts[code - 13];
    EXPECT_EQ(FormatPafDate(Pack(0, code, 0, 0)), expected) << code;
    // Year, day, qualifier and second year are all set here and must leave the text unchanged.
    EXPECT_EQ(FormatPafDate(Pack(1900, code, 5, 1, 7)), expected) << code;
  }
  // Five bits reach 31 but the table of names ends at 24, so these codes must take the blank date
  // and not index the table.
  for (int code = 25; code <= 31; ++code) {
    EXPECT_EQ(FormatPafDate(Pack(1900, code, 5, 1, 7)), " ___ ____ _____")
        << code;
  }
}

TEST_F(PackedDateTest, ThreeByteDateNeverShowsASecondYear) {
  const PafDate dual = Pack(1900, 2, 10, 2, 1);
  const PafStatusDate status{dual[0], dual[1], dual[2]};
  EXPECT_EQ(FormatPafDate(status), " 10 Feb 1900");
  EXPECT_EQ(FormatPafDate(PafStatusDate{0, 0, 0}), " ___ ____ _____");
  // These bytes hold a month code alone: 0x680 >> 7 = 13.
  EXPECT_EQ(FormatPafDate(PafStatusDate{0x00, 0x06, 0x80}), " SEE NOTES");
}

TEST_F(PackedDateTest, UnpacksTheFieldsAsStored) {
  // Each field at its largest sets all 32 bits, so a mask one bit short would show.
  const PafDateFields dual = UnpackPafDate(Pack(4095, 31, 31, 3, 255));
  EXPECT_EQ(dual.year, 4095);
  EXPECT_EQ(dual.monthCode, 31);
  EXPECT_EQ(dual.day, 31);
  EXPECT_EQ(dual.qualifier, kQualifierAfter);
  EXPECT_EQ(dual.dualYearOffset, 255);
  // The same fields as the text shows, for every value of each byte.
  for (int b = 0; b < 256; ++b) {
    const uint8_t x = static_cast<uint8_t>(b);
    // One byte runs while the others stay fixed. The year ends in the high half of the second byte
    // and the month code ends in the top bit of the third, so a wrong shift shows at these
    // borders. The fourth byte is 0 to match Pack's default.
    for (const PafDate& date : {PafDate{x, 0x40, 0x95, 0},
                                PafDate{0x76, x, 0x95, 0},
                                PafDate{0x76, 0xC0, x, 0}}) {
      const PafDateFields f = UnpackPafDate(date);
      EXPECT_EQ(FormatPafDate(date),
                FormatPafDate(Pack(f.year, f.monthCode, f.day, f.qualifier)));
    }
  }
  const PafDateFields about = UnpackPafDate({0x76, 0xC0, 0x95, 0x00});
  EXPECT_EQ(about.year, 1900);
  EXPECT_EQ(about.monthCode, 1);
  EXPECT_EQ(about.day, 5);
  EXPECT_EQ(about.qualifier, kQualifierAbout);
  EXPECT_EQ(about.dualYearOffset, 0);
}

TEST_F(PackedDateTest, EveryByteGivesATextStartingWithABlank) {
  for (int b = 0; b < 256; ++b) {
    const uint8_t x = static_cast<uint8_t>(b);
    for (const PafDate& date : {PafDate{x, x, x, x}, PafDate{0, x, x, 0},
                                PafDate{x, 0, 0, x}}) {
      const std::string text = FormatPafDate(date);
      // ASSERT ends the test on an empty text, which has no first character to compare.
      ASSERT_FALSE(text.empty()) << b;
      EXPECT_EQ(text[0], ' ') << b;
    }
  }
}

TEST_F(PackedDateTest, BitsConvertBothWays) {
  EXPECT_EQ(ByteToBits(0), "00000000");
  EXPECT_EQ(ByteToBits(5), "00000101");
  EXPECT_EQ(ByteToBits(255), "11111111");
  EXPECT_EQ(ByteToBits(128), "10000000");
  EXPECT_EQ(BitsToInt("01100"), 12);
  EXPECT_EQ(BitsToInt("000000000001"), 1);
  EXPECT_EQ(BitsToInt("111111111111"), 4095);
  EXPECT_EQ(BitsToInt("0"), 0);
  // Eight weights, 128 down to 1, cover exactly 0 to 255, so the loop stops there.
  for (int value = 0; value < 256; ++value) {
    EXPECT_EQ(BitsToInt(ByteToBits(value)), value);
  }
}

}  // namespace
