// SPDX-License-Identifier: MIT
#include "export/note_structures.h"

#include "gedcom/gedcom_date.h"
#include "gedcom/note_wording.h"

namespace {

// 5.5.1's longest values, in characters (code page 437 bytes here).
constexpr size_t kLongestValue = 90;
constexpr size_t kLongestPlace = 120;
constexpr size_t kLongestTitle = 248;

enum class Form { kNone, kEvent, kAttribute };

// The structures a line may become: events that take no value, and
// attributes whose value is free text. The four events the database holds
// stay notes (their lines add to the fields), and so do the lines whose
// label is a TYPE or whose values follow rules of their own.
Form FormOf(std::string_view tag) {
  for (std::string_view event :
       {"CREM", "BAPM", "BARM", "BASM", "BLES", "CHRA", "CONF", "FCOM", "ORDN",
        "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "RESI"}) {
    if (tag == event) return Form::kEvent;
  }
  for (std::string_view attribute :
       {"CAST", "DSCR", "EDUC", "NATI", "OCCU", "PROP", "RELI", "TITL"}) {
    if (tag == attribute) return Form::kAttribute;
  }
  return Form::kNone;
}

std::vector<std::string_view> SplitParts(std::string_view body) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t end = body.find(", ", at);
    parts.push_back(body.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 2;
  }
  return parts;
}

std::string JoinParts(const std::vector<std::string_view>& parts, size_t from,
                      size_t to) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (i > from) text += ", ";
    text += parts[i];
  }
  return text;
}

enum class DateForm { kNone, kExact, kOther };

// kExact where the part is a date the export writes back as it stands.
DateForm DateFormOf(std::string_view part, GedcomVersion version) {
  const GedcomDate date = ConvertGedcomDate(part);
  if (date.hold != DateHold::kHeld && date.hold != DateHold::kPartly) {
    return DateForm::kNone;
  }
  if (date.hold == DateHold::kHeld) {
    const ExportedDate back = ExportDate(date.date, version);
    if (back.present && back.phrase.empty() && back.packed.empty() &&
        back.value == part) {
      return DateForm::kExact;
    }
  }
  return DateForm::kOther;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// "LABEL: BODY" (or the label alone) as an event or attribute; false
// where it does not read back in one way.
bool ReadFact(std::string_view tag, std::string_view body, GedcomVersion version,
              NoteStructure& fact) {
  const Form form = FormOf(tag);
  if (form == Form::kNone) return false;
  fact = NoteStructure{};
  fact.tag = std::string(tag);
  std::vector<std::string_view> parts;
  if (!body.empty()) parts = SplitParts(body);
  size_t dateAt = parts.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() || StartsWith(parts[i], kAgeWord) ||
        StartsWith(parts[i], kCauseWord) || StartsWith(parts[i], kAdoptedBy)) {
      return false;
    }
    const DateForm date = DateFormOf(parts[i], version);
    if (date == DateForm::kOther) return false;
    if (date == DateForm::kExact) {
      if (dateAt != parts.size()) return false;
      dateAt = i;
    }
  }
  std::string before;
  std::string after;
  if (dateAt != parts.size()) {
    fact.date = std::string(parts[dateAt]);
    before = JoinParts(parts, 0, dateAt);
    after = JoinParts(parts, dateAt + 1, parts.size());
  } else {
    before = std::string(body);  // the value, or the event's TYPE
  }
  if (form == Form::kAttribute) {
    fact.value = before;
    if (fact.value.empty()) return false;
  } else {
    fact.type = before;
  }
  fact.place = after;
  return fact.value.size() <= kLongestValue && fact.type.size() <= kLongestValue &&
         fact.place.size() <= kLongestPlace;
}

std::string_view NextLine(std::string_view text, size_t& at) {
  const size_t end = text.find('\n', at);
  std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
  at = end == std::string_view::npos ? text.size() + 1 : end + 1;
  return line;
}

}  // namespace

NoteStructures TakeNoteStructures(std::string_view notes, GedcomVersion version) {
  NoteStructures taken;
  const std::string sourceLabel = SubLabel("", kSourceWord);
  std::string lastLabel;  // of the event the line before became
  bool firstKept = true;
  for (size_t at = 0; at <= notes.size();) {
    const std::string_view line = NextLine(notes, at);
    const size_t colon = line.find(": ");
    const std::string_view label = line.substr(0, colon);
    const std::string_view body =
        colon == std::string_view::npos ? std::string_view() : line.substr(colon + 2);
    bool took = false;
    if (label == sourceLabel && !body.empty() && body.size() <= kLongestTitle) {
      NoteStructure citation;
      citation.tag = "SOUR";
      citation.value = std::string(body);
      taken.structures.push_back(std::move(citation));
      took = true;
      lastLabel.clear();
    } else if (!lastLabel.empty() && label == SubLabel(lastLabel, kSourceWord) &&
               !body.empty() && body.size() <= kLongestTitle) {
      taken.structures.back().sources.emplace_back(body);
      took = true;
    } else if (NoteStructure fact;
               label != lastLabel && body.find(": ") == std::string_view::npos &&
               ReadFact(LabelTag(label), body, version, fact)) {
      // A line of the label the line before became may be that event's
      // note as well as an event of its own, and so may a text that holds
      // a colon: those stay notes.
      taken.structures.push_back(std::move(fact));
      lastLabel = std::string(label);
      took = true;
    }
    if (took) continue;
    lastLabel.clear();
    if (!firstKept) taken.rest += '\n';
    taken.rest += line;
    firstKept = false;
  }
  return taken;
}
