// SPDX-License-Identifier: MIT
// The research plan: every fact the worksheets of a set of individuals
// would show as a rule of underscores, the years in which each must lie
// (from the rules of sheet/gaps_rules.h) and the nearest known place to
// look in. The plan holds small records of numbers only: RINs, MarriageRefs,
// the NameRefs of places and the known dates behind each range. Their
// words are made as the plan is written (sheet/gaps_words.h).
#ifndef LINDEN_SHEET_GAPS_PLAN_H_
#define LINDEN_SHEET_GAPS_PLAN_H_

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "sheet/gaps_database.h"
#include "sheet/gaps_rules.h"

// The most marriages of one individual, and children of one marriage, the
// plan follows; a longer chain (or a circle that does not close on itself)
// is cut there.
constexpr int kGapsMostMarriages = 20;
constexpr int kGapsMostChildren = 30;

// The known date a reason names. The first five are the fact's own date
// (in the order of GapsEvent); "marriage" is also a marriage of the
// individual's.
enum class GapsLabel : uint8_t {
  kBirth,
  kChristening,
  kDeath,
  kBurial,
  kMarriage,
  kChildBorn,
  kChildChristened,
  kSpouseBorn,
  kSpouseChristened,
  kSpouseDeath,
  kParentsMarriage,
  kMotherBorn,
  kMotherChristened,
  kMotherDeath,
  kFatherBorn,
  kFatherChristened,
  kFatherDeath,
  kEstimatedBirth,  // then christening, death, burial
  kEstimatedChristening,
  kEstimatedDeath,
  kEstimatedBurial,
};

constexpr uint8_t kNoRule = 0xFF;

// One side of a range: the known date (or the estimate that stood in for
// it) and the rule that moved it.
struct GapsBound {
  GapsLabel label = GapsLabel::kBirth;
  uint8_t rule = kNoRule;  // index into RangeRules(); kNoRule: own date
  bool estimated = false;  // `years` is the estimate, else `date` is known
  PafDate date{};
  YearRange years;
};

// The years a missing fact must lie in and why. With no reasons the years
// are unknown; a range whose earliest year lies after its latest is a
// conflict, and its reasons are the two facts that disagree.
struct GapsEstimate {
  YearRange range;
  uint8_t reasonCount = 0;  // the bounds that set the earliest, the latest
  std::array<GapsBound, 2> reasons{};
};

// An estimate as the plan keeps it, in 18 bytes: the years as 16-bit
// numbers (every year a rule can reach fits; an open side is the
// extreme), each reason's label (its top bit: estimated), rule and date
// or estimated years.
struct GapsKeptEstimate {
  std::array<int16_t, 2> range{};
  uint8_t reasonCount = 0;
  std::array<uint8_t, 2> labels{};
  std::array<uint8_t, 2> rules{};
  std::array<std::array<uint8_t, 4>, 2> values{};
};
GapsKeptEstimate KeepEstimate(const GapsEstimate& estimate);
GapsEstimate KeptEstimate(const GapsKeptEstimate& kept);
YearRange KeptRange(const GapsKeptEstimate& kept);
YearRange KeptYears(const std::array<int16_t, 2>& range);

enum class GapsWhat : uint8_t {
  kGivenName,
  kDate,     // `event`'s date, `part` a GapsDatePart
  kPlace,    // `event`'s place, `part` the missing parts (bit 0: part 1)
  kParents,  // "parents (end of line)"
  kFather,
  kMother,
  kWife,
  kHusband,
  kSpouse,
};

enum class GapsDatePart : uint8_t { kDate, kYear, kDay, kMonth, kDayAndMonth };

// Whose place the nearest place is; with the event, a GapsPlaceSource.
enum class GapsWhose : uint8_t {
  kNone,
  kOwn,            // "birth place", "marriage place"
  kOtherMarriage,  // "place of another marriage"
  kSpouse,         // "spouse's death place"
  kParentsMarriage,
  kFather,
  kMother,
  kFirstChild,  // "birth place of the first child"
  kChild,       // "christening place of a child"
};

struct GapsPlaceSource {
  GapsWhose whose = GapsWhose::kNone;
  GapsEvent event = GapsEvent::kBirth;
};

// A missing fact, in 24 bytes.
struct GapsFact {
  uint32_t estimate = 0;  // index into GapsPlan::estimates
  uint32_t place : 24 = 0;  // index into GapsPlan::places; 0: none known
  uint32_t part : 8 = 0;    // of kDate, kPlace (above)
  // Its order within its place: conflicts first, then the ranges from the
  // earliest, then unknown years (2 bits); the estimate's earliest and
  // latest year as kept (16 bits each, biased); its place among the facts
  // collected (30 bits).
  uint64_t order = 0;
  uint16_t rin = 0;
  // Of a marriage: the spouse's RIN, or the MarriageRef of a marriage
  // without a spouse (`partnerIsMrin`); else 0.
  uint16_t partner = 0;
  GapsWhat what = GapsWhat::kGivenName;
  GapsEvent event = GapsEvent::kBirth;
  uint8_t source = 0;  // GapsWhose times 16 plus the GapsEvent
  bool partnerIsMrin = false;
};

// The estimate's years, from the fact's order.
YearRange FactYears(const GapsFact& fact);

inline int32_t FactSpouse(const GapsFact& fact) {
  return fact.partnerIsMrin ? 0 : fact.partner;
}
inline int32_t FactMrin(const GapsFact& fact) {
  return fact.partnerIsMrin ? fact.partner : 0;
}
inline GapsPlaceSource FactSource(const GapsFact& fact) {
  return {static_cast<GapsWhose>(fact.source >> 4),
          static_cast<GapsEvent>(fact.source & 15)};
}

// A place: its known parts in order, 0 after the last; `group` orders the
// places by their parts from the last (places with the same folded parts
// share a group).
struct GapsPlace {
  std::array<NameRef, 4> parts{};
  uint32_t group = 0;
};

struct GapsEndOfLine {
  uint16_t rin = 0;
  uint32_t estimate = 0;  // of the birth
  uint32_t place = 0;
};

struct GapsPlan {
  int32_t individuals = 0;      // individuals looked at
  // Deques, which grow without moving what they hold.
  std::deque<GapsFact> facts;  // by individual, in worksheet order
  std::deque<GapsKeptEstimate> estimates;
  std::vector<GapsPlace> places{1};  // places[0]: none
  std::unordered_map<uint64_t, uint32_t> placeIds;
  std::vector<GapsEndOfLine> endOfLine;  // no parents' marriage
};

// True when `rin` names a record from 1 to the count that is not deleted.
bool IsGapsIndividual(const GapsDatabase& database, int32_t rin);
// True when the record holds nothing at all (as one past the end of
// INDIV2.DAT reads).
bool IsEmptyIndividual(const IndividualRecord& individual);

// The missing facts of each RIN (each taken once, the deleted and the out
// of range left out); a marriage's facts go to the first of its spouses in
// `rins`. Then the places are put in their groups.
void CollectGaps(GapsDatabase& database, const std::vector<int32_t>& rins,
                 GapsPlan& plan);

#endif  // LINDEN_SHEET_GAPS_PLAN_H_
