#include "worksheet/marriages.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "database/database_view.h"
#include "dates/packed_date.h"
#include "worksheet/name_format.h"

namespace {

constexpr std::string_view kBlankSpouseHead =
    "Spouse: __________________ marriage date: ____________";
constexpr std::string_view kBlankSpouseTail =
    " at ______________, ______________, ______________, ______________";

// The most times one marriage is listed as a child's marriage, and one
// individual as a grandchild, in one worksheet. A marriage belongs to its
// two spouses, and both may be children of the individual (a marriage of
// two siblings), so it comes up under at most two children; an individual
// is the child of one marriage, so it comes up once as a child and as a
// grandchild as often as that marriage. Damaged links that share chains
// between many records (every child leading to the same marriages, every
// marriage to the same children) are cut at these numbers, so that a
// worksheet stays within a few lines per record of the database.
constexpr uint8_t kMostChildListings = 1;
constexpr uint8_t kMostChildMarriageListings = 2;
constexpr uint8_t kMostGrandchildListings = 2;

// Times listed so far, by RIN or by MarriageRef.
using Listings = std::unordered_map<int32_t, uint8_t>;

// What every step of the walk needs: the channel, the settings and the two
// working records, and what the worksheet has listed so far.
struct FamilyWalk {
  WorksheetOutput& output;
  const RunSettings& settings;
  DatabaseView& view;
  IndividualRecord& individual;
  MarriageRecord& marriage;
  Listings childListings{};
  Listings childMarriageListings{};
  Listings grandchildListings{};
};

// One marriage of the worksheet's individual, as read on the walk.
struct MarriageSlot {
  int32_t spouse = 0;      // 0: none
  int32_t firstChild = 0;  // 0: none
  std::string dateText;
  std::string placeText;
};

struct ChildSlot {
  int32_t rin = 0;
  MarriageRef marriage = 0;  // 0 when none or above the marriage count
  uint8_t sex = 0;
};

bool SplitForm(const FamilyWalk& walk) {
  return walk.settings.outputTarget == OutputPrinter &&
         walk.settings.compressed == kFalse;
}

std::string SexText(uint8_t sex) {
  return std::string(1, static_cast<char>(sex));
}

// An entry as one line, or as the head and the split tail on two lines.
void PutEntry(FamilyWalk& walk, const std::string& head,
              const std::string& tail, const std::string& splitTail) {
  if (SplitForm(walk)) {
    PutLine(walk.output, head);
    PutLine(walk.output, splitTail);
  } else {
    PutLine(walk.output, head + tail);
  }
}

// The full name of a spouse, read wherever the RIN points (a record past
// the end of the file reads as an empty one); RIN 0, no spouse, gives the
// name of an empty record (the given-name fill alone).
std::string SpouseName(FamilyWalk& walk, int32_t rin) {
  if (rin == 0) return FormatFullName(walk.view, IndividualRecord{});
  ReadIndividual(walk.view, rin, walk.individual);
  return FormatFullName(walk.view, walk.individual);
}

// Counts one more listing of `index` in `listings`; false, and nothing
// counted, when it has had `most` already.
bool TakeListing(Listings& listings, int32_t index, uint8_t most) {
  uint8_t& taken = listings[index];
  if (taken >= most) return false;
  ++taken;
  return true;
}

// The individual's own marriages in chain order; the chain ends at a link
// of 0 or at a marriage it has already been through.
std::vector<MarriageSlot> CollectMarriages(FamilyWalk& walk,
                                           const IndividualRecord& person) {
  std::vector<MarriageSlot> slots;
  std::unordered_set<int32_t> visited;
  const bool husband = person.sex == 'M';
  int32_t ref = person.firstMarriage;
  while (ref != 0 && visited.insert(ref).second) {
    ReadMarriage(walk.view, static_cast<MarriageRef>(ref),
                 walk.marriage);
    const MarriageRecord& marriage = walk.marriage;
    MarriageSlot slot;
    slot.dateText = FormatPafDate(marriage.marriageDate);
    slot.placeText = FormatMarriagePlace(walk.view, marriage);
    slot.firstChild = marriage.firstChild;
    slot.spouse = husband ? marriage.wife : marriage.husband;
    ref = husband ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
    slots.push_back(std::move(slot));
  }
  return slots;
}

// A sibling chain in chain order, each individual read once on the way.
// The chain ends at a link of 0, at an individual it has already been
// through, or at one `listings` has had `most` times already.
std::vector<ChildSlot> CollectChildren(FamilyWalk& walk, int32_t firstRin,
                                       Listings& listings, uint8_t most) {
  std::vector<ChildSlot> children;
  std::unordered_set<int32_t> visited;
  int32_t rin = firstRin;
  while (rin != 0 && visited.insert(rin).second &&
         TakeListing(listings, rin, most)) {
    ReadIndividual(walk.view, rin, walk.individual);
    const IndividualRecord& child = walk.individual;
    ChildSlot slot;
    slot.rin = rin;
    if (child.firstMarriage <= walk.settings.marriageCount) {
      slot.marriage = child.firstMarriage;
    }
    slot.sex = child.sex;
    children.push_back(slot);
    rin = child.nextSibling;
  }
  return children;
}

void WriteSpouseEntry(FamilyWalk& walk, const MarriageSlot& slot) {
  PutLine(walk.output, "");
  if (slot.spouse != 0) {
    std::string head = "Spouse: " + SpouseName(walk, slot.spouse) +
                       " marriage date:" + slot.dateText;
    std::string tail = " at " + slot.placeText;
    PutEntry(walk, head, tail, tail);
  } else {
    PutEntry(walk, std::string(kBlankSpouseHead),
             std::string(kBlankSpouseTail), std::string(kBlankSpouseTail));
  }
  CheckPage(walk.output);
}

void WriteGrandchildren(FamilyWalk& walk, int32_t firstRin) {
  std::vector<ChildSlot> grandchildren = CollectChildren(
      walk, firstRin, walk.grandchildListings, kMostGrandchildListings);
  for (auto it = grandchildren.rbegin(); it != grandchildren.rend(); ++it) {
    ReadIndividual(walk.view, it->rin, walk.individual);
    const IndividualRecord& grandchild = walk.individual;
    std::string head = "        grandchild: (" + SexText(grandchild.sex) +
                       ") " + FormatFullName(walk.view, grandchild) +
                       " " + FormatPafDate(grandchild.birthDate);
    std::string place = FormatEventPlace(walk.view, grandchild, 1);
    PutEntry(walk, head, " at " + place, "          at " + place);
  }
}

// One marriage of a child, then the grandchildren of that marriage; returns
// the child's next marriage reference.
int32_t WriteChildMarriage(FamilyWalk& walk, const ChildSlot& child,
                           MarriageRef ref) {
  ReadMarriage(walk.view, ref, walk.marriage);
  const MarriageRecord& marriage = walk.marriage;
  const bool male = child.sex == 'M';
  const int32_t spouse = male ? marriage.wife : marriage.husband;
  const int32_t next =
      male ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  const int32_t firstChild = marriage.firstChild;
  const std::string date = FormatPafDate(marriage.marriageDate);
  const std::string place = FormatMarriagePlace(walk.view, marriage);
  std::string head = std::string(male ? "    wife: " : "    husband: ") +
                     SpouseName(walk, spouse) + " marriage date:" + date;
  PutEntry(walk, head, " at " + place, "     at " + place);
  CheckPage(walk.output);
  WriteGrandchildren(walk, firstChild);
  return next;
}

void WriteChildMarriages(FamilyWalk& walk, const ChildSlot& child) {
  if (child.marriage == 0) {
    PutLine(walk.output, "    No marriage");
    CheckPage(walk.output);
    return;
  }
  // The chain ends at a link of 0, at a marriage it has already been
  // through, or at one listed under children twice already.
  std::unordered_set<int32_t> visited;
  int32_t ref = child.marriage;
  while (ref != 0 && visited.insert(ref).second &&
         TakeListing(walk.childMarriageListings, ref,
                     kMostChildMarriageListings)) {
    ref = WriteChildMarriage(walk, child, static_cast<MarriageRef>(ref));
  }
}

void WriteChildEntry(FamilyWalk& walk, uint8_t sex) {
  const IndividualRecord& child = walk.individual;
  std::string head = "  Child: (" + SexText(sex) + ") " +
                     FormatFullName(walk.view, child) +
                     FormatPafDate(child.birthDate);
  std::string place = FormatEventPlace(walk.view, child, 1);
  const bool printer = walk.settings.outputTarget == OutputPrinter;
  PutEntry(walk, head, (printer ? "   at " : " ") + place, "   at " + place);
  CheckPage(walk.output);
}

// The children in the reverse of their chain order, each with its
// marriages.
void WriteChildren(FamilyWalk& walk, int32_t firstChild) {
  std::vector<ChildSlot> children =
      CollectChildren(walk, firstChild, walk.childListings, kMostChildListings);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    ReadIndividual(walk.view, it->rin, walk.individual);
    WriteChildEntry(walk, it->sex);
    WriteChildMarriages(walk, *it);
  }
}

}  // namespace

void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings) {
  // A copy, so that `person` may be the working record itself.
  const IndividualRecord self = person;
  FamilyWalk walk{output, settings, view, individual, marriage};
  if (self.firstMarriage < 1 ||
      self.firstMarriage > settings.marriageCount) {
    PutLine(output, "  No marriage");
    CheckPage(output);
    return;
  }
  for (const MarriageSlot& slot : CollectMarriages(walk, self)) {
    if (slot.spouse == 0 && slot.firstChild == 0) continue;
    WriteSpouseEntry(walk, slot);
    WriteChildren(walk, slot.firstChild);
  }
}
