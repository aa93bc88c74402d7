// The research plan: every fact the worksheets of a set of individuals
// would show as a rule of underscores, the years in which each must lie
// (from the rules of sheet/gaps_rules.h) and the nearest known place to
// look in. Texts are code page 437, as stored.
#ifndef LINDEN_SHEET_GAPS_PLAN_H_
#define LINDEN_SHEET_GAPS_PLAN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/gaps_database.h"
#include "sheet/gaps_rules.h"

// The most marriages of one individual, and children of one marriage, the
// plan follows; a longer chain (or a circle that does not close on itself)
// is cut there.
constexpr int kGapsMostMarriages = 20;
constexpr int kGapsMostChildren = 30;

// The years a missing fact must lie in and why. With no reasons the years
// are unknown; a range whose earliest year lies after its latest is a
// conflict, and its reasons are the two facts that disagree.
struct GapsEstimate {
  YearRange range;
  std::vector<std::string> reasons;  // "child born 1850: a mother 14 to ..."
};

struct GapsFact {
  int32_t rin = 0;
  std::string name;  // the individual's full name
  std::string what;  // "birth date", "father", "marriage place", ...
  std::string with;  // for a marriage: "Mary JONES (RIN 2)", or ""
  int32_t mrin = 0;  // for a marriage without a spouse: its MarriageRef
  GapsEstimate estimate;
  std::string place;        // the nearest known place, or "" for none
  std::string placeSource;  // "birth place of the first child"
  std::string placeKey;     // its parts from the last, folded: sorts a
                            // country's places together
};

struct GapsEndOfLine {
  int32_t rin = 0;
  std::string name;
  GapsEstimate birth;
  std::string place;
};

struct GapsPlan {
  int32_t individuals = 0;            // individuals looked at
  std::vector<GapsFact> facts;        // by individual, in worksheet order
  std::vector<GapsEndOfLine> endOfLine;  // no parents' marriage
};

// True when `rin` names a record from 1 to the count that is not deleted.
bool IsGapsIndividual(GapsDatabase& database, int32_t rin);
// True when the record holds nothing at all (as one past the end of
// INDIV2.DAT reads).
bool IsEmptyIndividual(const IndividualRecord& individual);

// The missing facts of each RIN (each taken once, the deleted and the out
// of range left out); a marriage's facts go to the first of its spouses in
// `rins`.
void CollectGaps(GapsDatabase& database, const std::vector<int32_t>& rins,
                 GapsPlan& plan);

// The given names, the surname in capitals and the title, single blanks
// between; "(no name)" when there is none.
std::string GapsFullName(GapsDatabase& database,
                         const IndividualRecord& individual);

#endif  // LINDEN_SHEET_GAPS_PLAN_H_
