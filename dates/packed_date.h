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
// The same text added to the end of `text`.
void AppendPafDate(const PafDate& date, std::string& text);
// A 3-byte status date never shows a second year.
std::string FormatPafDate(const PafStatusDate& date);

// The fields of a packed date as stored, without any calendar check.
constexpr int32_t kQualifierBefore = 0;
constexpr int32_t kQualifierAbout = 1;
constexpr int32_t kQualifierExact = 2;
constexpr int32_t kQualifierAfter = 3;
constexpr int32_t kLastMonthCode = 12;  // 13-24 status codes, 25-31 nothing
struct PafDateFields {
  int32_t year = 0;            // 0: no year
  int32_t monthCode = 0;       // 0: no month
  int32_t day = 0;             // 0: no day
  int32_t qualifier = 0;       // kQualifierBefore ... kQualifierAfter
  int32_t dualYearOffset = 0;  // 0, or the second year less the first
};
// By shifts, inline: the scans that read many dates call it.
inline PafDateFields UnpackPafDate(const PafDate& date) {
  const uint32_t n = (uint32_t{date[0]} << 16) | (uint32_t{date[1]} << 8) |
                     uint32_t{date[2]};
  PafDateFields unpacked;
  unpacked.year = static_cast<int32_t>(n >> 12);
  unpacked.monthCode = static_cast<int32_t>((n >> 7) & 0x1F);
  unpacked.day = static_cast<int32_t>((n >> 2) & 0x1F);
  unpacked.qualifier = static_cast<int32_t>(n & 0x3);
  unpacked.dualYearOffset = date[3];
  return unpacked;
}

// 8 characters "0"/"1", most significant bit first (value 0-255).
std::string ByteToBits(int value);
// The binary value of a string of "0" and "1", first character highest.
int32_t BitsToInt(std::string_view bits);

#endif  // LINDEN_DATES_PACKED_DATE_H_
