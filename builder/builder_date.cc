// SPDX-License-Identifier: MIT
#include "builder/builder_date.h"

#include <array>
#include <cstdint>
#include <vector>

#include "dates/typed_date.h"

namespace {

// MonthOf matches a word against a full name or its first three letters, and PackParts writes
// those same three letters, so the order must stay January to December.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// A word that takes the place of a date. Its code goes into the month field, above the twelve real
// months.
struct StatusWord {
  std::string_view word;
  int monthCode;
};

// ParseBuilderDate compares the whole joined text with each word, so DNS cannot match DNS/CAN and
// the order of the entries does not matter. The three spellings of SEE NOTES share code 13.
constexpr std::array<StatusWord, 14> kStatusWords = {{
    {"SEE NOTES", 13},
    {"SEE NOTE", 13},
    {"SUBMITTED", 14},
    {"CLEARED", 15},
    {"UNCLEARED", 16},
    {"COMPLETED", 17},
    {"CANCELLED", 18},
    {"STILLBORN", 19},
    {"INFANT", 20},
    {"DNS/CAN", 21},
    {"DNS", 22},
    {"BIC", 23},
    {"CHILD", 24},
    {"SEENOTES", 13},
}};

// A typed date taken apart. Zero stands for a part that was not given, and secondYear is the full
// year, not the distance from the first.
struct DateParts {
  std::string qualifier;  // "BEF", "ABT", "AFT" or empty
  int day = 0;
  int month = 0;
  int year = 0;
  int secondYear = 0;
};

// Splits at blanks and tabs. A run of them gives no empty word, so blank text gives an empty list.
std::vector<std::string> UpperWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// One blank between words makes "see   notes" match the status word SEE NOTES.
std::string JoinWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// At most five digits, so that std::stoi cannot overflow on the word; the real ranges are left to
// CheckParts.
bool IsNumber(std::string_view word) {
  if (word.empty() || word.size() > 5) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes the bytes as they are, without asking whether they form a possible date. This lets a
// description store any four bytes.
bool ParseRawDate(std::string_view hex, PafDate& date, std::string& error) {
  if (hex.size() != 8) {
    error = "a raw date needs 8 hex digits after 0x";
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    int high = HexDigit(hex[2 * i]);
    int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      error = "a raw date needs 8 hex digits after 0x";
      return false;
    }
    date[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

// A date whose month field holds `monthCode`, no day, no year, exact.
PafDate StatusDate(int monthCode) {
  // The month starts at bit 7 and the low two bits hold the qualifier, 2 for exact. SEE NOTES: 13
  // << 7 is 0x680, with the 2 it is 0x682, which gives the bytes 00 06 82 00.
  uint32_t packed = static_cast<uint32_t>(monthCode) << 7 | 2u;
  return {0, static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed),
          0};
}

// Gives 1 to 12, or 0 for a word that is no month; SplitParts relies on the 0 to tell months from
// numbers.
int MonthOf(std::string_view word) {
  for (int i = 0; i < 12; ++i) {
    if (word == kMonthNames[i] || word == kMonthNames[i].substr(0, 3)) {
      return i + 1;
    }
  }
  return 0;
}

std::string QualifierOf(std::string_view word) {
  if (word == "BEF" || word == "BEFORE") return "BEF";
  if (word == "ABT" || word == "ABOUT") return "ABT";
  if (word == "AFT" || word == "AFTER") return "AFT";
  return "";
}

// "1900/01" and "1900/1901" both give 1901 as the second year.
bool ParseYear(std::string_view word, DateParts& parts, std::string& error) {
  // Without a slash, find gives npos and substr takes the whole word as the first year.
  size_t slash = word.find('/');
  std::string_view first = word.substr(0, slash);
  if (!IsNumber(first)) {
    error = "bad year \"" + std::string(word) + "\"";
    return false;
  }
  parts.year = std::stoi(std::string(first));
  if (slash == std::string_view::npos) return true;
  std::string_view second = word.substr(slash + 1);
  // A second year may be shorter than the first, as in 1900/01, but not longer. An empty one, as
  // in "1900/", fails IsNumber.
  if (!IsNumber(second) || second.size() > first.size()) {
    error = "bad second year \"" + std::string(word) + "\"";
    return false;
  }
  int scale = 1;
  for (size_t i = 0; i < second.size(); ++i) scale *= 10;
  int value = std::stoi(std::string(second));
  // The second year's digits replace as many final digits of the first. 1900/01 has scale 100 and
  // gives 1900 + 1 = 1901; 1900/1901 has scale 10000 and gives 0 + 1901.
  parts.secondYear = parts.year - parts.year % scale + value;
  // A shortened second year may lie past the turn of the century: 1699/00 first gives 1600, then
  // 1700. A year written in full gets no such step, so 1900/1899 stays 1899 and CheckParts refuses
  // it.
  if (parts.secondYear <= parts.year && second.size() < first.size()) {
    parts.secondYear += scale;
  }
  return true;
}

// Sorts the words around the month: what stands before it is the day, what follows is the year.
// Words are not judged until their place is known.
bool SplitParts(const std::vector<std::string>& words, DateParts& parts,
                std::string& error) {
  size_t next = 0;
  if (next < words.size()) {
    parts.qualifier = QualifierOf(words[next]);
    if (!parts.qualifier.empty()) ++next;
  }
  std::vector<std::string> before, after;
  for (; next < words.size(); ++next) {
    int month = MonthOf(words[next]);
    // Just the first month word is the month. A second one lands in the list after it, so "5 JAN
    // 1900 FEB" has two words there and is refused.
    if (month != 0 && parts.month == 0) {
      parts.month = month;
    } else if (parts.month == 0) {
      before.push_back(words[next]);
    } else {
      after.push_back(words[next]);
    }
  }
  // A lone word without a month is the year, not the day: "1900" moves to the other list. "5 1900"
  // leaves two words before and fails the next test.
  if (parts.month == 0 && before.size() == 1) after.swap(before);
  if (before.size() > 1 || after.size() > 1) {
    error = "expected [BEF|ABT|AFT] [day] [month] [year]";
    return false;
  }
  if (!before.empty()) {
    if (!IsNumber(before[0])) {
      error = "bad day \"" + before[0] + "\"";
      return false;
    }
    parts.day = std::stoi(before[0]);
  }
  return after.empty() || ParseYear(after[0], parts, error);
}

// Must run before PackParts, which assumes that the numbers fit their fields. The year has the
// twelve bits above the month, hence 4095, and the distance to the second year has one byte, hence
// 255.
bool CheckParts(const DateParts& parts, std::string& error) {
  if (parts.day == 0 && parts.month == 0 && parts.year == 0) {
    error = "a date needs a day, a month or a year";
  } else if (parts.day > 31) {
    error = "day out of range 1-31";
  } else if (parts.year > 4095) {
    error = "year out of range 1-4095";
  } else if (parts.secondYear != 0 && (parts.secondYear <= parts.year ||
                                       parts.secondYear - parts.year > 255)) {
    error = "second year must be 1 to 255 years after the first";
  } else {
    return true;
  }
  return false;
}

// Packs the parts through the typed-date encoder, in the one form it reads
// without doubt: qualifier, day (0 for none), month, year (0 for none).
PafDate PackParts(const DateParts& parts) {
  std::string typed;
  if (!parts.qualifier.empty()) typed = parts.qualifier + " ";
  // The zero keeps the year from being taken for a day: "1900" is typed as "0 1900" and "12 NOV"
  // as "12 NOV 0".
  typed += std::to_string(parts.day) + " ";
  if (parts.month != 0) {
    typed += std::string(kMonthNames[parts.month - 1].substr(0, 3)) + " ";
  }
  typed += std::to_string(parts.year);
  PafDate date = EncodeTypedDate(typed);
  if (parts.secondYear != 0) {
    // The fourth byte holds the distance between the two years, so 1900/01 stores 1.
    date[3] = static_cast<uint8_t>(parts.secondYear - parts.year);
  }
  return date;
}

}  // namespace

bool ParseBuilderDate(std::string_view text, PafDate& date,
                      std::string& error) {
  // Cleared first, so blank text gives the empty date and a refused typed date leaves no old bytes
  // behind.
  date = PafDate{};
  std::vector<std::string> words = UpperWords(text);
  if (words.empty()) return true;
  // UpperWords has already turned "0x" into "0X", so either spelling is found here.
  if (words.size() == 1 && words[0].starts_with("0X")) {
    return ParseRawDate(std::string_view(words[0]).substr(2), date, error);
  }
  std::string joined = JoinWords(words);
  // Status words come before the typed form; otherwise CHILD would be taken for a year and
  // refused.
  for (const StatusWord& status : kStatusWords) {
    if (joined == status.word) {
      date = StatusDate(status.monthCode);
      return true;
    }
  }
  DateParts parts;
  if (!SplitParts(words, parts, error) || !CheckParts(parts, error)) {
    error = "date \"" + std::string(text) + "\": " + error;
    return false;
  }
  date = PackParts(parts);
  return true;
}
