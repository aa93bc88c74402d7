// SPDX-License-Identifier: MIT
#include "dates/typed_date.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dates/packed_date.h"

namespace {

// Checks how typed text becomes the four packed bytes, compared as hex so that a failure shows
// which byte differs. Numbers, month word and qualifier are looked for independently of each
// other, so the tables mix word orders, missing parts and values too large for their fields. One
// test sends the result on through FormatPafDate, and the last covers BitsToWord, which turns each
// 8-digit slice into a byte.
class TypedDateTest : public ::testing::Test {
 protected:
  static std::string Hex(const PafDate& date) {
    // Eight digits, three blanks and the closing null take 12 of the 16 characters.
    char text[16];
    snprintf(text, sizeof text, "%02X %02X %02X %02X", date[0], date[1],
             date[2], date[3]);
    return text;
  }
};

struct TypedCase {
  const char* typed;
  const char* bytes;
};

// A first number with a blank after it is the day, whatever its size: "1900 JAN 5" gives day 1900,
// which does not fit five bits and becomes 0, and year 5. ABOUT does not contain ABT, so that text
// counts as exact, while AFTER does contain AFT.
TEST_F(TypedDateTest, EncodesTheDocumentedExamples) {
  const TypedCase cases[] = {
      {"5 JAN 1900", "76 C0 96 00"},
      {"5 jan 1900", "76 C0 96 00"},
      {"ABT 5 JAN 1900", "76 C0 95 00"},
      {"BEF 3 MARCH 1700", "6A 41 8C 00"},
      {"AFTER 12 AUGUST 1801", "70 94 33 00"},
      {"JAN 5 1900", "76 C0 96 00"},
      {"5 JAN 1900/01", "76 C0 96 00"},
      {"0 JAN 1900", "76 C0 82 00"},
      {"0 1900", "76 C0 02 00"},
      {"12 NOV", "00 05 B2 00"},
      {"1 SEE NOTE", "00 06 86 00"},
      {"1 SEENOTE", "00 06 86 00"},
      {"40 JAN 1900", "76 C0 82 00"},
      {"5 JAN 5000", "00 00 96 00"},
      {"1900 JAN 5", "00 50 82 00"},
      {"5 ABOUT JAN 1900", "76 C0 96 00"},
      {"5TH OF JULY 1900", "76 C3 96 00"},
      {"25 DECEMBER 1900", "76 C6 66 00"},
      {"31 DEC 4095", "FF F6 7E 00"},
      {"32 DEC 4096", "00 06 02 00"},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(Hex(EncodeTypedDate(c.typed)), c.bytes) << c.typed;
  }
}

// With no blank after the first number there is no day: "BEF 1900/01" reads 1900 and stops at the
// slash. Without a qualifier word the last two bits are 10, which is why "?" still ends in 02.
// Seventeen nines are capped at 1000000, which fits no 12-bit year and leaves 0.
TEST_F(TypedDateTest, TextsWithoutADayEndEncodeWhatTheyPlainlyMean) {
  const TypedCase cases[] = {
      {"1900", "76 C0 02 00"},            // a lone number is the year
      {"JAN 1900", "76 C0 82 00"},        // month and year
      {"ABT 1900", "76 C0 01 00"},        // about the year
      {"BEF 1900/01", "76 C0 00 00"},     // the dual year is dropped
      {"5 JAN", "00 00 96 00"},           // still day and month
      {"JAN", "00 00 82 00"},             // a month word alone
      {"december", "00 06 02 00"},
      {"SEE NOTE", "00 06 82 00"},        // see the notes
      {"SEENOTES", "00 06 82 00"},
      {"ABT", "00 00 01 00"},             // a qualifier alone
      {"?", "00 00 02 00"},               // nothing at all
      {"99999999999999999", "00 00 02 00"},  // too large for the year
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(Hex(EncodeTypedDate(c.typed)), c.bytes) << c.typed;
  }
}

// The day of "1 SEE NOTE" is packed but not shown, because a status code replaces the whole text.
TEST_F(TypedDateTest, EncodedDatesReadBackAsTyped) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"5 JAN 1900", " 5 Jan 1900"},
      {"ABT 1900", " ABT  ___ ____ 1900"},
      {"AFT 12 AUG 1801", " AFT  12 Aug 1801"},
      {"1 SEE NOTE", " SEE NOTES"},
      {"12 NOV", " 12 Nov _____"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPafDate(EncodeTypedDate(c.typed)), c.shown) << c.typed;
  }
}

// Of 18 digits the first two are dropped, leaving 1000000000000001 = 0x8001. In "1x1" the x counts
// as 0, giving 4 + 1 = 5.
TEST_F(TypedDateTest, BitsToWordPadsOnTheLeftAndKeepsTheLastSixteen) {
  struct Case {
    const char* bits;
    uint16_t word;
  } cases[] = {
      {"", 0},
      {"1", 1},
      {"01110110", 0x76},
      {"11111111", 0xFF},
      {"1000000000000000", 0x8000},
      {"1111111111111111", 0xFFFF},
      {"101000000000000001", 0x8001},  // the last 16 of 18
      {"1x1", 5},                      // only "1" counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BitsToWord(c.bits), c.word) << c.bits;
  }
}

}  // namespace
