// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_individuals.h"

#include <string_view>

#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/note_wording.h"
#include "gedcom/pc_text.h"
#include "platform/cp437.h"

namespace {

// Turns one INDI record into the plan of its database fields and an ImportedPerson that holds what
// must wait for the other records: family pointers, RIN line, display name and notes lines.
// ConvertIndividual runs the steps, and ConvertChildren walks the record's lines in file order and
// sends each to its converter. Whatever a field cannot hold becomes a notes line. Lines that are
// used are marked with Take or TakeChild, and both the list of lines not imported and the last
// branch of ConvertChildren rest on these marks.
constexpr size_t kGivenNameSlots = 3;

// The name as a reader would write it: the slashes taken out.
std::string PlainName(std::string_view value) {
  // A slash becomes a blank and is not just dropped, so that "Ann/Lee/" does not run together. The
  // surplus blanks go afterwards: "John /Smith/ Jr." gives "John Smith Jr.".
  std::string plain(value);
  for (char& c : plain) {
    if (c == '/') c = ' ';
  }
  return SquashBlanks(plain);
}

// Gives "" both for a missing line and for an empty one. It does not mark the line as used, so the
// caller has to take it separately.
std::string ChildValue(const GedcomNode& node, std::string_view tag) {
  const GedcomNode* child = FindChild(node, tag);
  return child != nullptr ? SquashBlanks(child->value) : "";
}

// Keeps a name part; a cut part sets `cut`.
std::string NamePart(ImportReport& report, int32_t line, const char* what,
                     std::string_view text, bool& cut) {
  // The parts of one name share `cut`, so each call uses a flag of its own and adds it; a later
  // part that fits does not wipe out an earlier cut.
  bool partCut = false;
  std::string bytes =
      PcField({&report, line, what}, text, kNameFieldWidth, partCut);
  cut = cut || partCut;
  return bytes;
}

// The NAME value, or its romanised form when its letters have no
// code-page-437 form (reported).
std::string NameValue(const GedcomNode& name, ImportReport& report) {
  std::string value = RomanisedForm(name, name.value);
  if (value != name.value) {
    // The count is taken from the original letters, because the romanised text that is stored
    // would show none replaced.
    report.replacedCharacters += ToPcText(name.value).replaced;
    AddReport(report, ReportKind::kCharacters, name.line,
              "name \"" + name.value + "\" stored in its romanised form \"" +
                  value + "\"");
  }
  return value;
}

// The parts the name line spells out again (GIVN, SURN, ...) went in with
// it.
void TakeNameParts(const GedcomNode& name) {
  for (const char* tag : {"GIVN", "SURN", "SPFX", "NSFX", "NPFX"}) {
    for (const GedcomNode& child : name.children) {
      if (child.tag == tag) Take(&child);
    }
  }
}

// The name line itself comes first, and GIVN and SURN fill only a part it leaves empty. The title
// is the first of these that has text: NSFX, the suffix on the name line, the record's TITL, NPFX.
void ConvertName(const GedcomNode& record, const GedcomNode& name,
                 ImportReport& report, ImportedPerson& person,
                 IndividualPlan& plan) {
  std::string value = NameValue(name, report);
  GedcomName parts = SplitGedcomName(value);
  if (parts.givenNames.empty()) {
    parts.givenNames = SplitGedcomName(ChildValue(name, "GIVN")).givenNames;
  }
  if (parts.surname.empty()) parts.surname = ChildValue(name, "SURN");
  std::string title = ChildValue(name, "NSFX");
  if (title.empty()) title = parts.suffix;
  if (title.empty() && !ChildValue(record, "TITL").empty()) {
    title = ChildValue(record, "TITL");
    // TITL is a line of the record, not of the name, and is taken only when it serves as the
    // title. The mark makes ConvertChildren pass over it if it is still to come.
    TakeChild(record, "TITL");
  }
  if (title.empty()) title = ChildValue(name, "NPFX");
  TakeNameParts(name);
  std::vector<std::string> given =
      FoldGivenNames(parts.givenNames, kGivenNameSlots);
  // Folding may give fewer than three names, and the lines below read all three places, so the
  // missing ones are filled with empty texts.
  given.resize(kGivenNameSlots);
  bool cut = false;
  plan.given1 = NamePart(report, name.line, "given name", given[0], cut);
  plan.given2 = NamePart(report, name.line, "given name", given[1], cut);
  plan.given3 = NamePart(report, name.line, "given names", given[2], cut);
  plan.surname = NamePart(report, name.line, "surname", parts.surname, cut);
  plan.title = NamePart(report, name.line, "title", title, cut);
  person.displayName = PlainName(value);
  // One line with the whole name covers any number of cut parts.
  if (cut) {
    AddNoteLine(person.notes,
                LabelledLine(TagLabel("NAME"), "", PlainName(value)));
  }
}

// A later NAME: "Also known as: ...", its TYPE after it.
std::string OtherName(const GedcomNode& name, ImportReport& report) {
  std::string text = PlainName(NameValue(name, report));
  TakeNameParts(name);
  if (text.empty()) return "";
  std::string type = ChildValue(name, "TYPE");
  if (!type.empty()) {
    TakeChild(name, "TYPE");
    text += " (" + type + ")";
  }
  return LabelledLine(kAlsoKnownAs, "", text);
}

// Only the first NAME fills the fields; later ones become notes lines. NICK and the attached notes
// and sources are kept for both kinds.
void ConvertNameLine(const GedcomNode& record, const GedcomNode& name,
                     bool first, FactLines& lines, ImportedPerson& person,
                     IndividualPlan& plan) {
  Take(&name);
  if (first) {
    ConvertName(record, name, lines.report, person, plan);
  } else {
    AddNoteLine(person.notes, OtherName(name, lines.report));
  }
  if (const GedcomNode* nick = TakeChild(name, "NICK")) {
    AddNoteLine(person.notes,
                LabelledLine(kNicknameLabel, "", SquashBlanks(nick->value)));
  }
  AddAttachedLines(name, TagLabel("NAME"), lines);
}

uint8_t SexOf(const GedcomNode& record, ImportedPerson& person) {
  std::string sex = UpperCaseLetters(ChildValue(record, "SEX"));
  const GedcomNode* sexLine = TakeChild(record, "SEX");
  // Linden's own tag: a sex character other than M, F and U.
  if (const GedcomNode* own =
          sexLine != nullptr ? TakeChild(*sexLine, "_PAFSEX") : nullptr) {
    std::string byte;
    // Anything but exactly one readable byte is passed over, and the SEX value decides after all.
    if (ParseOwnBytes(SquashBlanks(own->value), 1, byte) && byte.size() == 1) {
      return static_cast<uint8_t>(byte[0]);
    }
  }
  if (sex == "M" || sex == "MALE") return 'M';
  if (sex == "F" || sex == "FEMALE") return 'F';
  // Set for X alone. A missing, unknown or unreadable sex leaves it false, which lets a family
  // role supply M or F later.
  person.sexNeither = sex == "X";
  return 'U';
}

void ConvertId(const GedcomNode& record, ImportReport& report,
               ImportedPerson& person, IndividualPlan& plan) {
  // REFN is taken before the own tag is looked at, so it counts as used even when _PAFID supplies
  // the ID.
  const GedcomNode* refn = TakeChild(record, "REFN");
  // Linden's own tag: the ID's bytes as stored, an empty ID included.
  if (const GedcomNode* own = TakeChild(record, "_PAFID")) {
    std::string bytes;
    if (ParseOwnBytes(SquashBlanks(own->value), kIdSize, bytes)) {
      plan.id = bytes;
      return;
    }
  }
  // An empty REFN gives an empty ID; the record's identifier serves only when there is no REFN
  // line at all.
  std::string id = refn != nullptr ? SquashBlanks(refn->value) : record.xref;
  int32_t line = refn != nullptr ? refn->line : record.line;
  bool cut = false;
  plan.id = PcField({&report, line, "ID"}, id, kIdSize, cut);
  if (cut) AddNoteLine(person.notes, LabelledLine(TagLabel("REFN"), "", id));
}

// Keeps a FAMS or FAMC pointer for later, since its family may come after this record. A value
// that is no pointer, or is @VOID@, is marked as used and dropped.
void CollectPointer(const GedcomNode& child, ImportedPerson& person) {
  Take(&child);
  if (!child.pointer || IsVoidPointer(child)) return;
  GedcomPointer pointer{child.value, child.line, true};
  if (child.tag == "FAMS") {
    person.spouseFamilies.push_back(pointer);
  } else {
    if (const GedcomNode* pedigree = TakeChild(child, "PEDI")) {
      std::string kind = UpperCaseLetters(SquashBlanks(pedigree->value));
      // Without PEDI, or with an empty one, the family counts as the one by birth. Any other word,
      // such as "adopted", clears the flag, and a family by birth is then preferred.
      pointer.byBirth = kind.empty() || kind == "BIRTH";
    }
    person.parentFamilies.push_back(pointer);
  }
}

// "Associate: NAME (RIN n), RELATION": the other person (or, for GEDCOM
// 7's @VOID@, its PHRASE) and how the two are related.
void AddAssociate(const GedcomNode& asso, FactLines& lines) {
  Take(&asso);
  std::string who;
  if (asso.pointer && !IsVoidPointer(asso)) {
    // The other person may not have been read yet, so the text gets a reference to be filled in
    // later instead of a name.
    who = Reference(kPersonReference, asso.value, asso.line);
  } else if (const GedcomNode* phrase = TakeChild(asso, "PHRASE")) {
    who = SquashBlanks(phrase->value);
  } else if (!asso.pointer) {
    who = SquashBlanks(asso.value);
  }
  std::string relation;
  if (const GedcomNode* rela = TakeChild(asso, "RELA")) {
    relation = SquashBlanks(rela->value);
  } else if (const GedcomNode* role = TakeChild(asso, "ROLE")) {
    relation = SquashBlanks(role->value);  // GEDCOM 7: GODP, WITN, ...
    // A role without a known word stays as written. A PHRASE under ROLE replaces either, being the
    // more exact wording.
    if (std::string_view word = RoleWord(relation); !word.empty()) {
      relation = word;
    }
    if (const GedcomNode* phrase = TakeChild(*role, "PHRASE")) {
      relation = SquashBlanks(phrase->value);
    }
  }
  if (const GedcomNode* type = FindChild(asso, "TYPE")) {
    if (type->value == "INDI") Take(type);  // GEDCOM 5.5's record kind
  }
  std::string body = who;
  if (!relation.empty()) body += (body.empty() ? "" : ", ") + relation;
  AddNoteLine(lines.notes, LabelledLine(TagLabel("ASSO"), "", body));
  AddAttachedLines(asso, TagLabel("ASSO"), lines);
}

// The lines whose date and place go into fields, null where the record has none. They point into
// the record, so they hold only while it exists.
struct FieldEvents {
  const GedcomNode* birth;
  const GedcomNode* christening;
  const GedcomNode* death;
  const GedcomNode* burial;
};

FieldEvents FindFieldEvents(const GedcomNode& record) {
  const GedcomNode* christening = FindChild(record, "CHR");
  // A baptism fills the christening fields only when there is no CHR line. With both, BAPM is
  // handled like any other event.
  if (christening == nullptr) christening = FindChild(record, "BAPM");
  return {FindChild(record, "BIRT"), christening, FindChild(record, "DEAT"),
          FindChild(record, "BURI")};
}

// The date and place of a field event into its fields, the rest as lines.
bool ConvertFieldEvent(const GedcomNode& event, const FieldEvents& fields,
                       FactLines& lines, IndividualPlan& plan) {
  // Compares addresses, not tags, so just the line that was picked fills the fields. A second BIRT
  // matches nothing here and goes to the notes through the last branch of ConvertChildren.
  EventPlan* target = &event == fields.birth         ? &plan.birth
                      : &event == fields.christening ? &plan.christening
                      : &event == fields.death       ? &plan.death
                      : &event == fields.burial      ? &plan.burial
                                                     : nullptr;
  if (target == nullptr) return false;
  std::string label(TagLabel(event.tag));
  ConvertEvent(event, label, lines.report, *target, lines.notes);
  AddEventLines(event, label, true, lines);
  return true;
}

void ConvertChildren(const GedcomNode& record, ImportedPerson& person,
                     IndividualPlan& plan, FactLines& lines) {
  FieldEvents fields = FindFieldEvents(record);
  bool firstName = true;
  for (const GedcomNode& child : record.children) {
    const std::string& tag = child.tag;
    if (tag == "NAME") {
      ConvertNameLine(record, child, firstName, lines, person, plan);
      firstName = false;
    } else if (ConvertFieldEvent(child, fields, lines, plan)) {
      // Nothing is left to do, as the condition has already converted the event.
      continue;
    } else if (tag == "FAMS" || tag == "FAMC") {
      CollectPointer(child, person);
    } else if (tag == "ASSO") {
      AddAssociate(child, lines);
    } else if (tag == "NOTE" || tag == "SNOTE") {
      AddNoteOf(child, "", lines);
    } else if (tag == "SOUR") {
      AddCitation(child, "", lines);
    } else if (tag == "OBJE") {
      AddMedia(child, "", lines);
    } else if (IsEventTag(tag) && !child.used) {
      AddEventLines(child, EventLabel(child), false, lines);
    }
  }
}

// GEDCOM 7 has no RIN: linden-export writes the RIN there as _PAFRIN.
const GedcomNode* RinLine(const GedcomNode& record) {
  const GedcomNode* rin = FindChild(record, "RIN");
  return rin != nullptr ? rin : FindChild(record, "_PAFRIN");
}

void ReadRinLine(const GedcomNode& record, ImportedPerson& person) {
  const GedcomNode* rin = RinLine(record);
  if (rin != nullptr) Take(rin);
  if (rin == nullptr) return;
  // The line number is kept even when the value is no valid RIN, which tells a bad RIN line from a
  // missing one. The text is kept just for the bad ones, so the report can quote it.
  person.rinLine = rin->line;
  person.rinTag = RinTagOf(record);
  if (person.rinTag == 0) person.rinText = SquashBlanks(rin->value);
}

}  // namespace

int32_t RinTagOf(const GedcomNode& record) {
  const GedcomNode* rin = RinLine(record);
  if (rin == nullptr) return 0;
  std::string value = SquashBlanks(rin->value);
  // Five digits at most keep the sum below 100000, far from overflowing. The result 0 stands for
  // no RIN line as well as for one that cannot be used.
  if (value.empty() || value.size() > 5) return 0;
  int32_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= kHighestRinTag ? number : 0;
}

ImportedPerson ConvertIndividual(const GedcomNode& record,
                                 ImportReport& report, IndividualPlan& plan) {
  ImportedPerson person;
  Take(&record);
  person.notesOpenEnd = TakeChild(record, "_PAFNOEOL") != nullptr;
  person.line = record.line;
  plan = IndividualPlan{};
  plan.line = record.line;
  plan.sex = SexOf(record, person);
  ReadRinLine(record, person);
  FactLines lines{person.notes, "", report};
  ConvertChildren(record, person, plan, lines);
  // Runs after the children, so the notes line for a cut ID comes behind those of the record's
  // other lines.
  ConvertId(record, report, person, plan);
  return person;
}
