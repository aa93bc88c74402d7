// The rules that estimate the years of a missing date from the known dates
// around it: one table, each rule a span of years relative to one kind of
// known date. README's linden-sheet section shows the same table.
#ifndef LINDEN_SHEET_GAPS_RULES_H_
#define LINDEN_SHEET_GAPS_RULES_H_

#include <cstdint>
#include <span>
#include <string>

#include "database/records.h"
#include "dates/packed_date.h"

// The spans, in years.
constexpr int32_t kMotherAgeFirst = 14;   // a mother's age at a birth
constexpr int32_t kMotherAgeLast = 50;
constexpr int32_t kFatherAgeFirst = 14;   // a father's age at a birth
constexpr int32_t kFatherAgeLast = 70;
constexpr int32_t kMarriageAgeFirst = 14;  // an age at marriage
constexpr int32_t kMarriageAgeLast = 60;
constexpr int32_t kSpouseAgeGap = 30;      // between the births of spouses
constexpr int32_t kChildrenWithin = 30;    // births after the marriage
constexpr int32_t kChristeningWithin = 1;  // after the birth
constexpr int32_t kLifeSpan = 110;         // from birth to death
constexpr int32_t kBurialWithin = 1;       // after the death
constexpr int32_t kBirthAfterFather = 1;   // a birth after the father's death
constexpr int32_t kAboutYears = 5;         // "about" on either side

// A rule's open side.
constexpr int32_t kOpenSpan = INT32_MIN;

// Years far outside every stored year (1-4095, plus a dual offset) stand
// for an open end, so that spans can be added without care.
constexpr int32_t kNoEarliest = -1000000;
constexpr int32_t kNoLatest = 1000000;

struct YearRange {
  int32_t earliest = kNoEarliest;
  int32_t latest = kNoLatest;
};

inline bool HasEarliest(const YearRange& range) {
  return range.earliest > kNoEarliest;
}
inline bool HasLatest(const YearRange& range) {
  return range.latest < kNoLatest;
}
inline bool IsBounded(const YearRange& range) {
  return HasEarliest(range) || HasLatest(range);
}
inline bool IsConflict(const YearRange& range) {
  return range.earliest > range.latest;
}

// The dates a rule estimates.
enum class GapsEvent : uint8_t {
  kBirth,
  kChristening,
  kDeath,
  kBurial,
  kMarriage,
};

// The event of the individual's record behind one of the four own events;
// a marriage, which the record does not hold, reads as the birth.
inline IndividualEvent RecordEvent(GapsEvent event) {
  return event <= GapsEvent::kBurial ? static_cast<IndividualEvent>(event)
                                     : kBirthEvent;
}

// The known date a rule starts from. The individual's own events (a birth
// or a death estimated before may stand in for a missing one), its
// marriages, its children and spouses, its parents; for a marriage, the
// children and the spouse of that marriage.
enum class GapsSource : uint8_t {
  kBirth,
  kChristening,
  kDeath,
  kBurial,
  kMarriage,
  kChildBirthOfMother,
  kChildBirthOfFather,
  kChildBirthOfParent,  // a parent neither M nor F
  kSpouseBirth,
  kSpouseDeath,
  kParentsMarriage,
  kMotherBirth,
  kFatherBirth,
  kMotherDeath,
  kFatherDeath,
};

// The estimated date lies from `fromYears` to `toYears` after the known
// one (negative: before it); kOpenSpan leaves that side open.
struct RangeRule {
  GapsEvent target;
  GapsSource source;
  int32_t fromYears;
  int32_t toYears;
  const char* role;  // who the span is about ("a mother"), or ""
};

std::span<const RangeRule> RangeRules();

const char* GapsEventName(GapsEvent event);     // "birth", "marriage"
const char* GapsSourceName(GapsSource source);  // "child born"
// The span in words: "14 to 50 years before", "up to a year after",
// "not after it".
std::string SpanText(int32_t fromYears, int32_t toYears);

// The years a stored date stands for: its year (to the second year of a
// dual date), widened by kAboutYears for about, open before or after for
// before and after. False for a date without a year or with a status code.
inline bool DateYears(const PafDate& date, YearRange& years) {
  const PafDateFields fields = UnpackPafDate(date);
  if (fields.year == 0 || fields.monthCode > kLastMonthCode) return false;
  const int32_t first = fields.year;
  const int32_t last = fields.year + fields.dualYearOffset;
  years = YearRange{first, last};
  switch (fields.qualifier) {
    case kQualifierBefore: years.earliest = kNoEarliest; break;
    case kQualifierAfter: years.latest = kNoLatest; break;
    case kQualifierAbout:
      years.earliest = first - kAboutYears;
      years.latest = last + kAboutYears;
      break;
    default: break;
  }
  return true;
}

// "1850", "ABT 1850", "BEF 1850", "AFT 1850", "1700/1701".
std::string DateYearText(const PafDate& date);
// "1850", "1800-1834", "by 1836", "from 1800", "years unknown".
std::string RangeText(const YearRange& range);

// The known years moved by a rule's span.
YearRange ApplyRule(const RangeRule& rule, const YearRange& known);

#endif  // LINDEN_SHEET_GAPS_RULES_H_
