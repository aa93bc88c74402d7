// SPDX-License-Identifier: MIT
// The import's reading of a GEDCOM date, for the export to check that what
// it writes comes back as it was.
#ifndef LINDEN_EXPORT_DATE_READ_BACK_H_
#define LINDEN_EXPORT_DATE_READ_BACK_H_

#include <string_view>

#include "dates/paf_date.h"

// The packed date the import holds for `text`; false when it holds the
// date only in part or not at all.
bool ReadBackDate(std::string_view text, PafDate& date);

#endif  // LINDEN_EXPORT_DATE_READ_BACK_H_
