#include "dates/packed_date.h"

#include <charconv>
#include <string>

namespace {

constexpr const char* kMonthTexts[] = {
    "",          "Jan",       "Feb",       "Mar",       "Apr",
    "May",       "Jun",       "Jul",       "Aug",       "Sep",
    "Oct",       "Nov",       "Dec",       "SEE NOTES", "SUBMITTED",
    "CLEARED",   "UNCLEARED", "COMPLETED", "CANCELLED", "STILLBORN",
    "INFANT",    "DNS/CAN",   "DNS",       "BIC",       "CHILD",
};
constexpr int kLastNamedCode = 24;
constexpr int kLastMonth = 12;

constexpr const char* kBlankDay = " ___ ";
constexpr const char* kBlankMonth = "____";
constexpr const char* kBlankYear = " _____";
constexpr const char* kBlankDate = " ___ ____ _____";

// The fields of the 24-bit packed number.
struct DateFields {
  int32_t year = 0;
  int32_t monthCode = 0;
  int32_t day = 0;
  int32_t qualifier = 0;
};

// Read from the binary digits of the three bytes, the first byte's
// highest digit first: year in digits 1-12, month code 13-17, day 18-22,
// qualifier 23-24 (ByteToBits and BitsToInt give the same, digit by digit).
DateFields UnpackDate(uint8_t b1, uint8_t b2, uint8_t b3) {
  const uint32_t digits = (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | b3;
  DateFields fields;
  fields.year = static_cast<int32_t>(digits >> 12);
  fields.monthCode = static_cast<int32_t>((digits >> 7) & 0x1F);
  fields.day = static_cast<int32_t>((digits >> 2) & 0x1F);
  fields.qualifier = static_cast<int32_t>(digits & 0x3);
  return fields;
}

const char* QualifierPrefix(int32_t qualifier) {
  switch (qualifier) {
    case 0: return "BEF ";
    case 1: return "ABT ";
    case 3: return "AFT ";
    default: return "";
  }
}

void AppendNumber(std::string& text, int32_t value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// Day, month and year with their blank forms, the second year of a dual
// date when `dualYearOffset` is not 0, and the qualifier before a year.
// The day's part begins with a blank; a qualifier gets one before it.
void AppendCalendarText(const DateFields& fields, int dualYearOffset,
                        std::string& text) {
  const char* prefix = QualifierPrefix(fields.qualifier);
  if (fields.year != 0 && *prefix != '\0') {
    text += ' ';
    text += prefix;
  }
  if (fields.day != 0) {
    text += ' ';
    AppendNumber(text, fields.day);
    text += ' ';
  } else {
    text += kBlankDay;
  }
  text += fields.monthCode == 0 ? kBlankMonth : kMonthTexts[fields.monthCode];
  if (fields.year != 0) {
    text += ' ';
    AppendNumber(text, fields.year);
  } else {
    text += kBlankYear;
  }
  if (dualYearOffset != 0) {
    text += "/ ";
    AppendNumber(text, fields.year + dualYearOffset);
  }
}

// A status code's text after a blank; the codes without one give the blank
// date.
void AppendFields(const DateFields& fields, int dualYearOffset,
                  std::string& text) {
  if (fields.monthCode <= kLastMonth) {
    AppendCalendarText(fields, dualYearOffset, text);
  } else if (fields.monthCode <= kLastNamedCode) {
    text += ' ';
    text += kMonthTexts[fields.monthCode];
  } else {
    text += kBlankDate;
  }
}

}  // namespace

void AppendPafDate(const PafDate& date, std::string& text) {
  AppendFields(UnpackDate(date[0], date[1], date[2]), date[3], text);
}

std::string FormatPafDate(const PafDate& date) {
  std::string text;
  AppendPafDate(date, text);
  return text;
}

std::string FormatPafDate(const PafStatusDate& date) {
  std::string text;
  AppendFields(UnpackDate(date[0], date[1], date[2]), 0, text);
  return text;
}
PafDateFields UnpackPafDate(const PafDate& date) {
  // The same fields as UnpackDate reads from the binary digits, by shifts:
  // this one serves the scans that read many dates.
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

std::string ByteToBits(int value) {
  std::string bits;
  for (int weight = 128; weight >= 1; weight /= 2) {
    if (weight <= value) {
      bits += '1';
      value -= weight;
    } else {
      bits += '0';
    }
  }
  return bits;
}

int32_t BitsToInt(std::string_view bits) {
  uint64_t value = 0;  // wraps instead of overflowing on long strings
  for (char c : bits) {
    const uint64_t digit = (c >= '0' && c <= '9') ? c - '0' : 0;
    value = value * 2 + digit;
  }
  return static_cast<int32_t>(value);
}
