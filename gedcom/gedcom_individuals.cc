#include "gedcom/gedcom_individuals.h"

#include <string_view>

#include "gedcom/gedcom_fields.h"
#include "gedcom/gedcom_name.h"
#include "platform/cp437.h"

namespace {

constexpr size_t kGivenNameSlots = 3;

struct EventTag {
  const char* tag;
  const char* label;
};

// Events whose notes are marked with the event's name.
constexpr EventTag kNoteLabels[] = {
    {"BIRT", "Birth"},  {"CHR", "Christening"}, {"BAPM", "Baptism"},
    {"DEAT", "Death"},  {"BURI", "Burial"},     {"MARR", "Marriage"},
};

const char* NoteLabel(std::string_view tag) {
  for (const EventTag& entry : kNoteLabels) {
    if (tag == entry.tag) return entry.label;
  }
  return nullptr;
}

// The name as a reader would write it: the slashes taken out.
std::string PlainName(std::string_view value) {
  std::string plain(value);
  for (char& c : plain) {
    if (c == '/') c = ' ';
  }
  return SquashBlanks(plain);
}

std::string ChildValue(const GedcomNode& node, std::string_view tag) {
  const GedcomNode* child = FindChild(node, tag);
  return child != nullptr ? SquashBlanks(child->value) : "";
}

// Keeps a name part; a cut part sets `cut`.
std::string NamePart(ImportReport& report, int32_t line, const char* what,
                     std::string_view text, bool& cut) {
  bool partCut = false;
  std::string bytes =
      PcField({&report, line, what}, text, kNameFieldWidth, partCut);
  cut = cut || partCut;
  return bytes;
}

void ConvertName(const GedcomNode& record, const GedcomNode& name,
                 ImportReport& report, ImportedPerson& person) {
  GedcomName parts = SplitGedcomName(name.value);
  if (parts.givenNames.empty()) {
    parts.givenNames = SplitGedcomName(ChildValue(name, "GIVN")).givenNames;
  }
  if (parts.surname.empty()) parts.surname = ChildValue(name, "SURN");
  std::string title = ChildValue(name, "NSFX");
  if (title.empty()) title = parts.suffix;
  if (title.empty()) title = ChildValue(record, "TITL");
  if (title.empty()) title = ChildValue(name, "NPFX");
  std::vector<std::string> given =
      FoldGivenNames(parts.givenNames, kGivenNameSlots);
  given.resize(kGivenNameSlots);
  bool cut = false;
  IndividualPlan& plan = person.plan;
  plan.given1 = NamePart(report, name.line, "given name", given[0], cut);
  plan.given2 = NamePart(report, name.line, "given name", given[1], cut);
  plan.given3 = NamePart(report, name.line, "given names", given[2], cut);
  plan.surname = NamePart(report, name.line, "surname", parts.surname, cut);
  plan.title = NamePart(report, name.line, "title", title, cut);
  if (cut) person.keptTexts.push_back("Name: " + PlainName(name.value));
}

void ConvertNames(const GedcomNode& record, ImportReport& report,
                  ImportedPerson& person) {
  bool first = true;
  for (const GedcomNode& child : record.children) {
    if (child.tag != "NAME") continue;
    if (first) {
      ConvertName(record, child, report, person);
      person.displayName = PlainName(child.value);
    } else if (!PlainName(child.value).empty()) {
      person.keptTexts.push_back("Also known as: " + PlainName(child.value));
    }
    first = false;
  }
}

uint8_t SexOf(const GedcomNode& record) {
  std::string sex = UpperCaseLetters(ChildValue(record, "SEX"));
  if (sex == "M" || sex == "MALE") return 'M';
  if (sex == "F" || sex == "FEMALE") return 'F';
  return 'U';
}

void ConvertId(const GedcomNode& record, ImportReport& report,
               ImportedPerson& person) {
  const GedcomNode* refn = FindChild(record, "REFN");
  std::string id = refn != nullptr ? SquashBlanks(refn->value) : record.xref;
  int32_t line = refn != nullptr ? refn->line : record.line;
  bool cut = false;
  person.plan.id = PcField({&report, line, "ID"}, id, kIdSize, cut);
  if (cut) person.keptTexts.push_back("ID: " + id);
}

void ConvertEvents(const GedcomNode& record, ImportReport& report,
                   ImportedPerson& person) {
  IndividualPlan& plan = person.plan;
  const GedcomNode* christening = FindChild(record, "CHR");
  if (christening == nullptr) christening = FindChild(record, "BAPM");
  struct Event {
    const GedcomNode* node;
    const char* label;
    EventPlan* plan;
  };
  const Event events[] = {
      {FindChild(record, "BIRT"), "Birth", &plan.birth},
      {christening, "Christening", &plan.christening},
      {FindChild(record, "DEAT"), "Death", &plan.death},
      {FindChild(record, "BURI"), "Burial", &plan.burial},
  };
  for (const Event& event : events) {
    event.plan->rawDate = PafDate{};
    if (event.node == nullptr) continue;
    ConvertEvent(*event.node, event.label, report, *event.plan,
                 person.keptTexts);
  }
}

void CollectPointers(const GedcomNode& record, ImportedPerson& person) {
  for (const GedcomNode& child : record.children) {
    if (!child.pointer) continue;
    GedcomPointer pointer{child.value, child.line, ""};
    if (child.tag == "FAMS") {
      person.spouseFamilies.push_back(pointer);
    } else if (child.tag == "FAMC") {
      pointer.pedigree = UpperCaseLetters(ChildValue(child, "PEDI"));
      person.parentFamilies.push_back(pointer);
    }
  }
}

bool NoteOf(const GedcomNode& note, const NoteRecords& noteRecords,
            ImportReport& report, std::string& text) {
  if (!note.pointer) {
    text = NodeText(note);
    return true;
  }
  auto found = noteRecords.find(note.value);
  if (found == noteRecords.end()) {
    AddReport(report, ReportKind::kFault, note.line,
              "NOTE points to @" + note.value +
                  "@, which is no NOTE record; left out");
    return false;
  }
  text = NodeText(*found->second);
  return true;
}

void CollectNotesUnder(const GedcomNode& node, const char* label,
                       const NoteRecords& noteRecords, ImportReport& report,
                       std::vector<std::string>& notes) {
  for (const GedcomNode& child : node.children) {
    if (child.tag == "NOTE") {
      std::string text;
      if (NoteOf(child, noteRecords, report, text) && !text.empty()) {
        notes.push_back(label != nullptr ? std::string(label) + ": " + text
                                         : text);
      }
      continue;
    }
    const char* childLabel = NoteLabel(child.tag);
    CollectNotesUnder(child, childLabel != nullptr ? childLabel : label,
                      noteRecords, report, notes);
  }
}

}  // namespace

void CollectNotes(const GedcomNode& node, const NoteRecords& noteRecords,
                  ImportReport& report, std::vector<std::string>& notes) {
  CollectNotesUnder(node, nullptr, noteRecords, report, notes);
}

int32_t RinTagOf(const GedcomNode& record) {
  const GedcomNode* rin = FindChild(record, "RIN");
  if (rin == nullptr) return 0;
  std::string value = SquashBlanks(rin->value);
  if (value.empty() || value.size() > 5) return 0;
  int32_t number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= kHighestRinTag ? number : 0;
}

ImportedPerson ConvertIndividual(const GedcomNode& record,
                                 const NoteRecords& noteRecords,
                                 ImportReport& report) {
  ImportedPerson person;
  person.xref = record.xref;
  person.line = record.line;
  person.plan.line = record.line;
  person.plan.sex = SexOf(record);
  person.rinTag = RinTagOf(record);
  ConvertNames(record, report, person);
  ConvertEvents(record, report, person);
  ConvertId(record, report, person);
  CollectPointers(record, person);
  CollectNotes(record, noteRecords, report, person.notes);
  return person;
}
