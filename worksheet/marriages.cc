#include "worksheet/marriages.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_view.h"
#include "dates/packed_date.h"
#include "worksheet/name_format.h"

namespace {

constexpr std::string_view kBlankSpouseHead =
    "Spouse: __________________ marriage date: ____________";
constexpr std::string_view kBlankSpouseTail =
    " at ______________, ______________, ______________, ______________";
constexpr std::string_view kMarriagesWord = "marriages";
constexpr std::string_view kChildrenWord = "children";
constexpr std::string_view kGrandchildrenWord = "grandchildren";
constexpr int kChildIndent = 2;
constexpr int kChildMarriageIndent = 4;
constexpr int kGrandchildIndent = 8;
// Room for the longest entry and its place, so that the buffers grow once.
constexpr size_t kLineReserve = 192;
constexpr size_t kPlaceReserve = 96;

// How often one record is listed in one worksheet. Each child's walk
// lists the marriages in which the child is a spouse; such a listing is
// never cut, and there are at most two for a marriage, since it has two
// spouses and an individual is listed once as a child (it is the child of
// one marriage). A walk also lists marriages of others when the child's
// sex character does not match its part in a marriage on the way: a
// daughter who is the husband of a marriage goes on along the wife's
// chain. Such listings of a marriage are cut after two, so a marriage
// comes up at most four times as a child's marriage. A grandchild is
// listed under one marriage only, the first whose chain of children
// reaches it, as often as that marriage is listed. Damaged links that
// share chains between many records (every child leading to the same
// marriages, every marriage to the same children) are cut at these
// numbers, so that a worksheet stays within a few lines per record of the
// database; and no list goes on past kMostListedEntries, so that a chain
// running through the whole database gives a short worksheet.
constexpr uint8_t kMostChildListings = 1;
constexpr uint8_t kMostOtherMarriageListings = 2;

// The value of `index` in the table for the current worksheet.
uint16_t TableValue(const WorksheetTable& table, uint16_t index) {
  if (index >= table.entries.size()) return 0;
  const uint32_t entry = table.entries[index];
  return (entry >> 16) == table.stamp ? static_cast<uint16_t>(entry) : 0;
}

void SetTableValue(WorksheetTable& table, uint16_t index, uint16_t value) {
  if (index >= table.entries.size()) {
    // Grown to the highest index met so far, at least doubled.
    table.entries.resize(
        std::max<size_t>(index + size_t{1}, table.entries.size() * 2), 0);
  }
  table.entries[index] = (static_cast<uint32_t>(table.stamp) << 16) | value;
}

// Every value of the table reads as 0 from here on; the entries are cleared
// once in 65,535 worksheets, when the stamp comes round again.
void StartTable(WorksheetTable& table) {
  if (++table.stamp == 0) {
    std::fill(table.entries.begin(), table.entries.end(), 0);
    table.stamp = 1;
  }
}

// The links of one chain seen so far; a chain holds at most
// kMostListedEntries + 1 of them.
using ChainSeen = std::vector<int32_t>;

// What every step of the walk needs: the channel, the settings and the two
// working records, what the worksheet has listed so far, and the buffers
// its lines are made in (all of them in the FamilyWork of the run).
struct FamilyWalk {
  WorksheetOutput& output;
  const RunSettings& settings;
  DatabaseView& view;
  IndividualRecord& individual;
  MarriageRecord& marriage;
  WorksheetTable& childListings;
  WorksheetTable& otherMarriageListings;  // marriages of others, see above
  // The marriage each grandchild is listed under, by RIN.
  WorksheetTable& grandchildOwners;
  std::string& line;
  std::string& place;
  // Working lists, one for each level of the walk that may be under way
  // at once: a chain being collected, a child's marriages, the children of
  // a marriage and the grandchildren of a child's marriage.
  ChainSeen& chainSeen;
  ChainSeen& childMarriagesSeen;
  std::vector<ChildSlot>& children;
  std::vector<ChildSlot>& grandchildren;
};

bool Seen(const ChainSeen& seen, int32_t link) {
  return std::find(seen.begin(), seen.end(), link) != seen.end();
}

bool SplitForm(const FamilyWalk& walk) {
  return walk.settings.outputTarget == OutputPrinter &&
         walk.settings.compressed == kFalse;
}

// The entry whose head is in walk.line and whose place is in walk.place:
// one line, the head followed by `lead` and the place, or in the split
// form the head and then `splitLead` and the place on a line of its own.
void PutEntry(FamilyWalk& walk, std::string_view lead,
              std::string_view splitLead) {
  std::string& line = walk.line;
  if (SplitForm(walk)) {
    PutLine(walk.output, line);
    line.assign(splitLead);
  } else {
    line += lead;
  }
  line += walk.place;
  PutLine(walk.output, line);
}

// The full name of a spouse, read wherever the RIN points (a record past
// the end of the file reads as an empty one); RIN 0, no spouse, gives the
// name of an empty record (the given-name fill alone).
void AppendSpouseName(FamilyWalk& walk, int32_t rin) {
  if (rin == 0) {
    AppendFullName(walk.view, IndividualRecord{}, walk.line);
    return;
  }
  ReadIndividual(walk.view, rin, walk.individual);
  AppendFullName(walk.view, walk.individual, walk.line);
}

// Counts one more listing of `index` in `listings`; false, and nothing
// counted, when it has had `most` already.
bool TakeListing(WorksheetTable& listings, int32_t index, uint8_t most) {
  const uint16_t key = static_cast<uint16_t>(index);
  const uint16_t taken = TableValue(listings, key);
  if (taken >= most) return false;
  SetTableValue(listings, key, static_cast<uint16_t>(taken + 1));
  return true;
}

// Marriage `ref` takes grandchild `rin` when no marriage has it yet; true
// when `ref` is the marriage the grandchild is listed under.
bool OwnGrandchild(WorksheetTable& owners, int32_t rin, int32_t ref) {
  const uint16_t key = static_cast<uint16_t>(rin);
  const uint16_t owner = TableValue(owners, key);
  if (owner != 0) return owner == static_cast<uint16_t>(ref);
  SetTableValue(owners, key, static_cast<uint16_t>(ref));
  return true;
}

void PutCutLine(FamilyWalk& walk, int indent, std::string_view what) {
  PutLine(walk.output, CutListLine(indent, what));
  CheckPage(walk.output);
}

// The individual's own marriages in chain order; the chain ends at a link
// of 0, at a marriage it has already been through, or after
// kMostListedEntries of them (`cut` then tells so).
void CollectMarriages(FamilyWalk& walk, const IndividualRecord& person,
                      std::vector<MarriageSlot>& slots, bool& cut) {
  slots.clear();
  ChainSeen& seen = walk.chainSeen;
  seen.clear();
  const bool husband = person.sex == 'M';
  int32_t ref = person.firstMarriage;
  while (ref != 0 && !Seen(seen, ref)) {
    if (seen.size() == kMostListedEntries) {
      cut = true;
      break;
    }
    seen.push_back(ref);
    ReadMarriage(walk.view, static_cast<MarriageRef>(ref), walk.marriage);
    const MarriageRecord& marriage = walk.marriage;
    MarriageSlot slot;
    slot.date = marriage.marriageDate;
    slot.place = MarriagePlaceRefs(marriage);
    slot.firstChild = marriage.firstChild;
    slot.spouse = husband ? marriage.wife : marriage.husband;
    ref = husband ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
    slots.push_back(slot);
  }
}

// A sibling chain in chain order, each individual read once on the way and
// kept with its slot.
// The chain ends at a link of 0, at an individual it has already been
// through, at one that `admit(rin)` refuses, or after kMostListedEntries
// of them (`cut` then tells so).
template <typename Admit>
void CollectChildren(FamilyWalk& walk, int32_t firstRin, Admit admit,
                     std::vector<ChildSlot>& children, bool& cut) {
  children.clear();
  ChainSeen& seen = walk.chainSeen;
  seen.clear();
  int32_t rin = firstRin;
  while (rin != 0 && !Seen(seen, rin)) {
    if (seen.size() == kMostListedEntries) {
      cut = true;
      break;
    }
    seen.push_back(rin);
    if (!admit(rin)) break;
    ReadIndividual(walk.view, rin, walk.individual);
    const IndividualRecord& child = walk.individual;
    ChildSlot slot;
    slot.rin = rin;
    if (child.firstMarriage <= walk.settings.marriageCount) {
      slot.marriage = child.firstMarriage;
    }
    slot.sex = child.sex;
    slot.record = child;
    children.push_back(slot);
    rin = child.nextSibling;
  }
}

void WriteSpouseEntry(FamilyWalk& walk, const MarriageSlot& slot) {
  PutLine(walk.output, "");
  if (slot.spouse != 0) {
    walk.line.assign("Spouse: ");
    AppendSpouseName(walk, slot.spouse);
    walk.line += " marriage date:";
    AppendPafDate(slot.date, walk.line);
    walk.place.clear();
    AppendPlace(walk.view, slot.place, walk.place);
    PutEntry(walk, " at ", " at ");
  } else {
    walk.line.assign(kBlankSpouseHead);
    walk.place.assign(kBlankSpouseTail);
    PutEntry(walk, "", "");
  }
  CheckPage(walk.output);
}

// The children of marriage `ref` as its grandchildren.
void WriteGrandchildren(FamilyWalk& walk, int32_t ref, int32_t firstRin) {
  std::vector<ChildSlot>& grandchildren = walk.grandchildren;
  bool cut = false;
  CollectChildren(
      walk, firstRin,
      [&walk, ref](int32_t rin) {
        return OwnGrandchild(walk.grandchildOwners, rin, ref);
      },
      grandchildren, cut);
  for (auto it = grandchildren.rbegin(); it != grandchildren.rend(); ++it) {
    walk.individual = it->record;
    const IndividualRecord& grandchild = walk.individual;
    std::string& line = walk.line;
    line.assign("        grandchild: (");
    line += static_cast<char>(grandchild.sex);
    line += ") ";
    AppendFullName(walk.view, grandchild, line);
    line += ' ';
    AppendPafDate(grandchild.birthDate, line);
    walk.place.clear();
    AppendEventPlace(walk.view, grandchild, kBirthEvent, walk.place);
    PutEntry(walk, " at ", "          at ");
  }
  if (cut) PutCutLine(walk, kGrandchildIndent, kGrandchildrenWord);
}

// One marriage of a child, read into the working record, then the
// grandchildren of that marriage; returns the child's next marriage
// reference.
int32_t WriteChildMarriage(FamilyWalk& walk, const ChildSlot& child,
                           int32_t ref) {
  const MarriageRecord marriage = walk.marriage;
  const bool male = child.sex == 'M';
  const int32_t spouse = male ? marriage.wife : marriage.husband;
  const int32_t next =
      male ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  walk.line.assign(male ? "    wife: " : "    husband: ");
  AppendSpouseName(walk, spouse);
  walk.line += " marriage date:";
  AppendPafDate(marriage.marriageDate, walk.line);
  walk.place.clear();
  AppendMarriagePlace(walk.view, marriage, walk.place);
  PutEntry(walk, " at ", "     at ");
  CheckPage(walk.output);
  WriteGrandchildren(walk, ref, marriage.firstChild);
  return next;
}

void WriteChildMarriages(FamilyWalk& walk, const ChildSlot& child) {
  if (child.marriage == 0) {
    PutLine(walk.output, "    No marriage");
    CheckPage(walk.output);
    return;
  }
  // The chain ends at a link of 0, at a marriage it has already been
  // through, at a marriage of others listed twice already, or after
  // kMostListedEntries marriages.
  ChainSeen& seen = walk.childMarriagesSeen;
  seen.clear();
  int32_t ref = child.marriage;
  while (ref != 0 && !Seen(seen, ref)) {
    if (seen.size() == kMostListedEntries) {
      PutCutLine(walk, kChildMarriageIndent, kMarriagesWord);
      return;
    }
    seen.push_back(ref);
    ReadMarriage(walk.view, static_cast<MarriageRef>(ref), walk.marriage);
    const bool own = walk.marriage.husband == child.rin ||
                     walk.marriage.wife == child.rin;
    if (!own && !TakeListing(walk.otherMarriageListings, ref,
                             kMostOtherMarriageListings)) {
      break;
    }
    ref = WriteChildMarriage(walk, child, ref);
  }
}

void WriteChildEntry(FamilyWalk& walk, uint8_t sex) {
  const IndividualRecord& child = walk.individual;
  std::string& line = walk.line;
  line.assign("  Child: (");
  line += static_cast<char>(sex);
  line += ") ";
  AppendFullName(walk.view, child, line);
  AppendPafDate(child.birthDate, line);
  walk.place.clear();
  AppendEventPlace(walk.view, child, kBirthEvent, walk.place);
  const bool printer = walk.settings.outputTarget == OutputPrinter;
  PutEntry(walk, printer ? "   at " : " ", "   at ");
  CheckPage(walk.output);
}

// The children in the reverse of their chain order, each with its
// marriages.
void WriteChildren(FamilyWalk& walk, int32_t firstChild) {
  std::vector<ChildSlot>& children = walk.children;
  bool cut = false;
  CollectChildren(
      walk, firstChild,
      [&walk](int32_t rin) {
        return TakeListing(walk.childListings, rin, kMostChildListings);
      },
      children, cut);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    walk.individual = it->record;
    WriteChildEntry(walk, it->sex);
    WriteChildMarriages(walk, *it);
  }
  if (cut) PutCutLine(walk, kChildIndent, kChildrenWord);
}

}  // namespace

std::string CutListLine(int indent, std::string_view what) {
  std::string line(static_cast<size_t>(std::max(indent, 0)), ' ');
  line += "... list cut here: the database links more than ";
  line += std::to_string(kMostListedEntries);
  line += ' ';
  line += what;
  return line;
}

void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings) {
  FamilyWork work;
  WriteMarriages(output, view, person, individual, marriage, settings, work);
}

void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings, FamilyWork& work) {
  // A copy, so that `person` may be the working record itself.
  const IndividualRecord self = person;
  if (self.firstMarriage < 1 ||
      self.firstMarriage > settings.marriageCount) {
    PutLine(output, "  No marriage");
    CheckPage(output);
    return;
  }
  StartTable(work.childListings);
  StartTable(work.otherMarriageListings);
  StartTable(work.grandchildOwners);
  FamilyWalk walk{output,
                  settings,
                  view,
                  individual,
                  marriage,
                  work.childListings,
                  work.otherMarriageListings,
                  work.grandchildOwners,
                  work.line,
                  work.place,
                  work.chainSeen,
                  work.childMarriagesSeen,
                  work.children,
                  work.grandchildren};
  walk.line.reserve(kLineReserve);
  walk.place.reserve(kPlaceReserve);
  bool cut = false;
  CollectMarriages(walk, self, work.marriages, cut);
  for (const MarriageSlot& slot : work.marriages) {
    if (slot.spouse == 0 && slot.firstChild == 0) continue;
    WriteSpouseEntry(walk, slot);
    WriteChildren(walk, slot.firstChild);
  }
  if (cut) PutCutLine(walk, 0, kMarriagesWord);
}
