// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_fields.h"

#include <algorithm>

#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/pc_text.h"
#include "platform/cp437.h"

namespace {

// Turns texts, dates and places of GEDCOM records into the bytes that database fields hold, and
// reports what they cannot. ConvertEvent hands a DATE node to ConvertDate and a PLAC node to
// ConvertPlace; both try the exact hex bytes of a private tag first and fall back to the ordinary
// value. Texts go through ToPcText before they are measured, since widths count code page 437
// bytes. Dates and places that lose something are also added to the notes as UTF-8 lines.
constexpr size_t kPlaceParts = 4;

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string LowerLabel(std::string_view label) {
  std::string lower(label);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Adds the number of characters to the report's total but writes a single line for the text.
void ReportReplaced(const FieldSource& source, std::string_view utf8,
                    const PcText& text) {
  if (text.replaced == 0) return;
  source.report->replacedCharacters += text.replaced;
  AddReport(*source.report, ReportKind::kCharacters, source.line,
            std::string(source.what) + " " + Quoted(utf8) + " stored as " +
                Quoted(Cp437ToUtf8(text.bytes)));
}

// A date held in part goes both ways: that part is stored and the full value is added to the
// notes. One that cannot be held leaves plan.rawDate as ConvertEvent cleared it.
void ConvertDate(const GedcomNode& date, std::string_view label,
                 ImportReport& report, EventPlan& plan, std::string& notes,
                 std::string_view with) {
  // The packed bytes of a date the file could give only as a phrase.
  if (const GedcomNode* packed = TakeChild(date, "_PAFDATE")) {
    std::string bytes;
    // ParseOwnBytes also accepts fewer than four bytes, so the size is checked too: "1D4C8A00"
    // gives four and is stored, while "1D4C" gives two and the ordinary value is read instead.
    if (ParseOwnBytes(SquashBlanks(packed->value), 4, bytes) &&
        bytes.size() == 4) {
      PafDate raw{};
      std::copy(bytes.begin(), bytes.end(), raw.begin());
      plan.rawDate = raw;
      TakeChild(date, "PHRASE");
      return;
    }
  }
  GedcomDate converted = ConvertGedcomDate(date.value);
  if (converted.hold == DateHold::kHeld ||
      converted.hold == DateHold::kPartly) {
    plan.rawDate = converted.date;
  }
  if (converted.hold != DateHold::kPartly &&
      converted.hold != DateHold::kNotHeld) {
    return;
  }
  std::string what = LowerLabel(label) + " date " + Quoted(date.value);
  if (converted.hold == DateHold::kPartly) {
    AddReport(report, ReportKind::kDatePartlyHeld, date.line,
              what + " held in part: " + converted.reason +
                  "; the whole date is kept in the notes");
  } else {
    AddReport(report, ReportKind::kDateNotHeld, date.line,
              what + " cannot be held (" + converted.reason +
                  "); left empty, kept in the notes");
  }
  AddNoteLine(notes, std::string(label) + " date: " +
                         SquashBlanks(date.value) + std::string(with));
}

// linden-export's _PAFPLAC: the four parts of a place whose parts hold
// commas or are empty, each part's bytes in hex, "=" for an empty one and
// "-" for a missing one.
bool ReadOwnPlace(std::string_view value, EventPlan& plan) {
  // Results gather in locals, so a refused value leaves the plan untouched for ConvertPlace to
  // fill. For example, "4C656869 = - -" gives "Lehi" as the first part, an empty second part with
  // its flag set, and two missing parts without a flag.
  std::array<std::string, 4> parts;
  std::array<bool, 4> empty{};
  size_t count = 0;
  size_t at = 0;
  while (at < value.size()) {
    const size_t end = std::min(value.find(' ', at), value.size());
    if (end > at) {
      if (count == parts.size()) return false;
      std::string_view token = value.substr(at, end - at);
      if (token == "=") {
        empty[count] = true;
      } else if (token != "-" &&
                 !ParseOwnBytes(token, kNameFieldWidth, parts[count])) {
        return false;
      }
      ++count;
    }
    at = end + 1;
  }
  if (count != parts.size()) return false;
  plan.places = parts;
  plan.emptyParts = empty;
  return true;
}

void ConvertPlace(const GedcomNode& place, std::string_view label,
                  ImportReport& report, EventPlan& plan, std::string& notes,
                  std::string_view with) {
  if (const GedcomNode* own = TakeChild(place, "_PAFPLAC")) {
    if (ReadOwnPlace(own->value, plan)) {
      // ConvertEvent only found this node without taking it, so it is taken here.
      Take(&place);
      return;
    }
  }
  std::string whole = PlaceText(place);
  std::vector<std::string> parts = SplitPlace(whole);
  std::vector<std::string> folded = FoldPlace(parts, kPlaceParts);
  std::string what = LowerLabel(label) + " place";
  // PcField below sees only the romanised parts, so characters of the written form that have no
  // byte must be counted here.
  if (std::string written = SquashBlanks(NodeText(place)); whole != written) {
    report.replacedCharacters += ToPcText(written).replaced;
    AddReport(report, ReportKind::kCharacters, place.line,
              what + " " + Quoted(written) + " stored in its romanised form " +
                  Quoted(whole));
  }
  if (parts.size() > kPlaceParts) {
    AddReport(report, ReportKind::kPlaceFolded, place.line,
              what + " " + Quoted(whole) + " has " +
                  std::to_string(parts.size()) +
                  " parts; the first ones are joined in part 1");
  }
  FieldSource source{&report, place.line, what};
  bool anyCut = false;
  for (size_t i = 0; i < folded.size(); ++i) {
    bool cut = false;
    // Indexes plan.places directly, so FoldPlace must return no more than kPlaceParts parts.
    plan.places[i] = PcField(source, folded[i], kNameFieldWidth, cut);
    anyCut = anyCut || cut;
  }
  // However many parts were cut, a single line with the whole place is added.
  if (anyCut) {
    AddNoteLine(notes,
                std::string(label) + " place: " + whole + std::string(with));
  }
}

}  // namespace

std::string PcField(const FieldSource& source, std::string_view utf8,
                    size_t width, bool& cut) {
  PcText text = ToPcText(utf8);
  ReportReplaced(source, utf8, text);
  std::string bytes = text.bytes;
  // Judged before blanks are dropped: sixteen letters and a trailing blank make 17 bytes, which
  // counts as cut at width 16.
  cut = bytes.size() > width;
  if (cut) {
    bytes.resize(width);
    AddReport(*source.report, ReportKind::kTextCut, source.line,
              std::string(source.what) + " " + Quoted(utf8) + " cut to " +
                  Quoted(Cp437ToUtf8(bytes)));
  }
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  while (!bytes.empty() && bytes.front() == ' ') bytes.erase(0, 1);
  return bytes;
}

void ConvertEvent(const GedcomNode& event, std::string_view label,
                  ImportReport& report, EventPlan& plan, std::string& notes,
                  std::string_view with) {
  // Cleared first, so an event without a DATE ends with an empty date.
  plan.rawDate = PafDate{};
  Take(&event);
  if (const GedcomNode* date = TakeChild(event, "DATE")) {
    ConvertDate(*date, label, report, plan, notes, with);
  }
  if (const GedcomNode* place = FindChild(event, "PLAC")) {
    ConvertPlace(*place, label, report, plan, notes, with);
  }
}

// An empty text succeeds with no bytes. On a bad digit `bytes` keeps what was decoded before it,
// so callers must not use it after false.
bool ParseOwnBytes(std::string_view hex, size_t most, std::string& bytes) {
  bytes.clear();
  if (hex.size() % 2 != 0 || hex.size() > 2 * most) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string PcNotes(const FieldSource& source, std::string_view utf8) {
  std::string bytes;
  int32_t replaced = 0;
  size_t start = 0;
  for (;;) {
    size_t end = utf8.find('\n', start);
    // On the last line `end` is npos, and end - start still exceeds what remains, so substr takes
    // the rest. After a final newline `start` equals the size, which substr allows, and the line
    // is empty.
    PcText line = ToPcText(utf8.substr(start, end - start));
    bytes += line.bytes;
    replaced += line.replaced;
    if (end == std::string_view::npos) break;
    bytes += '\n';
    start = end + 1;
  }
  if (replaced > 0) {
    source.report->replacedCharacters += replaced;
    AddReport(*source.report, ReportKind::kCharacters, source.line,
              std::string(source.what) + ": characters without a "
                  "code-page-437 byte replaced: " + std::to_string(replaced));
  }
  return bytes;
}
