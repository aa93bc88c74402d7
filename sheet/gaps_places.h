// Where the research plan looks for a missing fact: the nearest known
// place among the records around the individual, each place kept once in
// the plan, and the places' groups (their parts from the last, folded),
// which order the text form.
#ifndef LINDEN_SHEET_GAPS_PLACES_H_
#define LINDEN_SHEET_GAPS_PLACES_H_

#include <array>
#include <cstdint>

#include "sheet/gaps_database.h"
#include "sheet/gaps_person.h"
#include "sheet/gaps_plan.h"

// The place parts of one of the individual's own events.
PlaceRefs EventPlace(const IndividualRecord& individual, GapsEvent event);

struct PlaceChoice {
  uint32_t place = 0;  // in GapsPlan::places; 0: none known
  GapsPlaceSource source;
};

// The nearest known place for a fact of `event` (or of `marriage`): the
// fact's own place when partly known, the individual's other events, its
// marriages, its spouses', its parents' and its children's.
PlaceChoice NearestPlace(GapsDatabase& database, GapsPlan& plan,
                         const GapsPersonView& view, GapsEvent event,
                         const GapsMarriageView* marriage);

// Gives every place of the plan its group.
void GroupPlaces(GapsDatabase& database, GapsPlan& plan);

#endif  // LINDEN_SHEET_GAPS_PLACES_H_
