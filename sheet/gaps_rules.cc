/*
 * Holds the table of year spans between life events, moves a known range of years by one of its
 * rows, and puts spans, dates and ranges into words. A row gives the target as an offset from the
 * source, so negative numbers lie before it: with a child born in 1880, the row for a mother's
 * birth, -50 to -14, gives 1830-1866. ApplyRule handles one rule at a time; narrowing several
 * results to one range is left to the caller. The functions share no changing state.
 */
#include "sheet/gaps_rules.h"

#include <array>
#include <cstdlib>

#include "dates/packed_date.h"

namespace {

using E = GapsEvent;
using S = GapsSource;

// Read as: the target lies from `fromYears` to `toYears` after the source.
constexpr std::array<RangeRule, 29> kRules = {{
    {E::kBirth, S::kChristening, -kChristeningWithin, 0, ""},
    {E::kBirth, S::kDeath, -kLifeSpan, 0, ""},
    {E::kBirth, S::kBurial, -(kLifeSpan + kBurialWithin), 0, ""},
    {E::kBirth, S::kMarriage, -kMarriageAgeLast, -kMarriageAgeFirst, ""},
    {E::kBirth, S::kChildBirthOfMother, -kMotherAgeLast, -kMotherAgeFirst,
     "a mother"},
    {E::kBirth, S::kChildBirthOfFather, -kFatherAgeLast, -kFatherAgeFirst,
     "a father"},
    {E::kBirth, S::kChildBirthOfParent, -kFatherAgeLast, -kMotherAgeFirst,
     "a parent"},
    {E::kBirth, S::kSpouseBirth, -kSpouseAgeGap, kSpouseAgeGap, ""},
    {E::kBirth, S::kParentsMarriage, 0, kChildrenWithin, ""},
    {E::kBirth, S::kMotherBirth, kMotherAgeFirst, kMotherAgeLast, ""},
    {E::kBirth, S::kFatherBirth, kFatherAgeFirst, kFatherAgeLast, ""},
    {E::kBirth, S::kMotherDeath, kOpenSpan, 0, ""},
    {E::kBirth, S::kFatherDeath, kOpenSpan, kBirthAfterFather, ""},

    {E::kChristening, S::kBirth, 0, kChristeningWithin, ""},
    {E::kChristening, S::kDeath, kOpenSpan, 0, ""},

    {E::kDeath, S::kBirth, 0, kLifeSpan, ""},
    {E::kDeath, S::kChristening, 0, kLifeSpan, ""},
    {E::kDeath, S::kBurial, -kBurialWithin, 0, ""},
    {E::kDeath, S::kMarriage, 0, kOpenSpan, ""},
    {E::kDeath, S::kChildBirthOfMother, 0, kOpenSpan, "a mother"},
    {E::kDeath, S::kChildBirthOfFather, -kBirthAfterFather, kOpenSpan,
     "a father"},
    {E::kDeath, S::kChildBirthOfParent, -kBirthAfterFather, kOpenSpan,
     "a parent"},

    {E::kBurial, S::kDeath, 0, kBurialWithin, ""},

    {E::kMarriage, S::kBirth, kMarriageAgeFirst, kMarriageAgeLast, ""},
    {E::kMarriage, S::kSpouseBirth, kMarriageAgeFirst, kMarriageAgeLast, ""},
    {E::kMarriage, S::kChildBirthOfParent, -kChildrenWithin, 0, ""},
    {E::kMarriage, S::kDeath, kOpenSpan, 0, ""},
    {E::kMarriage, S::kSpouseDeath, kOpenSpan, 0, ""},
    {E::kMarriage, S::kBurial, kOpenSpan, 0, ""},
}};

// Expects a count above zero, so callers negate spans that lie before the source.
std::string Years(int32_t years) {
  return years == 1 ? "a year" : std::to_string(years) + " years";
}

std::string YearNumber(int32_t year) { return std::to_string(year); }

}  // namespace

// The view lasts as long as the program. A rule's position in the table is its number: RuleWords
// in gaps_words.cc looks its words up by it. The array size must match the rows, as too few rows
// would leave a last entry with a null role, which RuleWords reads through.
std::span<const RangeRule> RangeRules() { return kRules; }

const char* GapsEventName(GapsEvent event) {
  switch (event) {
    case E::kBirth: return "birth";
    case E::kChristening: return "christening";
    case E::kDeath: return "death";
    case E::kBurial: return "burial";
    case E::kMarriage: return "marriage";
  }
  return "";
}

const char* GapsSourceName(GapsSource source) {
  switch (source) {
    case S::kBirth: return "birth";
    case S::kChristening: return "christening";
    case S::kDeath: return "death";
    case S::kBurial: return "burial";
    case S::kMarriage: return "marriage";
    // The three child sources read alike; the rule's role, such as "a mother", tells which parent
    // the span is about.
    case S::kChildBirthOfMother:
    case S::kChildBirthOfFather:
    case S::kChildBirthOfParent: return "child born";
    case S::kSpouseBirth: return "spouse born";
    case S::kSpouseDeath: return "spouse's death";
    case S::kParentsMarriage: return "parents' marriage";
    case S::kMotherBirth: return "mother born";
    case S::kFatherBirth: return "father born";
    case S::kMotherDeath: return "mother's death";
    case S::kFatherDeath: return "father's death";
  }
  return "";
}

// Open sides go first, because kOpenSpan is INT32_MIN and can't be negated. Expects fromYears not
// above toYears.
std::string SpanText(int32_t fromYears, int32_t toYears) {
  if (fromYears == kOpenSpan && toYears == kOpenSpan) return "any time";
  if (fromYears == kOpenSpan) {
    if (toYears == 0) return "not after it";
    if (toYears > 0) return "not later than " + Years(toYears) + " after it";
    return "at least " + Years(-toYears) + " before it";
  }
  if (toYears == kOpenSpan) {
    if (fromYears == 0) return "not before it";
    if (fromYears < 0) {
      return "not earlier than " + Years(-fromYears) + " before it";
    }
    return "at least " + Years(fromYears) + " after it";
  }
  if (fromYears == 0 && toYears == 0) return "the same year";
  if (toYears <= 0) {
    if (toYears == 0) return "up to " + Years(-fromYears) + " before";
    // The side nearer the source is named first, so -50 and -14 read "14 to 50 years before".
    return std::to_string(-toYears) + " to " + Years(-fromYears) + " before";
  }
  if (fromYears >= 0) {
    if (fromYears == 0) return "up to " + Years(toYears) + " after";
    return std::to_string(fromYears) + " to " + Years(toYears) + " after";
  }
  // Only spans that reach to both sides come this far: -30 and 30 read "within 30 years".
  if (-fromYears == toYears) return "within " + Years(toYears);
  return Years(-fromYears) + " before to " + Years(toYears) + " after";
}

std::string DateYearText(const PafDate& date) {
  const PafDateFields fields = UnpackPafDate(date);
  std::string text;
  switch (fields.qualifier) {
    case kQualifierBefore: text = "BEF "; break;
    case kQualifierAbout: text = "ABT "; break;
    case kQualifierAfter: text = "AFT "; break;
    default: break;
  }
  text += YearNumber(fields.year);
  // A dual date keeps its second year as an offset: 1700 with 1 gives "1700/1701".
  if (fields.dualYearOffset != 0) {
    text += "/" + YearNumber(fields.year + fields.dualYearOffset);
  }
  return text;
}

std::string RangeText(const YearRange& range) {
  const bool early = HasEarliest(range);
  const bool late = HasLatest(range);
  // Tested first, since a conflict has both ends and would otherwise print as a reversed span such
  // as 1899-1850.
  if (IsConflict(range)) {
    return "no year fits (from " + YearNumber(range.earliest) + ", by " +
           YearNumber(range.latest) + ")";
  }
  if (early && late) {
    if (range.earliest == range.latest) return YearNumber(range.earliest);
    return YearNumber(range.earliest) + "-" + YearNumber(range.latest);
  }
  if (early) return "from " + YearNumber(range.earliest);
  if (late) return "by " + YearNumber(range.latest);
  return "years unknown";
}

// A side moves only when both the rule and the known range have it. An open end must not be
// shifted: -1000000 plus 14 would count as a real earliest year. So BEF 1880 moved by 14 to 60
// years gives no earliest and 1940 as latest.
YearRange ApplyRule(const RangeRule& rule, const YearRange& known) {
  YearRange moved;
  if (rule.fromYears != kOpenSpan && HasEarliest(known)) {
    moved.earliest = known.earliest + rule.fromYears;
  }
  if (rule.toYears != kOpenSpan && HasLatest(known)) {
    moved.latest = known.latest + rule.toYears;
  }
  return moved;
}
