// SPDX-License-Identifier: MIT
#include "export/date_read_back.h"

#include "gedcom/gedcom_date.h"

// Runs a date text through the GEDCOM conversion; `date` is overwritten even when the result is
// false.
bool ReadBackDate(std::string_view text, PafDate& date) {
  const GedcomDate back = ConvertGedcomDate(text);
  date = back.date;
  return back.hold == DateHold::kHeld;
}
