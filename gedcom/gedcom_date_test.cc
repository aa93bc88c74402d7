// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_date.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// Checks ConvertGedcomDate and PackDate by their packed bytes. Hex turns the four bytes into eight
// digits, and the table of cases pairs each date text with those digits and with how fully the
// date is held. One parameterised test runs the whole table, while a separate test calls PackDate
// directly to pin down the bit layout.
std::string Hex(const PafDate& date) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", date[0], date[1],
                date[2], date[3]);
  return text;
}

struct DateCase {
  const char* text;
  const char* hex;  // the packed bytes
  DateHold hold;
};

// Each DateCase of the table runs as a test of its own, so one failing date does not hide the
// others.
class GedcomDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(GedcomDateTest, PacksAsCloselyAsTheDateCanHold) {
  GedcomDate date = ConvertGedcomDate(GetParam().text);
  EXPECT_EQ(Hex(date.date), GetParam().hex);
  EXPECT_EQ(date.hold, GetParam().hold) << date.reason;
  // A reason must be given exactly when something was lost: kPartly and kNotHeld need one, kHeld
  // and kNone must leave it empty.
  EXPECT_EQ(date.reason.empty(), date.hold == DateHold::kHeld ||
                                     date.hold == DateHold::kNone);
}

constexpr DateHold kHeld = DateHold::kHeld;
constexpr DateHold kPartly = DateHold::kPartly;
constexpr DateHold kNotHeld = DateHold::kNotHeld;

// The first three digits are the year, 76C being 1900. In 76C09600 the next three, 096, are month
// 1, day 5 and qualifier 2 (exact); ABT turns them into 095. The last two are the dual-year
// offset, so 1699/00 keeps 1699 with offset 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomDateTest,
    ::testing::Values(
        DateCase{"5 JAN 1900", "76C09600", kHeld},
        DateCase{"5 jan 1900", "76C09600", kHeld},
        DateCase{"ABT 5 JAN 1900", "76C09500", kHeld},
        DateCase{"EST 5 JAN 1900", "76C09500", kHeld},
        DateCase{"CAL 5 JAN 1900", "76C09500", kHeld},
        DateCase{"BEF 3 MAR 1700", "6A418C00", kHeld},
        DateCase{"AFT 12 AUG 1801", "70943300", kHeld},
        DateCase{"JAN 1900", "76C08200", kHeld},
        DateCase{"1900", "76C00200", kHeld},
        DateCase{"12 NOV", "0005B200", kHeld},
        DateCase{"1700/01", "6A400201", kHeld},
        DateCase{"11 FEB 1699/00", "6A312E01", kHeld},
        DateCase{"1749/1750", "6D500201", kHeld},
        DateCase{"Tuesday, 9th November 1841", "7315A600", kHeld},
        DateCase{"STILLBORN", "00098200", kHeld},
        DateCase{"infant", "000A0200", kHeld},
        DateCase{"@#DGREGORIAN@ 5 JAN 1900", "76C09600", kHeld},
        DateCase{"BET 1850 AND 1860", "73A00300", kPartly},
        DateCase{"FROM 1850 TO 1860", "73A00200", kPartly},
        DateCase{"FROM 1850", "73A00200", kPartly},
        DateCase{"TO 1860", "74400000", kPartly},
        DateCase{"INT 1850 (the spring flood)", "73A00200", kPartly},
        DateCase{"@#DJULIAN@ 1 JAN 1700", "6A408600", kPartly},
        DateCase{"JULIAN 1 JAN 1700", "6A408600", kPartly},  // GEDCOM 7
        DateCase{"GREGORIAN 1 JAN 1700", "6A408600", kHeld},
        DateCase{"HEBREW 1 TSH 5600", "00000000", kNotHeld},
        DateCase{"1 JAN 44 BCE", "00000000", kNotHeld},
        DateCase{"(about the war)", "00000000", kNotHeld},
        DateCase{"5 JAN 5000", "00000000", kNotHeld},
        DateCase{"44 B.C.", "00000000", kNotHeld},
        DateCase{"@#DHEBREW@ 1 TSH 5600", "00000000", kNotHeld},
        DateCase{"40 JAN 1900", "00000000", kNotHeld},
        DateCase{"5/1/1900", "00000000", kNotHeld},
        DateCase{"BET 1850", "00000000", kNotHeld},
        DateCase{"ABT", "00000000", kNotHeld},
        DateCase{"   ", "00000000", DateHold::kNone}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names and wants them
      // unique, hence the replacement and the index at the end.
      std::string name;
      for (const char* c = info.param.text; *c; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name + "_" + std::to_string(info.index);
    });

// Year takes 12 bits, month 5, day 5, qualifier 2 and offset 8. Month 2, day 10, qualifier 2 are
// 00010 01010 10, which is 12A. The largest values fill all 32 bits, so the fields leave no gap.
TEST(GedcomDatePackTest, LaysOutTheFieldsFromTheTopBit) {
  EXPECT_EQ(Hex(PackDate(1900, 2, 10, kQualifierExact, 1)), "76C12A01");
  EXPECT_EQ(Hex(PackDate(4095, 31, 31, kQualifierAfter, 255)), "FFFFFFFF");
}

}  // namespace
