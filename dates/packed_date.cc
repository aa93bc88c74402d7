#include "dates/packed_date.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kMonthTexts[] = {
    "",          "Jan",       "Feb",       "Mar",       "Apr",
    "May",       "Jun",       "Jul",       "Aug",       "Sep",
    "Oct",       "Nov",       "Dec",       "SEE NOTES", "SUBMITTED",
    "CLEARED",   "UNCLEARED", "COMPLETED", "CANCELLED", "STILLBORN",
    "INFANT",    "DNS/CAN",   "DNS",       "BIC",       "CHILD",
};
constexpr int kLastNamedCode = 24;
constexpr int kLastMonth = 12;

constexpr std::string_view kBlankDay = " ___ ";
constexpr std::string_view kBlankMonth = "____";
constexpr std::string_view kBlankYear = " _____";
constexpr std::string_view kBlankDate = " ___ ____ _____";
// Room for the longest calendar text: "BEF " and " 31 ", a month, " 4095",
// "/ " and a second year.
constexpr size_t kCalendarTextRoom = 48;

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

std::string_view QualifierPrefix(int32_t qualifier) {
  switch (qualifier) {
    case 0: return "BEF ";
    case 1: return "ABT ";
    case 3: return "AFT ";
    default: return "";
  }
}

// The text is made in a buffer on the stack and appended at once.
struct DateText {
  char bytes[kCalendarTextRoom];
  size_t size = 0;
};

inline void Add(DateText& text, std::string_view part) {
  std::memcpy(text.bytes + text.size, part.data(), part.size());
  text.size += part.size();
}

inline void AddNumber(DateText& text, int32_t value) {
  const auto result = std::to_chars(
      text.bytes + text.size, text.bytes + kCalendarTextRoom, value);
  text.size = static_cast<size_t>(result.ptr - text.bytes);
}

// Day, month and year with their blank forms, the second year of a dual
// date when `dualYearOffset` is not 0, and the qualifier before a year.
// The day's part begins with a blank; a qualifier gets one before it.
void AppendCalendarText(const DateFields& fields, int dualYearOffset,
                        std::string& out) {
  DateText text;
  const std::string_view prefix = QualifierPrefix(fields.qualifier);
  if (fields.year != 0 && !prefix.empty()) {
    Add(text, " ");
    Add(text, prefix);
  }
  if (fields.day != 0) {
    Add(text, " ");
    AddNumber(text, fields.day);
    Add(text, " ");
  } else {
    Add(text, kBlankDay);
  }
  Add(text,
      fields.monthCode == 0 ? kBlankMonth : kMonthTexts[fields.monthCode]);
  if (fields.year != 0) {
    Add(text, " ");
    AddNumber(text, fields.year);
  } else {
    Add(text, kBlankYear);
  }
  if (dualYearOffset != 0) {
    Add(text, "/ ");
    AddNumber(text, fields.year + dualYearOffset);
  }
  out.append(text.bytes, text.size);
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
