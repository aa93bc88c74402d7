// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_date.h"

#include <cstdint>
#include <vector>

namespace {

// The most that the twelve bits for the year in PackDate can hold; there 4096 would be cut to 0,
// so ParseSimple turns such years away.
constexpr int kHighestYear = 4095;

using Tokens = std::vector<std::string>;

// Zero means that a part was not given. `dualOffset` counts the years from the first year to the
// second, 1 for "1700/01".
struct SimpleDate {
  int year = 0;
  int month = 0;
  int day = 0;
  int dualOffset = 0;
};

struct Keyword {
  const char* word;
  int qualifier;
};

constexpr Keyword kQualifiers[] = {
    {"ABT", kQualifierAbout},    {"ABOUT", kQualifierAbout},
    {"EST", kQualifierAbout},    {"CAL", kQualifierAbout},
    {"CIRCA", kQualifierAbout},  {"CA", kQualifierAbout},
    {"C", kQualifierAbout},      {"BEF", kQualifierBefore},
    {"BEFORE", kQualifierBefore}, {"AFT", kQualifierAfter},
    {"AFTER", kQualifierAfter},
};

constexpr const char* kMonths[] = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER",
};

// The status words the month field can hold instead of a month.
constexpr const char* kStatusWords[] = {
    "SEE NOTES", "SUBMITTED", "CLEARED",   "UNCLEARED", "COMPLETED",
    "CANCELLED", "STILLBORN", "INFANT",    "DNS/CAN",   "DNS",
    "BIC",       "CHILD",
};
// Months take 1 to 12 and the status words follow in the order of the table: SEE NOTES is 13 and
// CHILD, the twelfth, is 24. The order is thus part of the stored format, and a word put in the
// middle would change the codes after it.
constexpr int kFirstStatusCode = 13;

// Words some programs write around a date ("Tuesday, 9th of November
// 1841"), left out before the date is read.
constexpr const char* kFillerWords[] = {
    "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY",
    "SUNDAY", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN", "OF", "THE",
};

// Raises just a-z and leaves blanks inside the text alone, so "see notes" matches its status word
// with one blank between but not with two.
std::string UpperTrimmed(std::string_view text) {
  std::string upper;
  for (char c : text) {
    upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  size_t first = upper.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = upper.find_last_not_of(" \t");
  return upper.substr(first, last - first + 1);
}

Tokens Split(std::string_view text) {
  Tokens tokens;
  std::string token;
  for (char c : text) {
    // Commas separate like blanks, and a run of separators gives no empty token; ConvertTokens
    // relies on that when it looks at the first character of a token.
    if (c == ' ' || c == '\t' || c == ',') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

bool AllDigits(std::string_view text) {
  // The limit of six digits keeps Number at 999999 or below, well within an int.
  if (text.empty() || text.size() > 6) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

int MonthOf(std::string_view word) {
  for (int m = 0; m < 12; ++m) {
    std::string_view name = kMonths[m];
    // The full name or exactly its first three letters: SEP and SEPTEMBER are both 9.
    if (word == name.substr(0, 3) || word == name) return m + 1;
  }
  return 0;
}

// Removes calendar escapes (@#DJULIAN@ ...); false with a reason for a
// calendar the packed date cannot hold.
bool StripCalendars(std::string& text, bool& julian, std::string& reason) {
  size_t at;
  // The calendar's name starts after the three characters "@#D" and runs to the next @. Each pass
  // takes one escape out, so the loop ends, and the blank left in its place keeps the words around
  // it apart.
  while ((at = text.find("@#D")) != std::string::npos) {
    size_t close = text.find('@', at + 3);
    if (close == std::string::npos) {
      reason = "a calendar escape without its closing @";
      return false;
    }
    std::string calendar = text.substr(at + 3, close - at - 3);
    if (calendar == "JULIAN") {
      julian = true;
    } else if (calendar != "GREGORIAN") {
      reason = "a date of the calendar " + calendar;
      return false;
    }
    text.replace(at, close - at + 1, " ");
  }
  // GEDCOM 7 names the calendar by a word before the date.
  for (const char* calendar : {"GREGORIAN", "JULIAN", "FRENCH_R", "HEBREW"}) {
    std::string_view word = calendar;
    for (size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + 1)) {
      // The word counts just between blanks or the ends of the text, so that a longer word
      // containing it is left as it is.
      bool alone = (at == 0 || text[at - 1] == ' ') &&
                   (at + word.size() == text.size() ||
                    text[at + word.size()] == ' ');
      if (!alone) continue;
      if (word == "JULIAN") {
        julian = true;
      } else if (word != "GREGORIAN") {
        reason = "a date of the calendar " + std::string(word);
        return false;
      }
      text.replace(at, word.size(), " ");
    }
  }
  return true;
}

// "1700/01" and "1700/1701": the second year as an offset from the first.
bool ParseYear(std::string_view token, SimpleDate& date, std::string& reason) {
  size_t slash = token.find('/');
  std::string_view first = token.substr(0, slash);
  if (!AllDigits(first)) return false;
  date.year = Number(first);
  if (slash == std::string_view::npos) return true;
  std::string_view second = token.substr(slash + 1);
  // The second year may be shorter than the first, as in "1700/01", but not longer.
  if (!AllDigits(second) || second.size() > first.size()) return false;
  int scale = 1;
  for (size_t i = 0; i < second.size(); ++i) scale *= 10;
  // The second year replaces as many final digits as it has: for "1700/01" the scale is 100 and
  // 1700 - 0 + 1 gives 1701, an offset of 1. "1699/00" first gives 1600, which is not later than
  // 1699, so one scale is added to reach 1700.
  int year2 = date.year - date.year % scale + Number(second);
  if (year2 <= date.year) year2 += scale;
  date.dualOffset = year2 - date.year;
  // PackDate has one byte for the offset. "1700/1600" lands here: 1600 is raised by 10000 and lies
  // 9900 years on.
  if (date.dualOffset > 255) {
    reason = "a dual year too far from the first";
    return false;
  }
  return true;
}

bool IsBeforeChrist(std::string_view token) {
  return token == "B.C." || token == "BC" || token == "B.C" ||
         token == "BCE" || token == "(B.C.)";
}

// [day] [month] [year]: a lone number is the year, a day needs a month.
bool ParseSimple(const Tokens& tokens, size_t from, size_t to,
                 SimpleDate& date, std::string& reason) {
  // Looked at before the rest, so that the user gets this reason instead of the general one for an
  // unknown form.
  if (from < to && IsBeforeChrist(tokens[to - 1])) {
    reason = "a date before Christ";
    return false;
  }
  size_t count = to - from;
  if (count == 0 || count > 3) return false;
  size_t at = from;
  // A number is a day just when a month follows it: in "5 MAR 1700" the 5 is the day, while a lone
  // "1700" falls through to the year.
  if (count >= 2 && AllDigits(tokens[at]) && MonthOf(tokens[at + 1]) != 0) {
    date.day = Number(tokens[at++]);
    if (date.day < 1 || date.day > 31) {
      reason = "a day out of 1-31";
      return false;
    }
  }
  if (at < to && MonthOf(tokens[at]) != 0) date.month = MonthOf(tokens[at++]);
  if (at < to && !ParseYear(tokens[at++], date, reason)) return false;
  // Words left over mean another order or form: "MAR 5 1700" takes 5 as the year and fails here on
  // 1700.
  if (at != to) return false;
  if (date.year > kHighestYear) {
    reason = "a year above 4095";
    return false;
  }
  // A month without a year is accepted, with or without a day, but a year of 0 alone says nothing.
  if (date.year == 0 && date.month == 0) return false;
  return true;
}

bool IsFiller(std::string_view token) {
  for (const char* word : kFillerWords) {
    if (token == word) return true;
  }
  return false;
}

// "9TH" as "9"; weekday names and "OF" left out.
Tokens PlainTokens(const Tokens& tokens) {
  Tokens plain;
  for (const std::string& token : tokens) {
    if (IsFiller(token)) continue;
    size_t digits = token.find_first_not_of("0123456789");
    std::string_view suffix = std::string_view(token).substr(
        digits == std::string::npos ? token.size() : digits);
    // There must be digits before the suffix, so a bare "TH" stays as it is and is later refused
    // as part of a date.
    bool ordinal = digits > 0 && digits != std::string::npos &&
                   (suffix == "ST" || suffix == "ND" || suffix == "RD" ||
                    suffix == "TH");
    plain.push_back(ordinal ? token.substr(0, digits) : token);
  }
  return plain;
}

// Leaves `date` as a new GedcomDate has it; Packed and StatusDate fill it in afterwards.
GedcomDate Result(DateHold hold, std::string reason = "") {
  GedcomDate result;
  result.hold = hold;
  result.reason = std::move(reason);
  return result;
}

GedcomDate Packed(const SimpleDate& date, int qualifier, DateHold hold,
                  std::string reason = "") {
  GedcomDate result = Result(hold, std::move(reason));
  result.date = PackDate(date.year, date.month, date.day, qualifier,
                         date.dualOffset);
  return result;
}

bool StatusDate(const std::string& upper, GedcomDate& result) {
  int code = kFirstStatusCode;
  for (const char* word : kStatusWords) {
    if (upper == word) {
      result = Result(DateHold::kHeld);
      // The code takes the place of the month, with year and day 0: STILLBORN, the seventh word,
      // is stored as month 19.
      result.date = PackDate(0, code, 0, kQualifierExact, 0);
      return true;
    }
    ++code;
  }
  return false;
}

size_t FindToken(const Tokens& tokens, size_t from, std::string_view word) {
  for (size_t i = from; i < tokens.size(); ++i) {
    if (tokens[i] == word) return i;
  }
  // One past the last token when the word is missing, which ConvertTokens can use directly as the
  // end of the date.
  return tokens.size();
}

int QualifierOf(const std::string& word) {
  std::string bare = word;
  // One full stop at the end is allowed, so "abt." is read like "ABT". The result is -1 for a word
  // that is no qualifier.
  if (!bare.empty() && bare.back() == '.') bare.pop_back();
  for (const Keyword& keyword : kQualifiers) {
    if (bare == keyword.word) return keyword.qualifier;
  }
  return -1;
}

// The forms with keywords and the plain date, after calendar escapes.
GedcomDate ConvertTokens(const Tokens& tokens, std::string& reason) {
  SimpleDate date;
  // `tokens` must not be empty; ConvertGedcomDate checks that. The first word picks the form for
  // good: when its date cannot be read no other form is tried, and control falls to the end, where
  // the reason left by ParseSimple is used if there is one.
  const std::string& first = tokens.front();
  size_t n = tokens.size();
  if (int qualifier = QualifierOf(first); qualifier >= 0) {
    if (ParseSimple(tokens, 1, n, date, reason)) {
      return Packed(date, qualifier, DateHold::kHeld);
    }
  } else if (first == "BET") {
    size_t andAt = FindToken(tokens, 1, "AND");
    // The AND is required but what follows it is not read: "BET 1700 AND 1710" is held as after
    // 1700.
    if (andAt < n && ParseSimple(tokens, 1, andAt, date, reason)) {
      return Packed(date, kQualifierAfter, DateHold::kPartly,
                    "a range, held as after its first date");
    }
  } else if (first == "FROM") {
    size_t toAt = FindToken(tokens, 1, "TO");
    // Without a TO, toAt equals n, so the date runs to the last token and the two cases differ
    // just in their message.
    if (ParseSimple(tokens, 1, toAt, date, reason)) {
      if (toAt == n) {
        return Packed(date, kQualifierExact, DateHold::kPartly,
                      "a period without its end, held as its first date");
      }
      return Packed(date, kQualifierExact, DateHold::kPartly,
                    "a period, held as its first date");
    }
  } else if (first == "TO") {
    if (ParseSimple(tokens, 1, n, date, reason)) {
      return Packed(date, kQualifierBefore, DateHold::kPartly,
                    "the end of a period, held as before it");
    }
  } else if (first == "INT") {
    size_t phrase = 1;
    while (phrase < n && tokens[phrase].front() != '(') ++phrase;
    // The date ends where the phrase opens: in "INT 1700 (FAMILY BIBLE)" that is at "(FAMILY", and
    // just 1700 is parsed.
    if (ParseSimple(tokens, 1, phrase, date, reason)) {
      return Packed(date, kQualifierExact, DateHold::kPartly,
                    "an interpreted date, its phrase not held");
    }
  } else if (ParseSimple(tokens, 0, n, date, reason)) {
    return Packed(date, kQualifierExact, DateHold::kHeld);
  }
  return Result(DateHold::kNotHeld,
                reason.empty() ? "not a date of a form GEDCOM defines"
                               : reason);
}

}  // namespace

PafDate PackDate(int year, int monthCode, int day, int qualifier,
                 int dualOffset) {
  // Twelve bits of year, five of month or status code, five of day and two of qualifier, stored
  // high byte first, with the dual offset as a fourth byte. 5 March 1700 with qualifier 0 is
  // 6A4000 + 180 + 14 = 6A4194 in hex, so the bytes are 6A 41 94 00. Values too large are cut by
  // the masks without a sign, so callers check the ranges first.
  uint32_t n = (static_cast<uint32_t>(year & 0xFFF) << 12) |
               (static_cast<uint32_t>(monthCode & 0x1F) << 7) |
               (static_cast<uint32_t>(day & 0x1F) << 2) |
               static_cast<uint32_t>(qualifier & 0x3);
  return {static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
          static_cast<uint8_t>(n), static_cast<uint8_t>(dualOffset & 0xFF)};
}

GedcomDate ConvertGedcomDate(std::string_view text) {
  std::string upper = UpperTrimmed(text);
  if (upper.empty()) return Result(DateHold::kNone);
  GedcomDate result;
  // Status words are compared as whole texts, before the splitting that would take SEE NOTES
  // apart.
  if (StatusDate(upper, result)) return result;
  // Before the calendar search, so that a calendar's name inside a free phrase is not taken for an
  // escape.
  if (upper.front() == '(') return Result(DateHold::kNotHeld, "a date phrase");
  bool julian = false;
  std::string reason;
  if (!StripCalendars(upper, julian, reason)) {
    return Result(DateHold::kNotHeld, reason);
  }
  Tokens tokens = PlainTokens(Split(upper));
  // Text made of nothing but a calendar or filler words ends here, and ConvertTokens can count on
  // a first token.
  if (tokens.empty()) return Result(DateHold::kNotHeld, "no date after the "
                                                        "calendar");
  result = ConvertTokens(tokens, reason);
  // Just a fully held date is lowered. One already held in part keeps its own reason, so a Julian
  // "BET ... AND ..." still reports the range.
  if (julian && result.hold == DateHold::kHeld) {
    result.hold = DateHold::kPartly;
    result.reason = "a Julian date, held without its calendar";
  }
  return result;
}
