// SPDX-License-Identifier: MIT
#include "export/export_records.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/database_view.h"
#include "export/export_header.h"
#include "export/export_notes.h"
#include "export/note_structures.h"
#include "gedcom/gedcom_name.h"
#include "platform/cp437.h"

namespace {

// Writes the individuals, families and sources of a PAF database as GEDCOM records.
// PutDatabaseRecords first reads the sex of every individual, which is where a deleted record
// shows, then writes the individuals, the families and last the sources, whose titles are gathered
// from the notes of the individuals. The state of the run travels in one Walk, and losses are
// added to its report. Links past the end of a file are dropped, and chains that loop are cut.
// Once out.failed is set, the loops over the records stop.
constexpr uint8_t kDeletedSex = 'D';

// RIN and MRIN count from 1, so the vectors have one entry more than there are individuals and
// entry 0 stands for nobody. `individual` and `marriage` are buffers that the next record
// overwrites; code that follows a chain reads into a local record, so that the one being written
// stays intact.
struct Walk {
  DatabaseView& view;
  GedcomOut& out;
  ExportReport& report;
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  std::vector<uint8_t> sexes;               // by RIN, read first
  // 0 until a family has listed the child.
  std::vector<int32_t> childFamily;         // by RIN: the first chain it is in
  IndividualRecord individual;
  MarriageRecord marriage;
  bool eventsFromNotes = false;
  // The sources the notes' citations name, by title, numbered as met.
  std::unordered_map<std::string, int32_t> sourceIds;
  std::vector<std::string> sourceTitles;
};

std::string Rin(int32_t rin) { return "RIN " + std::to_string(rin); }
std::string Mrin(int32_t ref) { return "MRIN " + std::to_string(ref); }
std::string IndividualXref(int32_t rin) { return "I" + std::to_string(rin); }
std::string FamilyXref(int32_t ref) { return "F" + std::to_string(ref); }
std::string SourceXref(int32_t id) { return "S" + std::to_string(id); }
std::string Pointer(const std::string& xref) { return "@" + xref + "@"; }

// The range test has to come first, as it guards the index into `sexes`. A link of 0 gives false.
bool IsIndividual(const Walk& walk, int32_t rin) {
  return rin >= 1 && rin <= walk.individualCount &&
         walk.sexes[rin] != kDeletedSex;
}

void AddReplaced(Walk& walk, const std::string& what, int32_t replaced,
                 std::string_view where) {
  if (replaced == 0) return;
  walk.report.replaced += replaced;
  AddLoss(walk.report, what,
          std::to_string(replaced) + (replaced == 1 ? " byte" : " bytes") +
              " of " + std::string(where) + " written as ?");
}

std::string Hex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// The import keeps 16 bytes of a name or place text, as PAF wrote them.
constexpr size_t kImportedTextWidth = 16;

// Reports a text longer than the import keeps. (Texts that differ only in
// case come back apart: the import keeps each spelling of a file that
// linden-export wrote.)
void CheckSpelling(Walk& walk, const std::string& text, const std::string& what) {
  // The length is that of the stored CP437 bytes; the UTF-8 form in the message can be longer.
  if (text.size() > kImportedTextWidth) {
    AddLoss(walk.report, what, "\"" + Cp437ToUtf8(text) + "\" has " +
                                   std::to_string(text.size()) +
                                   " bytes; the import keeps 16");
  }
}

// Converts the text to the output's character set, reports the bytes that had to be replaced, and
// only then escapes at signs as the version asks.
std::string Exported(Walk& walk, std::string_view text, const std::string& what,
                     std::string_view where) {
  int32_t replaced = 0;
  std::string out = ExportText(text, walk.out.charset, replaced);
  AddReplaced(walk, what, replaced, where);
  return EscapeAtSigns(out, walk.out.version);
}

// --- Names, places, dates --------------------------------------------------

void PutName(Walk& walk, const IndividualRecord& person, const std::string& what) {
  std::string given;
  for (NameRef ref : {person.given1, person.given2, person.given3}) {
    std::string text = ReadNameText(walk.view, ref);
    // The limit holds for each stored name and not for the joined text: three names of 10 bytes
    // pass, though together they make 32 with their spaces.
    CheckSpelling(walk, text, what);
    if (text.empty()) continue;
    if (!given.empty()) given += ' ';
    given += text;
  }
  const std::string surname = ReadNameText(walk.view, person.surname);
  if (surname.size() > kImportedTextWidth) CheckSpelling(walk, surname, what);
  const std::string title = ReadNameText(walk.view, person.title);
  CheckSpelling(walk, title, what);
  if (given.empty() && surname.empty() && title.empty()) return;
  // The joined text cannot tell which place was empty: "Ann" as the second name with no first one
  // reads just like "Ann" as the first.
  if (ReadNameText(walk.view, person.given1).empty() && !given.empty()) {
    AddLoss(walk.report, what, "given names without a first one");
  }
  // Slashes mark off the surname in the NAME payload, so one inside a name blurs the borders. The
  // name is still written, with the loss reported.
  if (surname.find('/') != std::string::npos || given.find('/') != std::string::npos) {
    AddLoss(walk.report, what, "a slash in a name");
  }
  const std::string givenText = Exported(walk, given, what, "the given names");
  const std::string surnameText = Exported(walk, surname, what, "the surname");
  const std::string titleText = Exported(walk, title, what, "the title");
  std::string value = givenText;
  if (!value.empty()) value += ' ';
  // The slashes stay when the surname is empty: "Ann" with the title "Dr" gives "Ann // Dr".
  value += "/" + surnameText + "/";
  if (!titleText.empty()) value += " " + titleText;
  PutGedcomLine(walk.out, 1, "NAME", value);
  if (!givenText.empty()) PutGedcomLine(walk.out, 2, "GIVN", givenText);
  if (!surnameText.empty()) PutGedcomLine(walk.out, 2, "SURN", surnameText);
  if (!titleText.empty()) PutGedcomLine(walk.out, 2, "NSFX", titleText);
}

// The four parts joined by ", "; a missing part is empty between its
// commas, missing parts at the end are left out. Where a part holds a
// comma that would part it on the way back, or a part is there but empty,
// `own` gets the parts for Linden's tag _PAFPLAC.
std::string PlaceValue(Walk& walk, const std::array<NameRef, 4>& refs,
                       const std::string& what, std::string& own) {
  std::array<std::string, 4> parts;
  size_t used = 0;
  for (size_t i = 0; i < refs.size(); ++i) {
    if (refs[i] == 0) continue;
    parts[i] = ReadNameText(walk.view, refs[i]);
    CheckSpelling(walk, parts[i], what);
    // `used` ends after the last part that has a link, so gaps before it keep their commas: links
    // for the first and third part only give "Ogden, , Utah".
    used = i + 1;
  }
  std::array<std::string, 4> written;
  std::string value;
  for (size_t i = 0; i < used; ++i) {
    if (i > 0) value += ", ";
    written[i] = Exported(walk, parts[i], what, "a place");
    value += written[i];
  }
  // A part that holds a comma comes back as it was only where the import
  // folds the extra parts into the first again.
  bool ownParts = false;
  // In the value, a link to an empty text looks the same as no link, so only the own tag can keep
  // them apart.
  for (size_t i = 0; i < parts.size(); ++i) {
    ownParts = ownParts || (refs[i] != 0 && parts[i].empty());
  }
  if (!ownParts && value.find(',') != std::string::npos) {
    std::vector<std::string> back = FoldPlace(SplitPlace(value), parts.size());
    // std::equal takes its length from `back`, which therefore needs exactly four entries: with
    // fewer, some parts would go uncompared, with more it would read past `written`.
    back.resize(parts.size());
    ownParts = !std::equal(back.begin(), back.end(), written.begin());
  }
  if (!ownParts) return value;
  // All four parts are written, parted by spaces: - for no link, = for a link to an empty text,
  // else the stored bytes in hex, taken before any were replaced. "A,B", no link, "C" and an empty
  // text give "412C42 - 43 =".
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!own.empty()) own += ' ';
    if (refs[i] == 0) {
      own += '-';
    } else if (parts[i].empty()) {
      own += '=';
    } else {
      own += Hex(reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
    }
  }
  return value;
}

// DATE is written even with an empty value, as when 7.0 has only a phrase, because PHRASE and the
// packed bytes hang one level below it.
void PutDate(Walk& walk, int level, const ExportedDate& date) {
  PutGedcomLine(walk.out, level, "DATE", date.value);
  if (!date.phrase.empty()) PutGedcomLine(walk.out, level + 1, "PHRASE", date.phrase);
  if (!date.packed.empty()) {
    PutGedcomLine(walk.out, level + 1, kPackedDateTag, date.packed);
  }
}

void PutEvent(Walk& walk, std::string_view tag, const PafDate& packed,
              const std::array<NameRef, 4>& places, const std::string& what) {
  const ExportedDate date = ExportDate(packed, walk.out.version);
  std::string own;
  const std::string place = PlaceValue(walk, places, what, own);
  // `own` counts too: a place whose only link leads to an empty text has an empty value, but "= -
  // - -" in `own`, and leaving out the event would lose that.
  if (!date.present && place.empty() && own.empty()) return;
  PutGedcomLine(walk.out, 1, tag);
  if (date.present) PutDate(walk, 2, date);
  // An empty PLAC is written where `own` needs a parent line.
  if (!place.empty() || !own.empty()) PutGedcomLine(walk.out, 2, "PLAC", place);
  if (!own.empty()) PutGedcomLine(walk.out, 3, kPlaceTag, own);
}

// --- Individuals -----------------------------------------------------------

void PutSex(Walk& walk, uint8_t sex) {
  // A byte that cannot stand as the SEX value goes out as U with the byte itself in hex below it.
  // X is such a byte in 5.5.1 and gives 58.
  if (sex == 'M' || sex == 'F' || sex == 'U' ||
      (sex == 'X' && walk.out.version == GedcomVersion::k70)) {
    PutGedcomLine(walk.out, 1, "SEX", std::string(1, static_cast<char>(sex)));
    return;
  }
  PutGedcomLine(walk.out, 1, "SEX", "U");
  PutGedcomLine(walk.out, 2, kSexTag, Hex(&sex, 1));
}

void PutId(Walk& walk, const IndividualRecord& person) {
  // Only the zero bytes at the end are padding; one between other bytes belongs to the ID and
  // counts in the length.
  size_t length = person.id.size();
  while (length > 0 && person.id[length - 1] == 0) --length;
  if (length == 0) {
    // Without it the import would take the record's identifier.
    PutGedcomLine(walk.out, 1, kIdBytesTag);
    return;
  }
  std::string_view bytes(reinterpret_cast<const char*>(person.id.data()), length);
  int32_t replaced = 0;
  const std::string text =
      EscapeAtSigns(ExportText(bytes, walk.out.charset, replaced), walk.out.version);
  PutGedcomLine(walk.out, 1, "REFN", text);
  // REFN cannot give back a byte written as ? or a zero inside the ID, so the stored bytes go
  // along in these cases.
  if (replaced != 0 || bytes.find('\0') != std::string_view::npos) {
    PutGedcomLine(walk.out, 1, kIdBytesTag, Hex(person.id.data(), length));
  }
}

// The individual's marriages in the order the worksheet lists them: a
// man's through the husband's links, anyone else's through the wife's.
std::vector<int32_t> MarriageChain(Walk& walk, const IndividualRecord& person,
                                   const std::string& what) {
  std::vector<int32_t> chain;
  std::unordered_set<int32_t> visited;
  const bool husband = person.sex == 'M';
  for (int32_t ref = person.firstMarriage; ref != 0;) {
    // Checked before the read, since no record stands behind such a link. The marriages found so
    // far are kept.
    if (ref > walk.marriageCount) {
      AddLoss(walk.report, what, "marriage link past the end (" + Mrin(ref) + ") cut");
      break;
    }
    // insert fails on a link seen before, which ends a loop: 3, 5, 3 gives the chain 3, 5. Without
    // it the walk would not end.
    if (!visited.insert(ref).second) {
      AddLoss(walk.report, what, "marriage chain cut where it comes back to " + Mrin(ref));
      break;
    }
    chain.push_back(ref);
    MarriageRecord marriage;
    ReadMarriage(walk.view, static_cast<MarriageRef>(ref), marriage);
    ref = husband ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
  return chain;
}

// The notes' text with its last line end taken off; `openEnd` tells that
// it had none.
std::string NotesText(Walk& walk, uint16_t notes, const std::string& what,
                      bool& openEnd) {
  bool cut = false;
  std::string text = ReadNotesText(walk.view, notes, cut);
  if (cut) AddLoss(walk.report, what, "notes chain cut where it comes back");
  // "Born\n" and "Born" both come back as "Born"; only openEnd, false for the first and true for
  // the second, tells them apart. Empty notes are not open.
  openEnd = !text.empty() && text.back() != '\n';
  if (!text.empty() && !openEnd) text.pop_back();
  return text;
}

int32_t PutNotes(Walk& walk, int level, const std::string& text, bool openEnd,
                 const std::string& what) {
  if (text.empty()) return 0;
  // PutGedcomText returns the number of bytes it replaced, which goes straight to the report.
  AddReplaced(walk, what, PutGedcomText(walk.out, level, "NOTE", text), "the notes");
  if (openEnd) PutGedcomLine(walk.out, level, kOpenNotesTag);
  // The result is what the caller adds to the report's count of notes, 0 or 1.
  return 1;
}

// A title met before keeps its number and a new one gets the next: the first is S1, the second S2.
// The number is the title's index in sourceTitles plus 1, and PutSources counts on that.
std::string SourcePointer(Walk& walk, const std::string& title) {
  const auto [at, added] = walk.sourceIds.try_emplace(
      title, static_cast<int32_t>(walk.sourceTitles.size()) + 1);
  if (added) walk.sourceTitles.push_back(title);
  return Pointer(SourceXref(at->second));
}

// The events, attributes and citations taken from the notes.
void PutNoteStructures(Walk& walk, const std::vector<NoteStructure>& structures,
                       const std::string& what) {
  for (const NoteStructure& fact : structures) {
    // A citation at level 1 belongs to the individual as a whole. Its value is a title, written as
    // a pointer to a record that follows after the families.
    if (fact.tag == "SOUR") {
      PutGedcomLine(walk.out, 1, "SOUR", SourcePointer(walk, fact.value));
      continue;
    }
    PutGedcomLine(walk.out, 1, fact.tag, Exported(walk, fact.value, what, "the notes"));
    if (!fact.type.empty()) {
      PutGedcomLine(walk.out, 2, "TYPE", Exported(walk, fact.type, what, "the notes"));
    }
    if (!fact.date.empty()) PutGedcomLine(walk.out, 2, "DATE", fact.date);
    if (!fact.place.empty()) {
      PutGedcomLine(walk.out, 2, "PLAC", Exported(walk, fact.place, what, "the notes"));
    }
    for (const std::string& title : fact.sources) {
      PutGedcomLine(walk.out, 2, "SOUR", SourcePointer(walk, title));
    }
  }
}

// Has to run when no more titles can be added, or a pointer would be left without its record.
// Entry i becomes S(i + 1), as SourcePointer numbered it.
void PutSources(Walk& walk) {
  for (size_t i = 0; i < walk.sourceTitles.size() && !walk.out.failed; ++i) {
    const std::string what = "source " + std::to_string(i + 1);
    PutGedcomLine(walk.out, 0, "SOUR", {}, SourceXref(static_cast<int32_t>(i) + 1));
    PutGedcomLine(walk.out, 1, "TITL", Exported(walk, walk.sourceTitles[i], what, "the notes"));
  }
}

// The notes are read before the family links but written last: the structures taken out of them
// become lines of the individual, and only the rest is left for NOTE.
void PutIndividual(Walk& walk, int32_t rin) {
  IndividualRecord& person = walk.individual;
  ReadIndividual(walk.view, rin, person);
  const std::string what = Rin(rin);
  PutGedcomLine(walk.out, 0, "INDI", {}, IndividualXref(rin));
  PutName(walk, person, what);
  PutSex(walk, person.sex);
  // The order has to match kEventFields and IndividualEvent, which share the index; otherwise a
  // date would go out under the tag of another event.
  constexpr std::array<std::string_view, kIndividualEventCount> kEventTags = {
      "BIRT", "CHR", "DEAT", "BURI"};
  for (int event = 0; event < kIndividualEventCount; ++event) {
    PutEvent(walk, kEventTags[event], person.*kEventFields[event].date,
             EventPlaceRefs(person, static_cast<IndividualEvent>(event)), what);
  }
  bool openEnd = false;
  std::string notes = NotesText(walk, person.notes, what, openEnd);
  if (walk.eventsFromNotes && !notes.empty()) {
    NoteStructures taken = TakeNoteStructures(notes, walk.out.version);
    PutNoteStructures(walk, taken.structures, what);
    if (taken.rest.size() != notes.size()) {
      // When nothing is left of the notes there is no NOTE whose open end could be marked. When
      // nothing was taken, text and mark stay as they were.
      openEnd = openEnd && !taken.rest.empty();
      notes = std::move(taken.rest);
    }
  }
  if (person.parentsMarriage != 0) {
    // Each marriage up to marriageCount gets a FAM record, so this test is enough to keep the
    // pointer from leading nowhere.
    if (person.parentsMarriage <= walk.marriageCount) {
      PutGedcomLine(walk.out, 1, "FAMC", Pointer(FamilyXref(person.parentsMarriage)));
    } else {
      AddLoss(walk.report, what, "parents' marriage past the end (" +
                                     Mrin(person.parentsMarriage) + ") left out");
    }
  }
  for (int32_t ref : MarriageChain(walk, person, what)) {
    PutGedcomLine(walk.out, 1, "FAMS", Pointer(FamilyXref(ref)));
  }
  PutId(walk, person);
  // GEDCOM 7.0 has no RIN tag, so the number goes under Linden's own.
  PutGedcomLine(walk.out, 1,
                walk.out.version == GedcomVersion::k70 ? kRinTag : "RIN",
                std::to_string(rin));
  walk.report.notes += PutNotes(walk, 1, notes, openEnd, what);
  ++walk.report.individuals;
}

// --- Families --------------------------------------------------------------

// The children of a marriage in the worksheet's order: its sibling chain
// from the end.
std::vector<int32_t> Children(Walk& walk, int32_t ref, int32_t firstChild) {
  std::vector<int32_t> chain;
  std::unordered_set<int32_t> visited;
  const std::string what = Mrin(ref);
  for (int32_t rin = firstChild; rin != 0;) {
    if (rin > walk.individualCount) {
      AddLoss(walk.report, what, "child link past the end (" + Rin(rin) + ") cut");
      break;
    }
    if (!visited.insert(rin).second) {
      AddLoss(walk.report, what, "child chain cut where it comes back to " + Rin(rin));
      break;
    }
    // A deleted child is not listed, but its sibling link is still followed, so the children
    // behind it stay in the family.
    if (walk.sexes[rin] == kDeletedSex) {
      AddLoss(walk.report, what, "deleted child " + Rin(rin) + " left out");
    } else if (walk.childFamily[rin] != 0 && walk.childFamily[rin] != ref) {
      // The child is listed in this family as well. childFamily keeps the first family, so a third
      // one is also reported against the first.
      AddLoss(walk.report, Rin(rin), "a child in two families (" +
                                         Mrin(walk.childFamily[rin]) + " and " +
                                         Mrin(ref) + ")");
      chain.push_back(rin);
    } else {
      walk.childFamily[rin] = ref;
      chain.push_back(rin);
    }
    IndividualRecord child;
    ReadIndividual(walk.view, rin, child);
    rin = child.nextSibling;
  }
  // Links that run 9, 7, 4 give the children as 4, 7, 9. A chain that was cut is turned round in
  // the same way.
  std::reverse(chain.begin(), chain.end());
  return chain;
}

// 0 means that no spouse is recorded and is no loss. A link to a deleted individual or past the
// end is one, since no INDI record with that xref is written.
void PutSpouse(Walk& walk, std::string_view tag, int32_t rin, const std::string& what) {
  if (rin == 0) return;
  if (IsIndividual(walk, rin)) {
    PutGedcomLine(walk.out, 1, tag, Pointer(IndividualXref(rin)));
  } else {
    AddLoss(walk.report, what, std::string(tag == "HUSB" ? "husband " : "wife ") +
                                   Rin(rin) + " is no individual, left out");
  }
}

// The record is written even when no spouse or child is left in it, because the FAMC and FAMS
// lines check only the range of their links and may point here.
void PutFamily(Walk& walk, int32_t ref) {
  MarriageRecord& marriage = walk.marriage;
  ReadMarriage(walk.view, static_cast<MarriageRef>(ref), marriage);
  const std::string what = Mrin(ref);
  PutGedcomLine(walk.out, 0, "FAM", {}, FamilyXref(ref));
  PutSpouse(walk, "HUSB", marriage.husband, what);
  PutSpouse(walk, "WIFE", marriage.wife, what);
  PutEvent(walk, "MARR", marriage.marriageDate, MarriagePlaceRefs(marriage),
           what);
  for (int32_t child : Children(walk, ref, marriage.firstChild)) {
    PutGedcomLine(walk.out, 1, "CHIL", Pointer(IndividualXref(child)));
  }
  ++walk.report.families;
}

// Needs rising RINs and a count that starts at 0: the first call sets firstGap and each call moves
// lastGap. Deleted individuals 4 and 9 give 4, 9 and a count of 2.
void NoteGap(ExportReport& report, int32_t rin) {
  if (report.deleted == 0) report.firstGap = rin;
  report.lastGap = rin;
  ++report.deleted;
}

}  // namespace

bool PutDatabaseRecords(DatabaseView& view, GedcomOut& out,
                        ExportReport& report, const ExportStep& step,
                        bool eventsFromNotes) {
  // The values follow the order of Walk's fields, so a field added in the middle needs its value
  // at the same place here.
  Walk walk{view, out, report, 0, 0, {}, {}, {}, {}, eventsFromNotes, {}, {}};
  walk.individualCount = ReadRecordCount(view, kIndividualFile);
  walk.marriageCount = ReadRecordCount(view, kMarriageFile);
  walk.sexes.assign(static_cast<size_t>(walk.individualCount) + 1, 0);
  walk.childFamily.assign(static_cast<size_t>(walk.individualCount) + 1, 0);
  for (int32_t rin = 1; rin <= walk.individualCount; ++rin) {
    ReadIndividual(view, rin, walk.individual);
    walk.sexes[rin] = walk.individual.sex;
  }
  for (int32_t rin = 1; rin <= walk.individualCount && !out.failed; ++rin) {
    if (walk.sexes[rin] == kDeletedSex) {
      NoteGap(report, rin);
    } else {
      PutIndividual(walk, rin);
    }
    // Called for deleted individuals too, so the number passed on rises by one each time. An empty
    // `step` is allowed.
    if (step) step(rin);
  }
  for (int32_t ref = 1; ref <= walk.marriageCount && !out.failed; ++ref) {
    PutFamily(walk, ref);
  }
  PutSources(walk);
  return FlushGedcom(out);
}
