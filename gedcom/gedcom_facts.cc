// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_facts.h"

#include <vector>

#include "gedcom/gedcom_name.h"
#include "gedcom/note_wording.h"
#include "gedcom/pc_text.h"

namespace {

// Turns what a GEDCOM record holds beyond the database fields into labelled lines of notes text.
// AddEventLines gathers the pieces of an event into one body, writes it through LabelledLine and
// AddNoteLine, then passes the event to AddAttachedLines for the notes, citations and media under
// it. Nodes are marked through Take or TakeChild as their text is fetched, so a new piece of text
// needs its mark as well. The lines collect in the notes string that FactLines refers to, in the
// order of the calls.
std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

// A value's lines as one line, joined by ", ".
std::string OneLine(std::string_view text) {
  std::string line;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string part = SquashBlanks(text.substr(start, end - start));
    if (!part.empty()) {
      if (!line.empty()) line += ", ";
      line += part;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return line;
}

// Fetches and marks the child in one step; a missing child gives "", which Join then skips.
std::string TakenText(const GedcomNode& node, std::string_view tag) {
  const GedcomNode* child = TakeChild(node, tag);
  return child != nullptr ? OneLine(NodeText(*child)) : "";
}

// The address as written on its ADDR line, else from its parts.
std::string AddressText(const GedcomNode& address) {
  Take(&address);
  std::vector<std::string> parts{OneLine(NodeText(address))};
  bool written = !parts[0].empty();
  for (const char* tag :
       {"ADR1", "ADR2", "ADR3", "CITY", "STAE", "POST", "CTRY"}) {
    // The parts are fetched even when the ADDR line has text of its own, so that they are marked
    // as used; only their text is dropped then.
    std::string part = TakenText(address, tag);
    if (!written) parts.push_back(part);
  }
  return Join(parts);
}

// The family reference an adoption names: both parents, or the one its
// ADOP line gives.
ReferenceKind AdoptingParents(const GedcomNode& famc) {
  // No ADOP line, or a value other than HUSB or WIFE, gives both parents.
  const GedcomNode* by = TakeChild(famc, "ADOP");
  std::string who = by != nullptr ? SquashBlanks(by->value) : "";
  if (who == "HUSB") return kFatherReference;
  if (who == "WIFE") return kMotherReference;
  return kParentsReference;
}

bool LabelsWithType(std::string_view tag) {
  return tag == "EVEN" || tag == "FACT";
}

}  // namespace

std::string Reference(ReferenceKind kind, std::string_view xref,
                      int32_t line) {
  std::string text(1, kReferenceStart);
  text += static_cast<char>(kind);
  text += xref;
  text += kLineMark;
  text += std::to_string(line);
  text += kReferenceEnd;
  return text;
}

void AddNoteLine(std::string& notes, std::string_view line) {
  if (line.empty()) return;
  if (!notes.empty()) notes += '\n';
  notes += line;
}

std::string LabelledLine(std::string_view label, std::string_view with,
                         std::string_view body) {
  // Without a label the spouse mark is dropped too, so a family's lines need a label if each copy
  // is to name the other spouse. Label "A" and body "b" give "A: b"; an empty body gives "A" with
  // no colon.
  if (label.empty()) return std::string(body);
  std::string line(label);
  line += with;
  if (!body.empty()) {
    line += ": ";
    line += body;
  }
  return line;
}

bool IsVoidPointer(const GedcomNode& node) {
  // The pointer flag is tested as well, so plain text reading VOID is kept as text.
  return node.pointer && node.value == "VOID";
}

void AddNoteOf(const GedcomNode& note, std::string_view label,
               FactLines& lines) {
  // Marked before the checks, so a void pointer or an empty note counts as dealt with although it
  // writes nothing.
  Take(&note);
  std::string text;
  if (note.pointer) {
    if (IsVoidPointer(note)) return;
    text = Reference(kNoteReference, note.value, note.line);
  } else {
    // Line breaks are kept here, unlike in citations and events, so a long note can span several
    // lines of which only the first has the label.
    text = NodeText(note);
  }
  if (text.empty()) return;
  AddNoteLine(lines.notes, LabelledLine(label, lines.with, text));
}

void AddCitation(const GedcomNode& source, std::string_view label,
                 FactLines& lines) {
  Take(&source);
  std::vector<std::string> parts;
  if (source.pointer) {
    if (!IsVoidPointer(source)) {
      parts.push_back(Reference(kSourceReference, source.value, source.line));
    }
  } else {
    parts.push_back(OneLine(NodeText(source)));
  }
  parts.push_back(TakenText(source, "PAGE"));
  std::string text;
  if (const GedcomNode* data = TakeChild(source, "DATA")) {
    parts.push_back(TakenText(*data, "DATE"));
    text = TakenText(*data, "TEXT");
  }
  // The TEXT under DATA comes first; the one directly under the source is fetched only when DATA
  // gave none. Source "Book", page "12", date "1850" and text "abc" give "Book, 12, 1850: abc".
  if (text.empty()) text = TakenText(source, "TEXT");
  std::string body = Join(parts);
  if (!text.empty()) body += (body.empty() ? "" : ": ") + text;
  if (!body.empty()) {
    AddNoteLine(lines.notes,
                LabelledLine(SubLabel(label, kSourceWord), lines.with, body));
  }
  // Notes under the citation follow as lines of their own, even when the citation itself gave no
  // body.
  for (const GedcomNode& child : source.children) {
    if (child.tag == "NOTE" || child.tag == "SNOTE") {
      AddNoteOf(child, SubLabel(label, kSourceNoteWord), lines);
    }
  }
}

std::string MediaText(const GedcomNode& media) {
  const GedcomNode* file = TakeChild(media, "FILE");
  std::string name = file != nullptr ? OneLine(NodeText(*file)) : "";
  std::string title = file != nullptr ? TakenText(*file, "TITL") : "";
  // A title under FILE wins over one directly under the media node. Without a file name the title
  // stands alone, without brackets.
  if (title.empty()) title = TakenText(media, "TITL");
  if (name.empty()) return title;
  return title.empty() ? name : name + " (" + title + ")";
}

void AddMedia(const GedcomNode& media, std::string_view label,
              FactLines& lines) {
  Take(&media);
  std::string body;
  if (media.pointer) {
    if (IsVoidPointer(media)) return;
    body = Reference(kMediaReference, media.value, media.line);
  } else {
    body = MediaText(media);
  }
  if (body.empty()) return;
  AddNoteLine(lines.notes,
              LabelledLine(SubLabel(label, kMediaWord), lines.with, body));
}

void AddAttachedLines(const GedcomNode& node, std::string_view label,
                      FactLines& lines) {
  for (const GedcomNode& child : node.children) {
    if (child.tag == "NOTE" || child.tag == "SNOTE") {
      AddNoteOf(child, label, lines);
    } else if (child.tag == "SOUR") {
      AddCitation(child, label, lines);
    } else if (child.tag == "OBJE") {
      AddMedia(child, label, lines);
    }
  }
}

std::string EventLabel(const GedcomNode& event) {
  if (LabelsWithType(event.tag)) {
    const GedcomNode* type = FindChild(event, "TYPE");
    std::string text = type != nullptr ? SquashBlanks(type->value) : "";
    // TYPE is marked only when it becomes the label. With a blank TYPE the tag's own label is
    // used.
    if (!text.empty()) {
      Take(type);
      return text;
    }
  }
  return std::string(TagLabel(event.tag));
}

std::string PlaceText(const GedcomNode& place) {
  Take(&place);
  return RomanisedForm(place, SquashBlanks(NodeText(place)));
}

std::string RomanisedForm(const GedcomNode& node, const std::string& text) {
  // Counts the letters that have no form in the PC character set; with none the text is kept and
  // no other form is looked at.
  int32_t unknown = ToPcText(text).unknown;
  if (unknown == 0) return text;
  const GedcomNode* best = nullptr;
  std::string bestText;
  for (const char* tag : {"TRAN", "ROMN", "FONE"}) {
    for (const GedcomNode& child : node.children) {
      if (child.tag != tag) continue;
      std::string form = SquashBlanks(NodeText(child));
      int32_t left = ToPcText(form).unknown;
      // The count to beat falls with each better form, so a tie keeps the earlier one, and TRAN
      // goes before ROMN before FONE. With 5 unknown letters in the text, 2 in TRAN, 0 in ROMN and
      // 0 in FONE, ROMN is taken.
      if (!form.empty() && left < unknown) {
        best = &child;
        bestText = form;
        unknown = left;
      }
    }
  }
  if (best == nullptr) return text;
  // Only the chosen form is marked, along with the TYPE and LANG that describe it; the other forms
  // stay unmarked.
  Take(best);
  TakeChild(*best, "TYPE");
  TakeChild(*best, "LANG");
  return bestText;
}

void AddEventLines(const GedcomNode& event, std::string_view label,
                   bool fieldsHoldIt, FactLines& lines) {
  Take(&event);
  std::vector<std::string> parts;
  std::string value = event.pointer ? "" : OneLine(NodeText(event));
  // A bare Y only says that the event took place, which the label already tells.
  if (value != "Y") parts.push_back(value);
  // For EVEN and FACT the TYPE is normally the label already, so it joins the body only if the
  // label is the tag's own.
  if (!LabelsWithType(event.tag) || label == TagLabel(event.tag)) {
    parts.push_back(TakenText(event, "TYPE"));
  }
  if (!fieldsHoldIt) {
    parts.push_back(TakenText(event, "DATE"));
    if (const GedcomNode* place = FindChild(event, "PLAC")) {
      parts.push_back(PlaceText(*place));
    }
  }
  if (const GedcomNode* address = FindChild(event, "ADDR")) {
    parts.push_back(AddressText(*address));
  }
  parts.push_back(TakenText(event, "AGNC"));
  if (std::string age = TakenText(event, "AGE"); !age.empty()) {
    parts.push_back(std::string(kAgeWord) + " " + age);
  }
  if (std::string cause = TakenText(event, "CAUS"); !cause.empty()) {
    parts.push_back(std::string(kCauseWord) + " " + cause);
  }
  // The FAMC is marked even if it is void or no pointer, but only a real pointer gives a
  // reference.
  const GedcomNode* famc =
      event.tag == "ADOP" ? TakeChild(event, "FAMC") : nullptr;
  if (famc != nullptr) {
    if (famc->pointer && !IsVoidPointer(*famc)) {
      parts.push_back(std::string(kAdoptedBy) + " " +
                      Reference(AdoptingParents(*famc), famc->value,
                                famc->line));
    }
  }
  std::string body = Join(parts);
  // An event with nothing under it still gets its bare label, as the notes are its only record. If
  // the fields hold it, an empty body writes no line.
  if (!fieldsHoldIt || !body.empty()) {
    AddNoteLine(lines.notes, LabelledLine(label, lines.with, body));
  }
  AddAttachedLines(event, label, lines);
}
