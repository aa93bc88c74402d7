// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_import.h"

#include <algorithm>
#include <vector>

#include "gedcom/gedcom_facts.h"
#include "gedcom/gedcom_fields.h"
#include "gedcom/import_names.h"
#include "gedcom/import_notes.h"
#include "gedcom/import_numbering.h"
#include "gedcom/import_records.h"

// Converts a parsed GEDCOM file into database tables in two phases that share one
// GedcomConversion. ConvertGedcomFile first passes the records in file order to ConvertRecord,
// which keeps individuals, families and shared notes, sources and media, with their pointers still
// unresolved. FinishConversion then numbers the people, links the families, fills the tables and
// lays out the notes. Linking has to wait for the second phase because a pointer may name a record
// that comes later in the file.
void ConvertRecord(GedcomConversion& conversion, const GedcomNode& record) {
  ImportReport& report = *conversion.report;
  const std::string& tag = record.tag;
  report.record = ReportRecordName(record.xref, tag);
  if (tag == "HEAD") {
    ReadHeader(conversion, record);
    return;  // the header tells how the file was written, nothing more
  }
  if (tag == "INDI") {
    if (RoomFor(record, conversion.persons.size(),
                conversion.leftOut.persons, "individual", report)) {
      // The size before push_back is the index this person is about to take, so the identifier is
      // indexed first.
      const std::string_view xref =
          IndexXref(conversion.personIndex, record,
                    static_cast<int32_t>(conversion.persons.size()), report);
      IndividualPlan plan;
      conversion.persons.push_back(ConvertIndividual(record, report, plan));
      ImportedPerson& person = conversion.persons.back();
      person.xref = xref;
      KeepLinks(conversion, record, conversion.familyIndex,
                {&person.spouseFamilies, &person.parentFamilies});
      PackPerson(plan, conversion.names, report,
                 conversion.persons.back().record);
      WithinBudget(conversion, conversion.persons.back().notes, record);
      // Notes stay in memory until FinishConversion lays them out, so spare capacity is given back
      // for each person.
      conversion.persons.back().notes.shrink_to_fit();
    } else {
      return;
    }
  } else if (tag == "FAM") {
    if (RoomFor(record, conversion.families.size(),
                conversion.leftOut.families, "family", report)) {
      const std::string_view xref =
          IndexXref(conversion.familyIndex, record,
                    static_cast<int32_t>(conversion.families.size()), report);
      MarriagePlan plan;
      conversion.families.push_back(ConvertFamily(record, report, plan));
      ImportedFamily& family = conversion.families.back();
      family.xref = xref;
      KeepLinks(conversion, record, conversion.personIndex,
                {&family.husbands, &family.wives, &family.children});
      MarriageRecord& marriage = conversion.families.back().record;
      PackEvent(plan.marriage, conversion.names, plan.line, report,
                marriage.marriageDate,
                PlaceFieldsOf(marriage, kMarriagePlaceFields));
      WithinBudget(conversion, conversion.families.back().notes, record);
      conversion.families.back().notes.shrink_to_fit();
    } else {
      return;
    }
  } else if (tag == "NOTE" || tag == "SNOTE") {
    KeepShared(conversion, conversion.notes, record, NodeText(record));
  } else if (tag == "SOUR") {
    KeepShared(conversion, conversion.sources, record, SourceTitle(record));
  } else if (tag == "OBJE") {
    KeepShared(conversion, conversion.media, record, MediaText(record));
  }
  // A record that nothing used, such as SUBM, is reported once as a whole and its lines are not
  // gone through.
  if (!record.used) {
    AddNotImported(report, tag + " record", record.line);
    return;
  }
  ReportUnused(record, report);
}

namespace {

// The kept individual or family whose lines hold `line`, by its
// identifier; empty before the first.
template <typename Records>
const auto* LastFrom(const Records& records, int32_t line) {
  auto after = std::upper_bound(
      records.begin(), records.end(), line,
      [](int32_t at, const auto& record) { return at < record.line; });
  return after == records.begin() ? nullptr : &*std::prev(after);
}

std::string RecordOfLine(const std::deque<ImportedPerson>& persons,
                         const std::deque<ImportedFamily>& families,
                         int32_t line) {
  const ImportedPerson* person = LastFrom(persons, line);
  const ImportedFamily* family = LastFrom(families, line);
  // Both candidates start at or before the line, so the one starting later is the nearer.
  if (family != nullptr && (person == nullptr || family->line > person->line)) {
    return ReportRecordName(family->xref, "FAM");
  }
  return person != nullptr ? ReportRecordName(person->xref, "INDI") : "";
}

// Frees what linking needed and the notes no longer do: each person's
// family pointers and each family's children.
void ReleaseLinks(std::deque<ImportedPerson>& persons,
                  std::deque<ImportedFamily>& families) {
  for (ImportedPerson& person : persons) {
    // Swapping with a temporary frees the storage, which clear() would keep.
    std::vector<GedcomPointer>().swap(person.spouseFamilies);
    std::vector<GedcomPointer>().swap(person.parentFamilies);
  }
  for (ImportedFamily& family : families) {
    std::vector<GedcomPointer>().swap(family.children);
    std::vector<int32_t>().swap(family.childRins);
  }
}

}  // namespace

// Uses up the conversion: the name pool is emptied and the links are released on the way, so it
// can run only once.
bool FinishConversion(GedcomConversion& conversion, BuiltDatabase& built,
                      ImportTotals& totals, std::string& error) {
  (void)error;  // the records are composed here and cannot be refused
  ImportReport& report = *conversion.report;
  std::deque<ImportedPerson>& persons = conversion.persons;
  std::deque<ImportedFamily>& families = conversion.families;
  report.record.clear();
  // The lambda refers to the conversion's own deques, so it is reset before returning; the
  // caller's report outlives them.
  report.recordAt = [&persons, &families](int32_t line) {
    return RecordOfLine(persons, families, line);
  };
  std::vector<int32_t> refs;
  for (size_t f = 0; f < families.size(); ++f) {
    // Families count from 1 because a MarriageRef of 0 means none.
    refs.push_back(static_cast<int32_t>(f) + 1);
  }
  std::vector<int32_t> rins = Number(persons, report, totals.rinsFromFile);
  FamilyChains chains;
  // Must run before the records are copied into the tables, since it fills in spouses and sex in
  // the kept records.
  LinkFamilies(persons, families, conversion.personIndex,
               conversion.familyIndex, conversion.leftOut, rins, refs, report,
               chains);
  built = BuiltDatabase{};
  std::vector<NameRef> byEntry = LayOutNames(conversion.names, built);
  // From here on byEntry alone leads from a pool entry to its name, so the pool's memory can go.
  NamePool().entries.swap(conversion.names.entries);
  int32_t highest = 0;
  for (int32_t rin : rins) highest = std::max(highest, rin);
  // Sized by the highest RIN and not by the number of people, as numbers may have gaps: RINs 1, 2
  // and 5 need six slots, with slot 0 belonging to nobody.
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
  // Comes after both tables are filled, because copying a whole record over its slot would wipe
  // links already set there.
  ApplyChains(chains, rins, refs, built);
  ReleaseLinks(persons, families);
  Expansion expansion{conversion, rins};
  // The notes records come in pieces that take the place of the notes
  // texts freed as they are laid out.
  built.notes.resize(1);
  built.notes[0].fill(0);
  int32_t noteRecords = 0;
  std::span<const SpouseNotes> spouseNotes = chains.spouseNotes;
  for (size_t p = 0; p < persons.size(); ++p) {
    size_t count = 0;
    // Relies on spouseNotes being ordered by person, so each person's entries are at the front.
    // For persons 0, 0, 2, the first takes two entries, the next none and the third one.
    while (count < spouseNotes.size() &&
           spouseNotes[count].person == static_cast<int32_t>(p)) {
      ++count;
    }
    std::string bytes = PlaceNotes(expansion, persons[p],
                                   spouseNotes.first(count), noteRecords);
    spouseNotes = spouseNotes.subspan(count);
    built.individuals[rins[p]].notes =
        AppendNoteChain(bytes, built, persons[p].notesOpenEnd);
  }
  for (auto* table :
       {&conversion.notes, &conversion.sources, &conversion.media}) {
    ReportUnreferenced(*table, report);
  }
  report.recordAt = nullptr;
  totals.version = conversion.version;
  totals.individuals = built.individualCount;
  totals.families = built.marriageCount;
  // Slot 0 is left out of the count, here and for the notes records.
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

