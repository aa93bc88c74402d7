// SPDX-License-Identifier: MIT
// The packed dates of the database as GEDCOM dates, so that the import
// gives back the same date: a date where GEDCOM has one (qualifier, day,
// month, year, the 5.5.1 dual year), else a date phrase with the text the
// worksheet shows and the packed bytes in Linden's own tag _PAFDATE.
#ifndef LINDEN_EXPORT_EXPORT_DATE_H_
#define LINDEN_EXPORT_EXPORT_DATE_H_

#include <string>

#include "dates/paf_date.h"

enum class GedcomVersion : int8_t { k551, k70 };

struct ExportedDate {
  bool present = false;  // false: the date is blank, no DATE is written
  std::string value;     // the DATE payload (ASCII)
  std::string phrase;    // 7.0: the PHRASE under DATE; empty for none
  std::string packed;    // the bytes as 8 hex digits when they must go along
};

ExportedDate ExportDate(const PafDate& date, GedcomVersion version);

#endif  // LINDEN_EXPORT_EXPORT_DATE_H_
