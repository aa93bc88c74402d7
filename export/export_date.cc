// SPDX-License-Identifier: MIT
#include "export/export_date.h"

#include <string>
#include <string_view>

#include "dates/packed_date.h"
#include "export/date_read_back.h"

namespace {

constexpr std::string_view kBlankDate = " ___ ____ _____";
constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The text of the fields in GEDCOM's form; empty when GEDCOM has no date
// for them (no year, a day without a month, a status code, a second year
// that is not the next one or that 7.0 cannot write).
std::string CalendarDate(const PafDateFields& fields, GedcomVersion version) {
  if (fields.monthCode > kLastMonthCode || fields.year == 0) return "";
  if (fields.day != 0 && fields.monthCode == 0) return "";
  if (fields.dualYearOffset != 0 &&
      (fields.dualYearOffset != 1 || version == GedcomVersion::k70)) {
    return "";
  }
  std::string text;
  switch (fields.qualifier) {
    case kQualifierBefore: text = "BEF "; break;
    case kQualifierAbout: text = "ABT "; break;
    case kQualifierAfter: text = "AFT "; break;
    default: break;
  }
  if (fields.day != 0) text += std::to_string(fields.day) + " ";
  if (fields.monthCode != 0) {
    text += kMonths[fields.monthCode - 1];
    text += ' ';
  }
  text += std::to_string(fields.year);
  if (fields.dualYearOffset != 0) {
    const int second = (fields.year + 1) % 100;
    text += '/';
    if (second < 10) text += '0';
    text += std::to_string(second);
  }
  return text;
}

// The worksheet's text of the date without its rules of underscores, in
// capitals as GEDCOM writes months: "5 MAR", "STILLBORN", "1700/ 1705".
std::string ShownText(const PafDate& date) {
  std::string text;
  for (char c : FormatPafDate(date)) {
    if (c == '_') continue;
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Hex(const PafDate& date) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : date) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace

ExportedDate ExportDate(const PafDate& date, GedcomVersion version) {
  ExportedDate exported;
  const std::string shown = FormatPafDate(date);
  if (shown == kBlankDate) return exported;
  exported.present = true;
  const PafDateFields fields = UnpackPafDate(date);
  std::string text = CalendarDate(fields, version);
  if (!text.empty()) {
    // Written as a date only where the import reads it back as shown.
    PafDate back{};
    if (ReadBackDate(text, back) && FormatPafDate(back) == shown) {
      exported.value = text;
      return exported;
    }
  }
  const std::string phrase = ShownText(date);
  exported.packed = Hex(date);
  if (version == GedcomVersion::k551) {
    exported.value = "(" + phrase + ")";
  } else {
    // A dual year: the later year, which is the year of today's calendar.
    PafDateFields later = fields;
    later.dualYearOffset = 0;
    later.year = fields.year + fields.dualYearOffset;
    if (fields.dualYearOffset == 1) exported.value = CalendarDate(later, version);
    exported.phrase = phrase;
  }
  return exported;
}
