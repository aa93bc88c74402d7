// The packed dates of the database and their text: day, month, year,
// qualifier, dual year or a status text, with blank forms for missing parts.
#ifndef LINDEN_DATES_PACKED_DATE_H_
#define LINDEN_DATES_PACKED_DATE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dates/paf_date.h"

// The display text of a date; never empty, always begins with a blank.
std::string FormatPafDate(const PafDate& date);
// A 3-byte status date never shows a second year.
std::string FormatPafDate(const PafStatusDate& date);

// 8 characters "0"/"1", most significant bit first (value 0-255).
std::string ByteToBits(int value);
// The binary value of a string of "0" and "1", first character highest.
int32_t BitsToInt(std::string_view bits);

#endif  // LINDEN_DATES_PACKED_DATE_H_
