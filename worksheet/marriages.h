// The family part of a worksheet: every marriage of the individual with its
// spouse, the children of each marriage, every marriage of each child and
// the grandchildren of those marriages.
#ifndef LINDEN_WORKSHEET_MARRIAGES_H_
#define LINDEN_WORKSHEET_MARRIAGES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/run_settings.h"
#include "worksheet/output_channel.h"

struct DatabaseView;

// The longest list a worksheet shows of the marriages of one individual,
// the children of one marriage or the grandchildren of one child's
// marriage: well above any real family. A chain that goes on in the
// database past it is cut there, and the list ends with CutListLine.
constexpr int32_t kMostListedEntries = 100;

// Small values by a 16-bit record index (a RIN or a MarriageRef), for one
// worksheet at a time: each entry carries the stamp of the worksheet that
// wrote it, so that a new worksheet starts from all zeros without clearing.
struct WorksheetTable {
  std::vector<uint32_t> entries;  // stamp << 16 | value; grown as needed
  uint16_t stamp = 0;
};

// One child of a chain, as read on the walk.
struct ChildSlot {
  int32_t rin = 0;
  MarriageRef marriage = 0;  // 0 when none or above the marriage count
  uint8_t sex = 0;
  IndividualRecord record{};  // as read on the way
};

// One marriage of the worksheet's individual, as read on the walk.
struct MarriageSlot {
  int32_t spouse = 0;      // 0: none
  int32_t firstChild = 0;  // 0: none
  PafDate date{};
  PlaceRefs place{};
};

// The working space of the family part: the lines being made, the lists
// of a walk and what the worksheet has listed so far. Kept from one
// worksheet to the next, it is made once for a run of many.
struct FamilyWork {
  WorksheetTable childListings;          // by RIN: times listed as a child
  WorksheetTable otherMarriageListings;  // by MarriageRef, see WriteMarriages
  WorksheetTable grandchildOwners;       // by RIN: the marriage listing it
  std::string line;
  std::string place;
  std::vector<int32_t> chainSeen;
  std::vector<int32_t> childMarriagesSeen;
  std::vector<MarriageSlot> marriages;
  std::vector<ChildSlot> children;
  std::vector<ChildSlot> grandchildren;
};

// The line that ends a cut list, `indent` blanks in: "... list cut here:
// the database links more than 100 children" (`what` names the entries).
std::string CutListLine(int indent, std::string_view what);

// Writes the family part of `person` (the worksheet's own individual)
// through `output`, reading through `view`. `individual` and `marriage` are
// working space for the records read on the way. The individual's own first
// marriage is taken from 1 to the marriage count of `settings`, a child's up
// to it; every other link is followed wherever it points. Every chain ends
// at its first link of 0, at the first element it has already visited, or
// after kMostListedEntries elements; beyond that, an individual is listed at
// most once as a child, as a grandchild under one marriage only, and a
// marriage under a child who is not one of its spouses at most twice.
void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings);
// The same, with the working space of a run.
void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings, FamilyWork& work);

#endif  // LINDEN_WORKSHEET_MARRIAGES_H_
