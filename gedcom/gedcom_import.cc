#include "gedcom/gedcom_import.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "builder/name_tree.h"
#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/gedcom_individuals.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/note_wording.h"

namespace {

std::string At(std::string_view xref) { return "@" + std::string(xref) + "@"; }

// Adds the record's identifier to the index; a repeated one keeps the first.
void IndexXref(XrefIndex& index, const GedcomNode& record, int32_t value,
               ImportReport& report) {
  if (record.xref.empty()) {
    AddReport(report, ReportKind::kFault, record.line,
              record.tag + " record without an identifier: nothing can "
                           "point to it");
    return;
  }
  if (!index.emplace(record.xref, value).second) {
    AddReport(report, ReportKind::kFault, record.line,
              "identifier " + At(record.xref) +
                  " used again; pointers go to the first record");
  }
}

// Whether another record kept in the database may follow.
bool RoomFor(const GedcomNode& record, size_t kept, XrefIndex& index,
             std::string_view kind, ImportReport& report) {
  if (kept < static_cast<size_t>(kMaxRecordIndex)) return true;
  AddReport(report, ReportKind::kRecordsDropped, record.line,
            std::string(kind) + " " + At(record.xref) +
                " left out: the database holds 32767");
  if (!record.xref.empty()) index.emplace(record.xref, -1);
  return false;
}

// Whether notes text of this size may be kept; reports it when not.
bool WithinBudget(GedcomConversion& conversion, std::string& text,
                  const GedcomNode& record) {
  if (text.empty()) return true;
  if (conversion.noteBytes + text.size() <= kNotesBudget) {
    conversion.noteBytes += text.size();
    return true;
  }
  AddReport(*conversion.report, ReportKind::kRecordsDropped, record.line,
            "notes of " + At(record.xref) +
                " left out: the notes file holds 32767 records");
  std::string().swap(text);
  return false;
}

void KeepShared(std::unordered_map<std::string, SharedText>& table,
                const GedcomNode& record, std::string text,
                ImportReport& report) {
  Take(&record);
  if (record.xref.empty()) {
    AddReport(report, ReportKind::kFault, record.line,
              record.tag + " record without an identifier left out");
    return;
  }
  SharedText shared{std::move(text), record.line, record.tag, false};
  if (!table.emplace(record.xref, std::move(shared)).second) {
    AddReport(report, ReportKind::kFault, record.line,
              "identifier " + At(record.xref) + " used again; left out");
  }
}

std::string SourceTitle(const GedcomNode& source) {
  for (const char* tag : {"TITL", "ABBR"}) {
    if (const GedcomNode* title = FindChild(source, tag)) {
      std::string text = SquashBlanks(NodeText(*title));
      if (!text.empty()) {
        Take(title);
        return text;
      }
    }
  }
  return At(source.xref);
}

void ReadHeader(GedcomConversion& conversion, const GedcomNode& header) {
  Take(&header);
  const GedcomNode* gedc = FindChild(header, "GEDC");
  const GedcomNode* version = gedc != nullptr ? FindChild(*gedc, "VERS")
                                              : nullptr;
  if (version == nullptr) return;
  conversion.version = SquashBlanks(version->value);
  if (conversion.version.starts_with("7.")) {
    AddNotice(*conversion.report,
              "Read as GEDCOM 7.0 (its header gives version " +
                  conversion.version + ").");
  }
}

// The lines of a record that went neither into a field nor the notes,
// named by the tag above them and their own.
void ReportUnused(const GedcomNode& node, ImportReport& report) {
  for (const GedcomNode& child : node.children) {
    if (child.tag == "CONT" || child.tag == "CONC") continue;
    if (child.used) {
      ReportUnused(child, report);
    } else {
      AddNotImported(report, node.tag + "." + child.tag, child.line);
    }
  }
}

// The RIN lines when every record has one and no two share one; else the
// order of the file, with the reason.
std::vector<int32_t> Number(const std::deque<ImportedPerson>& persons,
                            ImportReport& report, bool& fromFile) {
  std::vector<int32_t> numbers(persons.size());
  std::map<int32_t, int32_t> seen;  // RIN -> line of its first RIN line
  int32_t missing = 0, unusable = 0;
  const ImportedPerson* firstUnusable = nullptr;
  std::string shared;
  for (const ImportedPerson& person : persons) {
    if (person.rinLine == 0) {
      ++missing;
    } else if (person.rinTag == 0) {
      if (unusable++ == 0) firstUnusable = &person;
    } else if (auto [at, added] = seen.emplace(person.rinTag, person.rinLine);
               !added && shared.empty()) {
      shared = "RIN " + std::to_string(person.rinTag) + " is given twice "
               "(lines " + std::to_string(at->second) + " and " +
               std::to_string(person.rinLine) + ")";
    }
  }
  bool any = missing < static_cast<int32_t>(persons.size());
  fromFile = !persons.empty() && missing == 0 && unusable == 0 &&
             shared.empty();
  for (size_t i = 0; i < persons.size(); ++i) {
    numbers[i] = fromFile ? persons[i].rinTag : static_cast<int32_t>(i) + 1;
  }
  if (!fromFile && any) {
    std::vector<std::string> reasons;
    if (missing > 0) {
      reasons.push_back(
          std::to_string(missing) +
          (missing == 1 ? " individual has" : " individuals have") +
          " no RIN line");
    }
    if (unusable > 0) {
      reasons.push_back(
          std::to_string(unusable) + " RIN line" +
          (unusable == 1 ? " is" : "s are") +
          " not a number from 1 to 32767 (line " +
          std::to_string(firstUnusable->rinLine) + ": \"" +
          firstUnusable->rinText + "\")");
    }
    if (!shared.empty()) reasons.push_back(shared);
    std::string text = "Individuals numbered in file order, not by their "
                       "RIN lines: ";
    for (size_t i = 0; i < reasons.size(); ++i) {
      text += (i > 0 ? "; " : "") + reasons[i];
    }
    AddNotice(report, text + ".");
    AddReport(report, ReportKind::kLink, 0,
              "individuals numbered in file order: some RIN lines are "
              "missing, shared or out of 1-32767");
  }
  return numbers;
}

// Numbers between those in use are deleted records; returns how many.
int32_t FillGaps(const std::vector<int32_t>& rins, BuiltDatabase& built,
                 ImportReport& report) {
  std::vector<bool> used(built.individuals.size(), false);
  for (int32_t rin : rins) used[rin] = true;
  int32_t gaps = 0, first = 0, last = 0;
  for (size_t rin = 1; rin < used.size(); ++rin) {
    if (used[rin]) continue;
    if (gaps++ == 0) first = static_cast<int32_t>(rin);
    last = static_cast<int32_t>(rin);
    built.individuals[rin] = IndividualRecord{};
    built.individuals[rin].sex = 'D';
  }
  if (gaps == 1) {
    AddNotice(report, "RIN " + std::to_string(first) +
                          " has no record and is stored as a deleted "
                          "record.");
  } else if (gaps > 1) {
    AddNotice(report, std::to_string(gaps) + " RINs between " +
                          std::to_string(first) + " and " +
                          std::to_string(last) +
                          " have no record and are stored as deleted "
                          "records.");
  }
  return gaps;
}

// Puts the texts of other records into a person's notes lines. A note
// that names no record drops its line; the other references keep the
// pointer.
struct Expansion {
  GedcomConversion& conversion;
  const std::vector<int32_t>& rins;
};

std::string PersonText(const Expansion& expansion, std::string_view xref) {
  auto found = expansion.conversion.personIndex.find(std::string(xref));
  if (found == expansion.conversion.personIndex.end() || found->second < 0) {
    return "";
  }
  const ImportedPerson& person = expansion.conversion.persons[found->second];
  std::string name = person.displayName.empty() ? At(xref)
                                                : person.displayName;
  return name + " (" + std::string(kRinWord) + " " +
         std::to_string(expansion.rins[found->second]) + ")";
}

std::string SpouseName(const Expansion& expansion,
                       const std::vector<GedcomPointer>& spouses) {
  for (const GedcomPointer& pointer : spouses) {
    std::string text = PersonText(expansion, pointer.xref);
    if (!text.empty()) return text;
  }
  return "";
}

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
  if (husband.empty() || wife.empty()) return husband + wife;
  return husband + " and " + wife;
}

std::string SharedTextOf(std::unordered_map<std::string, SharedText>& table,
                         std::string_view xref, bool& found) {
  auto at = table.find(std::string(xref));
  found = at != table.end();
  if (!found) return "";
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
    default:
      text = ParentsText(expansion, static_cast<ReferenceKind>(kind), xref,
                         found);
      what = "FAMC points to ";
      break;
  }
  if (found) return text;
  std::string record = kind == kNoteReference     ? "NOTE"
                       : kind == kSourceReference ? "SOUR"
                       : kind == kMediaReference  ? "OBJE"
                       : kind == kPersonReference ? "individual"
                                                  : "family";
  AddReport(*conversion.report, ReportKind::kFault, line,
            what + At(xref) + ", which is no " + record + " record" +
                (kind == kNoteReference ? "; left out" : ""));
  drop = kind == kNoteReference;
  return At(xref);
}

std::string Expand(Expansion& expansion, std::string_view notes) {
  std::string out, line;
  bool drop = false;
  size_t at = 0;
  while (at <= notes.size()) {
    if (at == notes.size() || notes[at] == '\n') {
      if (!drop && !line.empty()) {
        if (!out.empty()) out += '\n';
        out += line;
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
  return static_cast<int32_t>((bytes + kNoteTextSize - 1) / kNoteTextSize);
}

// The notes in code page 437 while the notes file has room for them; the
// person whose notes fill it keeps what fits.
std::string PlaceNotes(Expansion& expansion, ImportedPerson& person,
                       int32_t& records) {
  ImportReport& report = *expansion.conversion.report;
  std::string text = Expand(expansion, person.notes);
  std::string().swap(person.notes);
  if (text.empty()) return "";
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
  if (bytes.size() > fits ||
      (bytes.size() == fits && bytes.back() != '\n')) {
    AddReport(report, ReportKind::kRecordsDropped, person.line,
              "notes of " + At(person.xref) + " cut after " +
                  std::to_string(fits - 1) + " of " +
                  std::to_string(bytes.size()) +
                  " characters: the notes file holds 32767 records");
    bytes.resize(fits - 1);
    bytes += '\n';
  }
  records += NoteRecordsFor(bytes.size());
  if (bytes.size() % kNoteTextSize == 0 && bytes.back() != '\n') {
    ++records;  // the record that ends the last line
  }
  return bytes;
}

// The pool's entry of a text; 0 for the empty text, and when NAME2.DAT
// would hold more than it can address.
uint16_t Intern(NamePool& pool, const std::string& text, int32_t line,
                ImportReport& report) {
  if (text.empty()) return 0;
  std::string key = FoldNameKey(text);
  auto found = pool.entries.find(key);
  if (found != pool.entries.end()) return found->second;
  if (pool.texts.size() >= static_cast<size_t>(kMaxRecordIndex)) {
    AddReport(report, ReportKind::kRecordsDropped, line,
              "no room for another name or place in NAME2.DAT (32767 "
              "texts); left empty");
    return 0;
  }
  pool.texts.push_back(text);
  uint16_t entry = static_cast<uint16_t>(pool.texts.size());
  pool.entries.emplace(std::move(key), entry);
  return entry;
}

void PackEvent(const EventPlan& event, NamePool& pool, int32_t line,
               ImportReport& report, PafDate& date,
               std::array<NameRef*, 4> places) {
  date = event.rawDate.value_or(PafDate{});
  for (size_t i = 0; i < places.size(); ++i) {
    *places[i] = Intern(pool, event.places[i], line, report);
  }
}

void PackPerson(const IndividualPlan& plan, NamePool& pool,
                ImportReport& report, IndividualRecord& r) {
  int32_t line = plan.line;
  r.surname = Intern(pool, plan.surname, line, report);
  r.given1 = Intern(pool, plan.given1, line, report);
  r.given2 = Intern(pool, plan.given2, line, report);
  r.given3 = Intern(pool, plan.given3, line, report);
  r.title = Intern(pool, plan.title, line, report);
  r.sex = plan.sex;
  PackEvent(plan.birth, pool, line, report, r.birthDate,
            {&r.birthPlace1, &r.birthPlace2, &r.birthPlace3, &r.birthPlace4});
  PackEvent(plan.christening, pool, line, report, r.christeningDate,
            {&r.christeningPlace1, &r.christeningPlace2, &r.christeningPlace3,
             &r.christeningPlace4});
  PackEvent(plan.death, pool, line, report, r.deathDate,
            {&r.deathPlace1, &r.deathPlace2, &r.deathPlace3, &r.deathPlace4});
  PackEvent(plan.burial, pool, line, report, r.burialDate,
            {&r.burialPlace1, &r.burialPlace2, &r.burialPlace3,
             &r.burialPlace4});
  std::copy_n(plan.id.begin(), std::min<size_t>(plan.id.size(), kIdSize),
              r.id.begin());
}

// The pool's entries as NameRefs of the laid-out tree.
std::vector<NameRef> LayOutNames(const NamePool& pool, BuiltDatabase& built) {
  NameTexts texts;
  for (const std::string& text : pool.texts) AddNameText(texts, text);
  NameRefs refs;
  built.names = LayOutNameTree(texts, refs);
  std::vector<NameRef> byEntry(pool.texts.size() + 1, 0);
  for (size_t n = 1; n <= pool.texts.size(); ++n) {
    byEntry[n] = refs.at(FoldNameKey(pool.texts[n - 1]));
  }
  return byEntry;
}

void RefsOfIndividual(const std::vector<NameRef>& byEntry,
                      IndividualRecord& r) {
  for (NameRef* field :
       {&r.surname, &r.given1, &r.given2, &r.given3, &r.title,
        &r.birthPlace1, &r.birthPlace2, &r.birthPlace3, &r.birthPlace4,
        &r.christeningPlace1, &r.christeningPlace2, &r.christeningPlace3,
        &r.christeningPlace4, &r.deathPlace1, &r.deathPlace2, &r.deathPlace3,
        &r.deathPlace4, &r.burialPlace1, &r.burialPlace2, &r.burialPlace3,
        &r.burialPlace4}) {
    *field = byEntry[*field];
  }
}

void RefsOfMarriage(const std::vector<NameRef>& byEntry, MarriageRecord& r) {
  for (NameRef* field : {&r.marriagePlace1, &r.marriagePlace2,
                         &r.marriagePlace3, &r.marriagePlace4}) {
    *field = byEntry[*field];
  }
}

// Each family's children as its sibling chain.
void LinkChildren(const ImportedFamily& family, MarriageRef ref,
                  BuiltDatabase& built) {
  const std::vector<int32_t>& children = family.childRins;
  for (size_t i = 0; i < children.size(); ++i) {
    IndividualRecord& child = built.individuals[children[i]];
    child.parentsMarriage = ref;
    if (i + 1 < children.size()) {
      child.nextSibling = static_cast<StoredRin>(children[i + 1]);
    }
  }
  if (!children.empty()) {
    built.marriages[ref].firstChild = static_cast<StoredRin>(children[0]);
  }
}

void ApplyChains(const FamilyChains& chains, const std::vector<int32_t>& rins,
                 const std::vector<int32_t>& refs, BuiltDatabase& built) {
  for (size_t p = 0; p < rins.size(); ++p) {
    built.individuals[rins[p]].firstMarriage = chains.firstMarriage[p];
  }
  for (size_t f = 0; f < refs.size(); ++f) {
    built.marriages[refs[f]].husbandNextMarriage = chains.husbandNext[f];
    built.marriages[refs[f]].wifeNextMarriage = chains.wifeNext[f];
  }
}

// Lays the notes out as a chain of records and ends the last line: a chain
// whose text fills its last record gets one more record, whose leading
// filler writes nothing and whose last byte ends the line.
uint16_t AppendNoteChain(std::string_view bytes, BuiltDatabase& built) {
  if (bytes.empty()) return 0;
  uint16_t first = static_cast<uint16_t>(built.notes.size());
  size_t records = NoteRecordsFor(bytes.size());
  bool closing = bytes.size() % kNoteTextSize == 0 && bytes.back() != '\n';
  for (size_t r = 0; r < records + (closing ? 1 : 0); ++r) {
    auto& record = built.notes.emplace_back();
    record.fill(0);
    bool last = r + 1 == records + (closing ? 1 : 0);
    if (!last) {
      uint16_t next = static_cast<uint16_t>(built.notes.size());
      record[0] = static_cast<uint8_t>(next & 0xFF);
      record[1] = static_cast<uint8_t>(next >> 8);
    }
    if (r == records) {
      record[kNoteRecordSize - 1] = 1;
      break;
    }
    std::string_view part = bytes.substr(r * kNoteTextSize, kNoteTextSize);
    for (size_t i = 0; i < part.size(); ++i) {
      record[2 + i] = part[i] == '\n' ? 1 : static_cast<uint8_t>(part[i]);
    }
  }
  return first;
}

void ReportUnreferenced(
    const std::unordered_map<std::string, SharedText>& table,
    ImportReport& report) {
  std::vector<const SharedText*> unused;
  for (const auto& [xref, shared] : table) {
    if (!shared.referenced) unused.push_back(&shared);
  }
  std::sort(unused.begin(), unused.end(),
            [](const SharedText* a, const SharedText* b) {
              return a->line < b->line;
            });
  for (const SharedText* shared : unused) {
    AddNotImported(report,
                   shared->kind + " record (nothing imported points to it)",
                   shared->line);
  }
}

}  // namespace

void ConvertRecord(GedcomConversion& conversion, const GedcomNode& record) {
  ImportReport& report = *conversion.report;
  const std::string& tag = record.tag;
  if (tag == "HEAD") {
    ReadHeader(conversion, record);
    return;  // the header tells how the file was written, nothing more
  }
  if (tag == "INDI") {
    if (RoomFor(record, conversion.persons.size(), conversion.personIndex,
                "individual", report)) {
      IndexXref(conversion.personIndex, record,
                static_cast<int32_t>(conversion.persons.size()), report);
      IndividualPlan plan;
      conversion.persons.push_back(ConvertIndividual(record, report, plan));
      PackPerson(plan, conversion.names, report,
                 conversion.persons.back().record);
      WithinBudget(conversion, conversion.persons.back().notes, record);
      conversion.persons.back().notes.shrink_to_fit();
    } else {
      return;
    }
  } else if (tag == "FAM") {
    if (RoomFor(record, conversion.families.size(), conversion.familyIndex,
                "family", report)) {
      IndexXref(conversion.familyIndex, record,
                static_cast<int32_t>(conversion.families.size()), report);
      MarriagePlan plan;
      conversion.families.push_back(ConvertFamily(record, report, plan));
      MarriageRecord& marriage = conversion.families.back().record;
      PackEvent(plan.marriage, conversion.names, plan.line, report,
                marriage.marriageDate,
                {&marriage.marriagePlace1, &marriage.marriagePlace2,
                 &marriage.marriagePlace3, &marriage.marriagePlace4});
      WithinBudget(conversion, conversion.families.back().notes, record);
      conversion.families.back().notes.shrink_to_fit();
    } else {
      return;
    }
  } else if (tag == "NOTE" || tag == "SNOTE") {
    std::string text = NodeText(record);
    WithinBudget(conversion, text, record);
    KeepShared(conversion.notes, record, std::move(text), report);
  } else if (tag == "SOUR") {
    KeepShared(conversion.sources, record, SourceTitle(record), report);
  } else if (tag == "OBJE") {
    KeepShared(conversion.media, record, MediaText(record), report);
  }
  if (!record.used) {
    AddNotImported(report, tag + " record", record.line);
    return;
  }
  ReportUnused(record, report);
}

bool FinishConversion(GedcomConversion& conversion, BuiltDatabase& built,
                      ImportTotals& totals, std::string& error) {
  (void)error;  // the records are composed here and cannot be refused
  ImportReport& report = *conversion.report;
  std::deque<ImportedPerson>& persons = conversion.persons;
  std::deque<ImportedFamily>& families = conversion.families;
  std::vector<int32_t> refs;
  for (size_t f = 0; f < families.size(); ++f) {
    refs.push_back(static_cast<int32_t>(f) + 1);
  }
  std::vector<int32_t> rins = Number(persons, report, totals.rinsFromFile);
  FamilyChains chains;
  LinkFamilies(persons, families, conversion.personIndex,
               conversion.familyIndex, rins, refs, report, chains);
  built = BuiltDatabase{};
  std::vector<NameRef> byEntry = LayOutNames(conversion.names, built);
  NamePool().entries.swap(conversion.names.entries);
  int32_t highest = 0;
  for (int32_t rin : rins) highest = std::max(highest, rin);
  built.individuals.assign(static_cast<size_t>(highest) + 1,
                           IndividualRecord{});
  built.individualCount = highest;
  for (size_t p = 0; p < persons.size(); ++p) {
    IndividualRecord& record = built.individuals[rins[p]];
    record = persons[p].record;
    RefsOfIndividual(byEntry, record);
  }
  totals.deleted = FillGaps(rins, built, report);
  built.marriages.assign(families.size() + 1, MarriageRecord{});
  built.marriageCount = static_cast<int32_t>(families.size());
  for (size_t f = 0; f < families.size(); ++f) {
    MarriageRef ref = static_cast<MarriageRef>(refs[f]);
    built.marriages[ref] = families[f].record;
    RefsOfMarriage(byEntry, built.marriages[ref]);
    LinkChildren(families[f], ref, built);
  }
  ApplyChains(chains, rins, refs, built);
  Expansion expansion{conversion, rins};
  built.notes.resize(1);
  built.notes[0].fill(0);
  int32_t noteRecords = 0;
  for (size_t p = 0; p < persons.size(); ++p) {
    std::string bytes = PlaceNotes(expansion, persons[p], noteRecords);
    built.individuals[rins[p]].notes = AppendNoteChain(bytes, built);
  }
  for (auto* table :
       {&conversion.notes, &conversion.sources, &conversion.media}) {
    ReportUnreferenced(*table, report);
  }
  totals.version = conversion.version;
  totals.individuals = built.individualCount;
  totals.families = built.marriageCount;
  totals.names = static_cast<int32_t>(built.names.size()) - 1;
  totals.noteRecords = static_cast<int32_t>(built.notes.size()) - 1;
  return true;
}

bool ConvertGedcomFile(const GedcomFile& file, BuiltDatabase& built,
                       ImportReport& report, ImportTotals& totals,
                       std::string& error) {
  GedcomConversion conversion;
  conversion.report = &report;
  for (const GedcomNode& record : file.records) {
    ConvertRecord(conversion, record);
  }
  return FinishConversion(conversion, built, totals, error);
}
