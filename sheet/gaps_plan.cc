/*
 * Turns a list of individuals into a plan of what is missing from their records, with estimated
 * years and a place to look. CollectGaps takes the individuals one by one; CollectPerson estimates
 * the four own events in order, then adds the facts, which refer by index to estimates and places
 * in the plan. Those indices stay valid because entries are only appended. Years are held in 16
 * bits, and the Keep and Kept functions convert between that form and the working one.
 */
#include "sheet/gaps_plan.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "dates/packed_date.h"
#include "sheet/gaps_person.h"
#include "sheet/gaps_places.h"

namespace {

// Month codes above kLastMonthCode up to this one are status texts; higher codes count as no date
// at all.
constexpr int32_t kLastStatusCode = 24;
constexpr std::array<GapsEvent, 4> kOwnEvents = {
    GapsEvent::kBirth, GapsEvent::kChristening, GapsEvent::kDeath,
    GapsEvent::kBurial};

size_t EventIndex(GapsEvent event) { return static_cast<size_t>(event); }

// ----- what is missing

// The part of the date the worksheet shows as a rule; false when it shows
// none (a status text shows none either).
bool MissingDatePart(const PafDate& date, GapsDatePart& part) {
  // The year is tested before the rest: month 5 without a year reports kYear, even if the day is
  // absent as well. With year 1850, month 0 and day 0 give kDayAndMonth, month 0 and day 12 give
  // kMonth, and month 3 and day 0 give kDay. `part` is left alone when the result is false.
  const PafDateFields fields = UnpackPafDate(date);
  if (fields.monthCode > kLastStatusCode) {
    part = GapsDatePart::kDate;
  } else if (fields.monthCode > kLastMonthCode) {
    return false;
  } else if (fields.year == 0) {
    part = fields.monthCode != 0 || fields.day != 0 ? GapsDatePart::kYear
                                                    : GapsDatePart::kDate;
  } else if (fields.monthCode == 0 && fields.day == 0) {
    part = GapsDatePart::kDayAndMonth;
  } else if (fields.monthCode == 0) {
    part = GapsDatePart::kMonth;
  } else if (fields.day == 0) {
    part = GapsDatePart::kDay;
  } else {
    return false;
  }
  return true;
}

// The parts of a place that are empty, bit 0 for part 1.
uint8_t MissingPlaceParts(const PlaceRefs& refs) {
  uint8_t missing = 0;
  for (int part = 0; part < 4; ++part) {
    // Refs {5, 0, 7, 0} set bits 1 and 3, giving 10.
    if (refs[part] == 0) missing |= static_cast<uint8_t>(1u << part);
  }
  return missing;
}

// ----- the facts of one individual

// Working space kept from one individual to the next.
struct Scratch {
  GapsPersonView view;
  GapsRelatives relatives;
  GapsRelatives marriageRelatives;
};

uint32_t StoreEstimate(GapsPlan& plan, const GapsEstimate& estimate) {
  plan.estimates.push_back(KeepEstimate(estimate));
  return static_cast<uint32_t>(plan.estimates.size() - 1);
}

// The estimates of the individual's four events; each is kept in the plan
// once, when a fact first needs it.
struct EventEstimates {
  std::array<GapsEstimate, 4> events;
  std::array<uint32_t, 4> stored{};
  std::array<bool, 4> isStored{};
};

struct PersonFacts {
  GapsDatabase& database;
  const GapsPersonView& view;
  GapsPlan& plan;
  EventEstimates& estimates;

  uint32_t EstimateOf(GapsEvent event) {
    const size_t at = EventIndex(event);
    // Appends to the plan on first use only, so the given name, parents and birth facts share one
    // birth estimate.
    if (!estimates.isStored[at]) {
      estimates.stored[at] = StoreEstimate(plan, estimates.events[at]);
      estimates.isStored[at] = true;
    }
    return estimates.stored[at];
  }
};

uint64_t FactOrder(const std::array<int16_t, 2>& range, size_t collected) {
  const YearRange years = KeptYears(range);
  // Conflicts sort first, then bounded ranges, then the rest.
  const uint64_t rangeClass = IsConflict(years) ? 0 : IsBounded(years) ? 1 : 2;
  auto biased = [](int16_t year) {
    // Shifts the signed year to 0 to 65535 so that unsigned comparison keeps year order: 1850
    // becomes 34618. An open earliest side becomes 0 and an open latest side 65535.
    return static_cast<uint64_t>(static_cast<int32_t>(year) + 32768);
  };
  // From the top: the class in 2 bits, the earliest and latest year in 16 each, and the running
  // count in 30, which breaks ties in order of collection. FactYears takes the years out with the
  // same shifts, so both must change together.
  return (rangeClass << 62) | (biased(range[0]) << 46) |
         (biased(range[1]) << 30) | (collected & ((uint64_t{1} << 30) - 1));
}

void AddFact(PersonFacts& person, GapsWhat what, GapsEvent event,
             uint8_t part, uint32_t estimate, const PlaceChoice& place,
             int32_t spouse = 0, int32_t mrin = 0) {
  GapsFact fact;
  fact.rin = static_cast<uint16_t>(person.view.rin);
  fact.estimate = estimate;
  fact.order = FactOrder(person.plan.estimates[estimate].range,
                         person.plan.facts.size());
  fact.place = place.place;
  // The spouse wins over the marriage number, and partnerIsMrin tells which one is held; 0 without
  // the flag means neither. Like rin, the number must fit in 16 bits.
  fact.partner = static_cast<uint16_t>(spouse != 0 ? spouse : mrin);
  fact.partnerIsMrin = spouse == 0 && mrin != 0;
  fact.what = what;
  fact.event = event;
  fact.part = part;
  // `whose` takes the high four bits and the event the low four: 3 and 2 give 0x32. Both must stay
  // below 16.
  fact.source = static_cast<uint8_t>(
      (static_cast<uint32_t>(place.source.whose) << 4) |
      static_cast<uint32_t>(place.source.event));
  person.plan.facts.push_back(fact);
}

void AddEventFacts(PersonFacts& person, GapsEvent event) {
  const IndividualRecord& self = *person.view.self;
  GapsDatePart datePart{};
  const bool dateMissing =
      MissingDatePart(GapsEventDate(self, event), datePart);
  const uint8_t placeParts = MissingPlaceParts(EventPlace(self, event));
  // Returns before the two calls below because each can add an entry to the plan, which a complete
  // event doesn't need.
  if (!dateMissing && placeParts == 0) return;
  const PlaceChoice place =
      NearestPlace(person.database, person.plan, person.view, event, nullptr);
  const uint32_t estimate = person.EstimateOf(event);
  if (dateMissing) {
    AddFact(person, GapsWhat::kDate, event, static_cast<uint8_t>(datePart),
            estimate, place);
  }
  if (placeParts != 0) {
    AddFact(person, GapsWhat::kPlace, event, placeParts, estimate, place);
  }
}

void AddParentFacts(PersonFacts& person) {
  const GapsPersonView& view = person.view;
  if (view.father != 0 && view.mother != 0) return;
  const PlaceChoice place = NearestPlace(person.database, person.plan, view,
                                         GapsEvent::kBirth, nullptr);
  const uint32_t birth = person.EstimateOf(GapsEvent::kBirth);
  if (view.father == 0 && view.mother == 0) {
    AddFact(person, GapsWhat::kParents, GapsEvent::kBirth, 0, birth, place);
    // Only an individual with neither parent ends a line; one missing parent gives just the fact
    // below.
    person.plan.endOfLine.push_back(
        {static_cast<uint16_t>(view.rin), birth, place.place});
    return;
  }
  AddFact(person, view.father == 0 ? GapsWhat::kFather : GapsWhat::kMother,
          GapsEvent::kBirth, 0, birth, place);
}

void AddMarriageFacts(PersonFacts& person, const GapsMarriageView& marriage,
                      GapsRelatives& relatives) {
  GapsDatabase& database = person.database;
  const IndividualRecord& self = *person.view.self;
  CollectGapsRelatives(database, person.view, &marriage, relatives);
  const uint32_t estimate = StoreEstimate(
      person.plan, EstimateGapsYears(person.view, relatives,
                                     GapsEvent::kMarriage, &marriage,
                                     GapsStandIns{}));
  const PlaceChoice place = NearestPlace(database, person.plan, person.view,
                                         GapsEvent::kMarriage, &marriage);
  // Stays 0 when the spouse is known, so the facts name the spouse; otherwise they carry the
  // marriage's number.
  int32_t mrin = 0;
  if (marriage.spouse == 0) {
    mrin = marriage.ref;
    const GapsWhat spouse = self.sex == 'M'   ? GapsWhat::kWife
                            : self.sex == 'F' ? GapsWhat::kHusband
                                              : GapsWhat::kSpouse;
    AddFact(person, spouse, GapsEvent::kMarriage, 0, estimate, place, 0,
            mrin);
  }
  GapsDatePart datePart{};
  if (MissingDatePart(marriage.record->marriageDate, datePart)) {
    AddFact(person, GapsWhat::kDate, GapsEvent::kMarriage,
            static_cast<uint8_t>(datePart), estimate, place, marriage.spouse,
            mrin);
  }
  const uint8_t placeParts =
      MissingPlaceParts(MarriagePlaceRefs(*marriage.record));
  if (placeParts != 0) {
    AddFact(person, GapsWhat::kPlace, GapsEvent::kMarriage, placeParts,
            estimate, place, marriage.spouse, mrin);
  }
}

void CollectPerson(GapsDatabase& database, int32_t rin,
                   std::vector<uint8_t>& claimedMarriages, Scratch& scratch,
                   GapsPlan& plan) {
  GapsPersonView& view = scratch.view;
  ViewGapsPerson(database, rin, view);
  const IndividualRecord& self = *view.self;
  EventEstimates estimates;
  PersonFacts person{database, view, plan, estimates};

  // Each event in turn; one without an exact year stands in, as
  // estimated, for the rules of the later ones (when the rules made more
  // of it than its own date says).
  CollectGapsRelatives(database, view, nullptr, scratch.relatives);
  GapsStandIns standIns;
  for (GapsEvent event : kOwnEvents) {
    GapsEstimate& estimate = estimates.events[EventIndex(event)];
    estimate =
        EstimateGapsYears(view, scratch.relatives, event, nullptr, standIns);
    YearRange own;
    const PafDate& date = GapsEventDate(self, event);
    const bool dated = DateYears(date, own);
    // A conflict isn't passed on, so it can't spread to later events. If the own date gives 1848
    // to 1852 and the rules leave 1850 to 1852, the narrower range stands in; if they leave 1848
    // to 1852, the stored date is used, with its own text.
    if (!HasExactYear(date) && IsBounded(estimate.range) &&
        !IsConflict(estimate.range) &&
        !(dated && own.earliest == estimate.range.earliest &&
          own.latest == estimate.range.latest)) {
      standIns[EventIndex(event)] = estimate.range;
    }
  }

  // The order of the calls from here on sets the running count in FactOrder, and so the order of
  // facts with equal years.
  if (GapsNameText(database, self.given1).empty()) {
    AddFact(person, GapsWhat::kGivenName, GapsEvent::kBirth, 0,
            person.EstimateOf(GapsEvent::kBirth),
            NearestPlace(database, plan, view, GapsEvent::kBirth, nullptr));
  }
  AddEventFacts(person, GapsEvent::kBirth);
  AddParentFacts(person);
  for (GapsEvent event : {GapsEvent::kChristening, GapsEvent::kDeath,
                          GapsEvent::kBurial}) {
    AddEventFacts(person, event);
  }
  for (const GapsMarriageView& marriage : view.marriages) {
    uint8_t& claimed = claimedMarriages[marriage.ref];
    // A marriage can be reached from both partners; it is reported with the first one collected.
    // One that isn't shown stays unclaimed.
    if (!marriage.shown || claimed != 0) continue;
    claimed = 1;
    AddMarriageFacts(person, marriage, scratch.marriageRelatives);
  }
}

}  // namespace

namespace {

constexpr int16_t kKeptNoEarliest = INT16_MIN;
constexpr int16_t kKeptNoLatest = INT16_MAX;

int16_t KeepYear(int32_t year, bool earliest) {
  if (earliest && year <= kNoEarliest) return kKeptNoEarliest;
  if (!earliest && year >= kNoLatest) return kKeptNoLatest;
  // Real years stop one short of the open-side markers: an earliest year of 40000 becomes 32766,
  // not 32767, which would read back as open.
  return static_cast<int16_t>(
      std::clamp<int32_t>(year, kKeptNoEarliest + 1, kKeptNoLatest - 1));
}

int32_t KeptYear(int16_t year) {
  if (year == kKeptNoEarliest) return kNoEarliest;
  if (year == kKeptNoLatest) return kNoLatest;
  return year;
}

void KeepYears(const YearRange& years, std::array<uint8_t, 4>& value) {
  const int16_t pair[2] = {KeepYear(years.earliest, true),
                           KeepYear(years.latest, false)};
  // Two 16-bit years fill the four bytes of a date slot. They are in the machine's own byte order,
  // so only KeptValueYears should read them.
  std::memcpy(value.data(), pair, sizeof pair);
}

YearRange KeptValueYears(const std::array<uint8_t, 4>& value) {
  int16_t pair[2];
  std::memcpy(pair, value.data(), sizeof pair);
  return {KeptYear(pair[0]), KeptYear(pair[1])};
}

// Shares the byte with the label, so labels must stay below 128.
constexpr uint8_t kEstimatedBit = 0x80;

}  // namespace

GapsKeptEstimate KeepEstimate(const GapsEstimate& estimate) {
  GapsKeptEstimate kept;
  kept.range = {KeepYear(estimate.range.earliest, true),
                KeepYear(estimate.range.latest, false)};
  kept.reasonCount = estimate.reasonCount;
  for (size_t i = 0; i < estimate.reasonCount; ++i) {
    const GapsBound& bound = estimate.reasons[i];
    kept.labels[i] = static_cast<uint8_t>(
        static_cast<uint8_t>(bound.label) |
        (bound.estimated ? kEstimatedBit : 0));
    kept.rules[i] = bound.rule;
    if (bound.estimated) {
      KeepYears(bound.years, kept.values[i]);
    } else {
      kept.values[i] = bound.date;
    }
  }
  return kept;
}

GapsEstimate KeptEstimate(const GapsKeptEstimate& kept) {
  GapsEstimate estimate;
  estimate.range = KeptRange(kept);
  estimate.reasonCount = std::min<uint8_t>(kept.reasonCount, 2);
  for (size_t i = 0; i < estimate.reasonCount; ++i) {
    GapsBound& bound = estimate.reasons[i];
    bound.label = static_cast<GapsLabel>(kept.labels[i] & ~kEstimatedBit);
    bound.estimated = (kept.labels[i] & kEstimatedBit) != 0;
    bound.rule = kept.rules[i];
    if (bound.estimated) {
      bound.years = KeptValueYears(kept.values[i]);
    } else {
      // Only the date returns here; the bound's `years` keep their default, since KeepEstimate
      // didn't store them.
      bound.date = kept.values[i];
    }
  }
  return estimate;
}

YearRange KeptRange(const GapsKeptEstimate& kept) {
  return KeptYears(kept.range);
}

YearRange FactYears(const GapsFact& fact) {
  // Undoes the shift in FactOrder: 34618 - 32768 gives 1850. The years come from the fact alone,
  // without its estimate.
  const std::array<int16_t, 2> range = {
      static_cast<int16_t>(static_cast<int32_t>((fact.order >> 46) & 0xFFFF) -
                           32768),
      static_cast<int16_t>(static_cast<int32_t>((fact.order >> 30) & 0xFFFF) -
                           32768)};
  return KeptYears(range);
}

YearRange KeptYears(const std::array<int16_t, 2>& range) {
  return {KeptYear(range[0]), KeptYear(range[1])};
}

bool IsGapsIndividual(const GapsDatabase& database, int32_t rin) {
  // The range is tested before the record is read; 0, the mark for no record, fails here.
  if (rin < 1 || rin > database.individualCount) return false;
  return GapsIndividual(database, rin).sex != 'D';
}

bool IsEmptyIndividual(const IndividualRecord& individual) {
  // Testing the encoded bytes covers what the record format writes, with no list of fields to
  // maintain.
  uint8_t bytes[kIndividualRecordSize];
  EncodeIndividual(individual, bytes);
  return std::all_of(std::begin(bytes), std::end(bytes),
                     [](uint8_t b) { return b == 0; });
}

void CollectGaps(GapsDatabase& database, const std::vector<int32_t>& rins,
                 GapsPlan& plan) {
  // Numbers start at 1, so slot 0 goes unused; a negative count is taken as 0.
  std::vector<uint8_t> seen(
      static_cast<size_t>(std::max(database.individualCount, 0)) + 1, 0);
  std::vector<uint8_t> claimedMarriages(
      static_cast<size_t>(std::max(database.marriageCount, 0)) + 1, 0);
  Scratch scratch;
  for (int32_t rin : rins) {
    // The validity test must come first, as it keeps the index into `seen` in range. Repeated
    // numbers are skipped, so each individual is counted once.
    if (!IsGapsIndividual(database, rin) || seen[rin] != 0) continue;
    seen[rin] = 1;
    ++plan.individuals;
    CollectPerson(database, rin, claimedMarriages, scratch, plan);
  }
  GroupPlaces(database, plan);
}
