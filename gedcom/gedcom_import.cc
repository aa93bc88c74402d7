#include "gedcom/gedcom_import.h"

#include <set>
#include <vector>

#include "builder/name_tree.h"
#include "gedcom/gedcom_families.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/gedcom_individuals.h"

namespace {

struct Records {
  std::vector<const GedcomNode*> individuals;
  std::vector<const GedcomNode*> families;
  NoteRecords notes;
  XrefIndex personIndex;  // -1 for a record left out
  XrefIndex familyIndex;
};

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

void KeepRecord(const GedcomNode& record, std::vector<const GedcomNode*>& kept,
                XrefIndex& index, std::string_view kind,
                ImportReport& report) {
  if (kept.size() >= static_cast<size_t>(kMaxRecordIndex)) {
    AddReport(report, ReportKind::kRecordsDropped, record.line,
              std::string(kind) + " " + At(record.xref) +
                  " left out: the database holds 32767");
    if (!record.xref.empty()) index.emplace(record.xref, -1);
    return;
  }
  IndexXref(index, record, static_cast<int32_t>(kept.size()), report);
  kept.push_back(&record);
}

Records SortRecords(const GedcomFile& file, ImportReport& report) {
  Records records;
  for (const GedcomNode& record : file.records) {
    if (record.tag == "INDI") {
      KeepRecord(record, records.individuals, records.personIndex,
                 "individual", report);
    } else if (record.tag == "FAM") {
      KeepRecord(record, records.families, records.familyIndex, "family",
                 report);
    } else if (record.tag == "NOTE") {
      if (record.xref.empty()) {
        AddReport(report, ReportKind::kFault, record.line,
                  "NOTE record without an identifier left out");
      } else if (!records.notes.emplace(record.xref, &record).second) {
        AddReport(report, ReportKind::kFault, record.line,
                  "identifier " + At(record.xref) + " used again; left out");
      }
    }
  }
  return records;
}

// The RIN lines when every record has one and no two share one; else the
// order of the file.
std::vector<int32_t> Number(const std::vector<int32_t>& tags,
                            std::string_view kind, ImportReport& report,
                            bool& fromFile) {
  std::vector<int32_t> numbers(tags.size());
  std::set<int32_t> seen;
  bool any = false, usable = !tags.empty();
  for (int32_t tag : tags) {
    any = any || tag > 0;
    usable = usable && tag > 0 && seen.insert(tag).second;
  }
  fromFile = usable;
  for (size_t i = 0; i < tags.size(); ++i) {
    numbers[i] = usable ? tags[i] : static_cast<int32_t>(i) + 1;
  }
  if (!usable && any) {
    AddReport(report, ReportKind::kLink, 0,
              std::string(kind) + " numbered in file order: some RIN lines "
                                  "are missing, shared or out of 1-32767");
  }
  return numbers;
}

std::string JoinNotes(const ImportedPerson& person) {
  std::string text;
  for (const auto* list : {&person.notes, &person.keptTexts}) {
    for (const std::string& note : *list) {
      if (!text.empty()) text += '\n';
      text += note;
    }
  }
  return text;
}

int32_t NoteRecordsFor(const std::string& bytes) {
  return static_cast<int32_t>((bytes.size() + kNoteTextSize - 1) /
                              kNoteTextSize);
}

// The notes in code page 437 while the notes file has room for them.
void PlaceNotes(ImportedPerson& person, int32_t& records,
                ImportReport& report) {
  std::string text = JoinNotes(person);
  if (text.empty()) return;
  std::string bytes = PcNotes({&report, person.line, "notes"}, text);
  int32_t needed = NoteRecordsFor(bytes);
  if (records + needed > kMaxRecordIndex) {
    AddReport(report, ReportKind::kRecordsDropped, person.line,
              "notes of " + At(person.xref) +
                  " left out: the notes file holds 32767 records");
    return;
  }
  records += needed;
  person.plan.notes = bytes;
}

// Leaves empty every text that would make the name tree hold more than it
// can address.
void FitNameTree(DatabasePlan& plan, ImportReport& report) {
  std::set<std::string> keys;
  auto fit = [&](std::string& text, int32_t line) {
    if (text.empty()) return;
    std::string key = FoldNameKey(text);
    if (keys.count(key) != 0) return;
    if (keys.size() < static_cast<size_t>(kMaxRecordIndex)) {
      keys.insert(key);
      return;
    }
    AddReport(report, ReportKind::kRecordsDropped, line,
              "no room for another name or place in NAME2.DAT (32767 "
              "texts); left empty");
    text.clear();
  };
  auto fitEvent = [&](EventPlan& event, int32_t line) {
    for (std::string& place : event.places) fit(place, line);
  };
  for (IndividualPlan& person : plan.individuals) {
    for (std::string* text : {&person.surname, &person.given1, &person.given2,
                              &person.given3, &person.title}) {
      fit(*text, person.line);
    }
    for (EventPlan* event : {&person.birth, &person.christening,
                             &person.death, &person.burial}) {
      fitEvent(*event, person.line);
    }
  }
  for (MarriagePlan& marriage : plan.marriages) {
    fitEvent(marriage.marriage, marriage.line);
  }
}

// Numbers between those in use are deleted records.
void FillGaps(const std::vector<int32_t>& rins, DatabasePlan& plan) {
  std::set<int32_t> used(rins.begin(), rins.end());
  int32_t highest = used.empty() ? 0 : *used.rbegin();
  for (int32_t rin = 1; rin < highest; ++rin) {
    if (used.count(rin) != 0) continue;
    IndividualPlan deleted;
    deleted.rin = rin;
    deleted.sex = 'D';
    plan.individuals.push_back(deleted);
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

// The description of the database, notes placed while they fit.
DatabasePlan Describe(std::vector<ImportedPerson>& persons,
                      std::vector<ImportedFamily>& families,
                      const std::vector<int32_t>& rins,
                      ImportReport& report) {
  DatabasePlan plan;
  int32_t noteRecords = 0;
  for (size_t p = 0; p < persons.size(); ++p) {
    persons[p].plan.rin = rins[p];
    PlaceNotes(persons[p], noteRecords, report);
    plan.individuals.push_back(std::move(persons[p].plan));
  }
  FillGaps(rins, plan);
  for (ImportedFamily& family : families) {
    plan.marriages.push_back(std::move(family.plan));
  }
  FitNameTree(plan, report);
  return plan;
}

}  // namespace

bool ConvertGedcomFile(const GedcomFile& file, BuiltDatabase& built,
                       ImportReport& report, ImportTotals& totals,
                       std::string& error) {
  Records records = SortRecords(file, report);
  std::vector<ImportedPerson> persons;
  std::vector<int32_t> personTags;
  for (const GedcomNode* record : records.individuals) {
    persons.push_back(ConvertIndividual(*record, records.notes, report));
    personTags.push_back(persons.back().rinTag);
  }
  std::vector<ImportedFamily> families;
  std::vector<int32_t> refs;
  for (const GedcomNode* record : records.families) {
    families.push_back(ConvertFamily(*record, records.notes, report));
    refs.push_back(static_cast<int32_t>(families.size()));
  }
  std::vector<int32_t> rins =
      Number(personTags, "individuals", report, totals.rinsFromFile);
  FamilyChains chains;
  LinkFamilies(persons, families, records.personIndex, records.familyIndex,
               rins, refs, report, chains);
  DatabasePlan plan = Describe(persons, families, rins, report);
  if (!ComposeDatabase(plan, built, error)) return false;
  ApplyChains(chains, rins, refs, built);
  totals.individuals = built.individualCount;
  totals.families = built.marriageCount;
  totals.names = static_cast<int32_t>(built.names.size()) - 1;
  totals.noteRecords = static_cast<int32_t>(built.notes.size()) - 1;
  return true;
}
