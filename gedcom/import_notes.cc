// SPDX-License-Identifier: MIT
#include "gedcom/import_notes.h"

#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/import_records.h"
#include "gedcom/note_wording.h"

namespace {

// An empty result means that no such person was kept. Being in the index is not enough, as
// KeepLinks also enters identifiers that have only been pointed to, so a negative value is refused
// too.
std::string PersonText(const Expansion& expansion, std::string_view xref) {
  auto found = expansion.conversion.personIndex.find(std::string(xref));
  if (found == expansion.conversion.personIndex.end() || found->second < 0) {
    return "";
  }
  // The index value is a position that persons and rins share. A person without a name is shown by
  // the identifier, so a known person never gives an empty text.
  const ImportedPerson& person = expansion.conversion.persons[found->second];
  std::string name = person.displayName.empty() ? At(xref)
                                                : person.displayName;
  return name + " (" + std::string(kRinWord) + " " +
         std::to_string(expansion.rins[found->second]) + ")";
}

// The first pointer that leads to a kept person gives the text; further spouses on the same side
// are not named.
std::string SpouseName(const Expansion& expansion,
                       const std::vector<GedcomPointer>& spouses) {
  for (const GedcomPointer& pointer : spouses) {
    std::string text = PersonText(expansion, pointer.xref);
    if (!text.empty()) return text;
  }
  return "";
}

// `found` speaks of the family, not of the text: a family with no known spouse is found and gives
// an empty text, which Resolve then puts in without a report.
std::string ParentsText(const Expansion& expansion, ReferenceKind kind,
                        std::string_view xref, bool& found) {
  auto at = expansion.conversion.familyIndex.find(std::string(xref));
  found = at != expansion.conversion.familyIndex.end() && at->second >= 0;
  if (!found) return "";
  const ImportedFamily& family = expansion.conversion.families[at->second];
  std::string husband = SpouseName(expansion, family.husbands);
  std::string wife = SpouseName(expansion, family.wives);
  if (kind == kFatherReference) return husband;
  if (kind == kMotherReference) return wife;
  // With one side missing the sum is just the other name, and with both missing it is empty, so no
  // stray " and " appears.
  if (husband.empty() || wife.empty()) return husband + wife;
  return husband + " and " + wife;
}

std::string SharedTextOf(std::unordered_map<std::string, SharedText>& table,
                         std::string_view xref, bool& found) {
  auto at = table.find(std::string(xref));
  found = at != table.end();
  if (!found) return "";
  // ReportUnreferenced lists the records that lack this mark, so it has to run after the notes of
  // all persons are expanded.
  at->second.referenced = true;
  return at->second.text;
}

// The text a reference stands for; `drop` when its line is to go.
std::string Resolve(Expansion& expansion, char kind, std::string_view xref,
                    int32_t line, bool& drop) {
  GedcomConversion& conversion = expansion.conversion;
  bool found = false;
  std::string text;
  const char* what = "";
  switch (kind) {
    case kNoteReference:
      text = SharedTextOf(conversion.notes, xref, found);
      what = "NOTE points to ";
      break;
    case kSourceReference:
      text = SharedTextOf(conversion.sources, xref, found);
      what = "SOUR points to ";
      break;
    case kMediaReference:
      text = SharedTextOf(conversion.media, xref, found);
      what = "OBJE points to ";
      break;
    case kPersonReference:
      text = PersonText(expansion, xref);
      found = !text.empty();
      what = "ASSO points to ";
      break;
    // The family references end up here; ParentsText uses the kind to choose the father, the
    // mother or both.
    default:
      text = ParentsText(expansion, static_cast<ReferenceKind>(kind), xref,
                         found);
      what = "FAMC points to ";
      break;
  }
  if (found) return text;
  drop = kind == kNoteReference;
  // Records left out for want of room are not indexed: an unknown
  // identifier may be one of them, counted already.
  const bool mayBeLeftOut =
      kind == kPersonReference ? conversion.leftOut.persons > 0
      : kind == kNoteReference || kind == kSourceReference ||
              kind == kMediaReference
          ? conversion.sharedLeftOut > 0
          : conversion.leftOut.families > 0;
  // `drop` is already set, so the line of an unknown note goes even when no fault is reported for
  // it.
  if (mayBeLeftOut) return At(xref);
  std::string record = kind == kNoteReference     ? "NOTE"
                       : kind == kSourceReference ? "SOUR"
                       : kind == kMediaReference  ? "OBJE"
                       : kind == kPersonReference ? "individual"
                                                  : "family";
  AddReport(*conversion.report, ReportKind::kFault, line,
            what + At(xref) + ", which is no " + record + " record" +
                (kind == kNoteReference ? "; left out" : ""));
  return At(xref);
}

// A reference is the start character, one character for its kind, the identifier, kLineMark, the
// line number in digits and the end character. The text put in for it is not scanned again, so it
// cannot set off further expansion.
std::string Expand(Expansion& expansion, std::string_view notes) {
  // Empty lines inside a text stay: they part its paragraphs.
  std::string out, line;
  bool drop = false;
  bool first = true;
  size_t at = 0;
  // Runs one step past the last character, so that a last line without a newline is written too.
  while (at <= notes.size()) {
    if (at == notes.size() || notes[at] == '\n') {
      // An empty line counts only when a newline ends it: "a\n\nb" keeps its middle line, while
      // "a\n" becomes "a".
      if (!drop && (!line.empty() || at < notes.size())) {
        // Testing `first` and not whether `out` is empty keeps an empty line at the very start.
        if (!first) out += '\n';
        out += line;
        first = false;
      }
      line.clear();
      drop = false;
      ++at;
      continue;
    }
    if (notes[at] != kReferenceStart) {
      line += notes[at++];
      continue;
    }
    size_t mark = notes.find(kLineMark, at);
    size_t end = notes.find(kReferenceEnd, at);
    // A mark before at + 2 would leave no room for the kind and make the length mark - at - 2 wrap
    // around.
    if (mark == std::string_view::npos || end == std::string_view::npos ||
        mark > end || at + 2 > mark) {
      break;  // cannot happen: references are written whole
    }
    char kind = notes[at + 1];
    std::string_view xref = notes.substr(at + 2, mark - at - 2);
    int32_t number = 0;
    for (char c : notes.substr(mark + 1, end - mark - 1)) {
      number = number * 10 + (c - '0');
    }
    line += Resolve(expansion, kind, xref, number, drop);
    at = end + 1;
  }
  return out;
}

int32_t NoteRecordsFor(size_t bytes) {
  // Rounds up: no bytes need 0 records, 1 to kNoteTextSize bytes need 1, and one byte more needs
  // 2.
  return static_cast<int32_t>((bytes + kNoteTextSize - 1) / kNoteTextSize);
}

}  // namespace

// The result is meant for AppendNoteChain, and `records` must grow by exactly what that function
// appends for it. The person's own notes are used up, so call this once for each person.
std::string PlaceNotes(Expansion& expansion, ImportedPerson& person,
                       std::span<const SpouseNotes> families,
                       int32_t& records) {
  ImportReport& report = *expansion.conversion.report;
  // Added before Expand, so references in the family lines are resolved as well.
  for (const SpouseNotes& spouse : families) {
    AddNoteLine(person.notes,
                SpouseLines(expansion.conversion.persons,
                            expansion.conversion.families[spouse.family],
                            spouse.other));
  }
  std::string text = Expand(expansion, person.notes);
  // Swapping with an empty string gives up the buffer, which clear() need not do; the expanded
  // text has taken over from it.
  std::string().swap(person.notes);
  if (text.empty()) return "";
  // Converted before the room is checked, because the notes file counts bytes of the code page.
  std::string bytes = PcNotes({&report, person.line, "notes"}, text);
  if (bytes.empty()) return "";
  int32_t room = kMaxRecordIndex - records;
  if (room <= 0) {
    AddReport(report, ReportKind::kRecordsDropped, person.line,
              "notes of " + At(person.xref) +
                  " left out: the notes file holds 32767 records");
    return "";
  }
  size_t fits = static_cast<size_t>(room) * kNoteTextSize;
  // A text that exactly fills the room but ends inside a line is cut too, since ending that line
  // would take one record more than there is.
  if (bytes.size() > fits ||
      (bytes.size() == fits && bytes.back() != '\n')) {
    AddReport(report, ReportKind::kRecordsDropped, person.line,
              "notes of " + At(person.xref) + " cut after " +
                  std::to_string(fits - 1) + " of " +
                  std::to_string(bytes.size()) +
                  " characters: the notes file holds 32767 records");
    // The text gives up its last byte to a newline. The result is exactly `fits` bytes and ends
    // its own line, so it needs no closing record.
    bytes.resize(fits - 1);
    bytes += '\n';
  }
  records += NoteRecordsFor(bytes.size());
  // The same test as `closing` in AppendNoteChain. If the two differed, the count would drift from
  // the records really laid out.
  if (bytes.size() % kNoteTextSize == 0 && bytes.back() != '\n' &&
      !person.notesOpenEnd) {
    ++records;  // the record that ends the last line
  }
  return bytes;
}

uint16_t AppendNoteChain(std::string_view bytes, BuiltDatabase& built,
                         bool openEnd) {
  if (bytes.empty()) return 0;
  // Record numbers are positions in built.notes, so position 0 must be taken beforehand; a chain
  // starting there would look like no notes.
  uint16_t first = static_cast<uint16_t>(built.notes.size());
  size_t records = NoteRecordsFor(bytes.size());
  bool closing = bytes.size() % kNoteTextSize == 0 && bytes.back() != '\n' &&
                 !openEnd;
  for (size_t r = 0; r < records + (closing ? 1 : 0); ++r) {
    auto& record = built.notes.emplace_back();
    record.fill(0);
    bool last = r + 1 == records + (closing ? 1 : 0);
    if (!last) {
      // The record is already appended, so the size is the number of the one that follows. It is
      // stored low byte first: 300 becomes 0x2C, 0x01. In the last record both bytes stay 0, which
      // ends the chain.
      uint16_t next = static_cast<uint16_t>(built.notes.size());
      record[0] = static_cast<uint8_t>(next & 0xFF);
      record[1] = static_cast<uint8_t>(next >> 8);
    }
    // Reached only with a closing record: a text filling exactly two records uses r = 0 and 1, and
    // r = 2 carries nothing but the line end.
    if (r == records) {
      record[kNoteRecordSize - 1] = 1;
      break;
    }
    std::string_view part = bytes.substr(r * kNoteTextSize, kNoteTextSize);
    for (size_t i = 0; i < part.size(); ++i) {
      // Text starts after the two link bytes. A line end is stored as 1, and the unused tail of
      // the last record stays 0.
      record[2 + i] = part[i] == '\n' ? 1 : static_cast<uint8_t>(part[i]);
    }
  }
  return first;
}

void ReportUnreferenced(
    const std::unordered_map<std::string, SharedText>& table,
    ImportReport& report) {
  using Entry = std::pair<const std::string, SharedText>;
  std::vector<const Entry*> unused;
  for (const Entry& entry : table) {
    if (!entry.second.referenced) unused.push_back(&entry);
  }
  // The table has no order of its own, so the line numbers bring back the order of the file.
  std::sort(unused.begin(), unused.end(),
            [](const Entry* a, const Entry* b) {
              return a->second.line < b->second.line;
            });
  for (const Entry* entry : unused) {
    const SharedText& shared = entry->second;
    report.record = ReportRecordName(entry->first, shared.kind);
    AddNotImported(report,
                   shared.kind + " record (nothing imported points to it)",
                   shared.line);
  }
  // Cleared so that whatever is reported next does not carry the name of the last record here.
  report.record.clear();
}
