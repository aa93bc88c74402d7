// SPDX-License-Identifier: MIT
// GEDCOM dates in the packed date form of the database: day, month, year
// with a dual year (1700/01), the qualifiers before, about and after, and
// the status words of PAF (STILLBORN, INFANT, CHILD, ...).
//
// ABT, EST and CAL are held as about, BEF as before, AFT as after, and the
// nonstandard ABOUT, CIRCA, CA, C, BEFORE and AFTER likewise. Forms the
// packed date cannot hold are held in part, the rest of the text going to
// the notes: BET x AND y as after x, FROM x (TO y) as x, TO y as before y,
// INT x (phrase) as x, a Julian date as its day, month and year. A phrase,
// a year above 4095, a date before Christ, another calendar or text that is
// no GEDCOM date is not held at all.
#ifndef LINDEN_GEDCOM_GEDCOM_DATE_H_
#define LINDEN_GEDCOM_GEDCOM_DATE_H_

#include <string>
#include <string_view>

#include "database/records.h"

enum class DateHold {
  kNone,     // no date given
  kHeld,     // held as written
  kPartly,   // held in part
  kNotHeld,  // the packed form cannot hold it; the date stays empty
};

struct GedcomDate {
  PafDate date{};
  DateHold hold = DateHold::kNone;
  std::string reason;  // for kPartly and kNotHeld: what could not be held
};

GedcomDate ConvertGedcomDate(std::string_view text);

// Qualifier values of the packed date.
constexpr int kQualifierBefore = 0;
constexpr int kQualifierAbout = 1;
constexpr int kQualifierExact = 2;
constexpr int kQualifierAfter = 3;

// The packed bytes of the parts (year 0-4095, month code 0-31, day 0-31,
// dual-year offset 0-255).
PafDate PackDate(int year, int monthCode, int day, int qualifier,
                 int dualOffset);

#endif  // LINDEN_GEDCOM_GEDCOM_DATE_H_
