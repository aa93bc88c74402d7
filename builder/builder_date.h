// SPDX-License-Identifier: MIT
// Dates as a database description gives them: the typed form with optional
// dual year, a status word, or the raw bytes in hexadecimal.
#ifndef LINDEN_BUILDER_BUILDER_DATE_H_
#define LINDEN_BUILDER_BUILDER_DATE_H_

#include <string>
#include <string_view>

#include "database/records.h"

// [BEF|ABT|AFT] [day] [month] [year[/year2]] (a lone number is the year;
// qualifier and month words in any case, months short or in full), a status
// word (SEE NOTES, SUBMITTED, CLEARED, UNCLEARED, COMPLETED, CANCELLED,
// STILLBORN, INFANT, DNS/CAN, DNS, BIC, CHILD), or "0x" and 8 hex digits.
// Blank text gives the empty date (4 zero bytes). False with a message for
// anything else, a day outside 1-31, a year outside 1-4095 or a second year
// that is not 1 to 255 years after the first.
bool ParseBuilderDate(std::string_view text, PafDate& date, std::string& error);

#endif  // LINDEN_BUILDER_BUILDER_DATE_H_
