// SPDX-License-Identifier: MIT
// The records around one individual that the research plan looks at, and
// the estimate of a missing date from the known dates among them. The
// working lists are kept between individuals, so that a run of the whole
// database allocates them once.
#ifndef LINDEN_SHEET_GAPS_PERSON_H_
#define LINDEN_SHEET_GAPS_PERSON_H_

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sheet/gaps_database.h"
#include "sheet/gaps_plan.h"

// One marriage of the individual's chain, shown on the worksheet when it
// names a spouse or a child.
struct GapsMarriageView {
  int32_t ref = 0;
  const MarriageRecord* record = nullptr;
  bool shown = false;
  int32_t spouse = 0;  // an individual of the database, or 0
  // The children in worksheet order, deleted ones left out: this range of
  // GapsPersonView::children.
  uint32_t firstChild = 0;
  uint32_t endChild = 0;
};

// The individual and the records around it.
struct GapsPersonView {
  int32_t rin = 0;
  const IndividualRecord* self = nullptr;
  const MarriageRecord* parents = nullptr;  // none: nullptr
  int32_t father = 0;                       // 0: missing
  int32_t mother = 0;
  std::vector<GapsMarriageView> marriages;  // in chain order
  std::vector<int32_t> children;            // of every marriage
  std::vector<int32_t> visited;             // working space of a walk
};

// A known date (or a date estimated before) that a rule starts from.
struct GapsKnown {
  YearRange years;
  GapsLabel label = GapsLabel::kBirth;
  PafDate date{};          // its text, unless estimated
  bool estimated = false;  // then the text is the range
};

// The dates of the individual's relatives that the rules start from: of
// all its marriages, or of the one marriage being estimated.
struct GapsRelatives {
  std::vector<GapsKnown> marriages;
  std::vector<GapsKnown> children;
  std::vector<GapsKnown> spouseBirths;
  std::vector<GapsKnown> spouseDeaths;
  std::vector<GapsKnown> parentsMarriage;
  std::vector<GapsKnown> motherBirth;
  std::vector<GapsKnown> fatherBirth;
  std::vector<GapsKnown> motherDeath;
  std::vector<GapsKnown> fatherDeath;
};

// Own events estimated before the current one, where their date has no
// exact year; they stand in for that date in the later rules.
using GapsStandIns = std::array<std::optional<YearRange>, 4>;

// Fills `view` (its lists reused) for the individual `rin`.
void ViewGapsPerson(const GapsDatabase& database, int32_t rin,
                    GapsPersonView& view);
// The relatives' dates of every marriage (`marriage` nullptr) or of one.
void CollectGapsRelatives(const GapsDatabase& database,
                          const GapsPersonView& view,
                          const GapsMarriageView* marriage,
                          GapsRelatives& relatives);

// The years of `target` (of `marriage` for kMarriage): its own date when
// it holds an exact year; else where its own qualified date and every rule
// meet. The reasons are the facts that set the earliest and the latest
// year.
GapsEstimate EstimateGapsYears(const GapsPersonView& view,
                               const GapsRelatives& relatives,
                               GapsEvent target,
                               const GapsMarriageView* marriage,
                               const GapsStandIns& standIns);

bool HasExactYear(const PafDate& date);
const PafDate& GapsEventDate(const IndividualRecord& individual,
                             GapsEvent event);

#endif  // LINDEN_SHEET_GAPS_PERSON_H_
