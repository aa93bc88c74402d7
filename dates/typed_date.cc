// SPDX-License-Identifier: MIT
#include "dates/typed_date.h"

#include <string>

#include "platform/cp437.h"

namespace {

// Month keywords in the order they are looked for, each with its 5-digit
// month code; the first found anywhere in the text wins.
struct MonthKeyword {
  const char* word;
  const char* code;
};
constexpr MonthKeyword kMonthKeywords[] = {
    {"JAN", "00001"},     {"FEB", "00010"},      {"MAR", "00011"},
    {"APR", "00100"},     {"MAY", "00101"},      {"JUN", "00110"},
    {"JUL", "00111"},     {"AUG", "01000"},      {"SEP", "01001"},
    {"OCT", "01010"},     {"NOV", "01011"},      {"DEC", "01100"},
    {"SEENOTE", "01101"}, {"SEE NOTE", "01101"},
};

// Larger numbers fit no field either; capping keeps the arithmetic small.
constexpr int32_t kNumberCap = 1000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t FirstDigit(const std::string& text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    if (IsDigit(text[at])) return at;
  }
  return std::string::npos;
}

// The decimal number the text begins with at `at` (digits up to the first
// other character).
int32_t LeadingNumber(const std::string& text, size_t at) {
  int32_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > kNumberCap) value = kNumberCap;
  }
  return value;
}

// `width` binary digits of `value`; a value that does not fit gives all 0.
std::string ValueBits(int32_t value, int width) {
  std::string bits;
  for (int32_t weight = 1 << (width - 1); weight >= 1; weight /= 2) {
    if (value / weight == 1) {
      bits += '1';
      value -= weight;
    } else {
      bits += '0';
    }
  }
  return bits;
}

std::string MonthBits(const std::string& text) {
  for (const MonthKeyword& keyword : kMonthKeywords) {
    if (text.find(keyword.word) != std::string::npos) return keyword.code;
  }
  return "00000";
}

std::string QualifierBits(const std::string& text) {
  if (text.find("BEF") != std::string::npos) return "00";
  if (text.find("ABT") != std::string::npos) return "01";
  if (text.find("AFT") != std::string::npos) return "11";
  return "10";
}

struct DayAndYear {
  int32_t day = 0;
  int32_t year = 0;
};

// The first number is the day when a blank follows it, and the year is
// the next number after that blank. A number with no blank after it is
// taken as the year alone ("1900", "JAN 1900"); a text without digits has
// neither. Only the year before a "/" counts.
DayAndYear FindDayAndYear(const std::string& text) {
  DayAndYear found;
  const size_t first = FirstDigit(text, 0);
  if (first == std::string::npos) return found;
  const size_t blank = text.find(' ', first);
  if (blank == std::string::npos) {
    found.year = LeadingNumber(text, first);
    return found;
  }
  found.day = LeadingNumber(text, first);
  const size_t yearStart = FirstDigit(text, blank + 1);
  if (yearStart != std::string::npos) {
    found.year = LeadingNumber(text, yearStart);
  }
  return found;
}

}  // namespace

PafDate EncodeTypedDate(std::string_view typed) {
  const std::string text = UpperCaseLetters(typed);
  const DayAndYear dayAndYear = FindDayAndYear(text);
  const std::string bits = ValueBits(dayAndYear.year, 12) + MonthBits(text) +
                           ValueBits(dayAndYear.day, 5) + QualifierBits(text);
  PafDate date{};
  for (int i = 0; i < 3; ++i) {
    date[i] = static_cast<uint8_t>(BitsToWord(bits.substr(i * 8, 8)));
  }
  return date;
}

uint16_t BitsToWord(std::string_view bits) {
  std::string padded(bits.size() < 16 ? 16 - bits.size() : 0, '0');
  padded += bits.size() > 16 ? bits.substr(bits.size() - 16) : bits;
  uint16_t word = padded[0] == '1' ? 0x8000 : 0;
  uint16_t weight = 0x4000;
  for (int i = 1; i < 16; ++i, weight /= 2) {
    if (padded[i] == '1') word = static_cast<uint16_t>(word | weight);
  }
  return word;
}
