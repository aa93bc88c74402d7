/*
 * Turns the facts of a research plan into English phrases: what is missing, for whom, in which
 * years, where to look and why. The Append functions add to the caller's string and leave what it
 * already holds, so a report can build a line in one buffer. DescribeGapsFact puts the same pieces
 * into separate strings instead. The rule phrases are made at first use and then shared.
 */
#include "sheet/gaps_words.h"

#include <array>
#include <charconv>
#include <string_view>

#include "dates/packed_date.h"
#include "platform/cp437.h"

namespace {

constexpr std::string_view kNoReasons = "no known date to go by";

// Indexed by the numeric value of a bound's label, so the order here must follow that enum.
constexpr std::array<std::string_view, 21> kLabels = {
    "birth",           "christening",
    "death",           "burial",
    "marriage",        "child born",
    "child christened", "spouse born",
    "spouse christened", "spouse's death",
    "parents' marriage", "mother born",
    "mother christened", "mother's death",
    "father born",     "father christened",
    "father's death",  "estimated birth",
    "estimated christening", "estimated death",
    "estimated burial"};

// Indexed by a date fact's part, so 0 reads "date" and 4 "day and month".
constexpr std::array<std::string_view, 5> kDateParts = {
    "date", "year", "day", "month", "day and month"};

const char* PlaceName(GapsEvent event) {
  switch (event) {
    case GapsEvent::kChristening: return "christening place";
    case GapsEvent::kDeath: return "death place";
    case GapsEvent::kBurial: return "burial place";
    case GapsEvent::kMarriage: return "marriage place";
    default: return "birth place";
  }
}

// The role and span of each rule in words, made once: ": a mother 14 to
// 50 years before".
const std::string& RuleWords(uint8_t index) {
  // Built once, on the first call, and kept in table order, so `index` is the rule's place in
  // RangeRules(). The caller has to keep it below the table's size.
  static const std::vector<std::string> words = [] {
    std::vector<std::string> all;
    for (const RangeRule& rule : RangeRules()) {
      std::string text = ": ";
      if (*rule.role != '\0') text += std::string(rule.role) + " ";
      all.push_back(text + SpanText(rule.fromYears, rule.toYears));
    }
    return all;
  }();
  return words[index];
}

}  // namespace

void AppendNumber(std::string& out, int64_t number) {
  // The longest number, INT64_MIN, takes 20 characters. to_chars writes no terminating zero, so
  // the length comes from its end pointer.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
}

void AppendFullName(std::string& out, GapsDatabase& database, int32_t rin) {
  const IndividualRecord& individual = GapsIndividual(database, rin);
  const NameRef parts[] = {individual.given1, individual.given2,
                           individual.given3, individual.surname,
                           individual.title};
  // Spaces go between parts only, so the test is against where this name starts: the caller's
  // string may hold text already.
  const size_t start = out.size();
  for (size_t i = 0; i < 5; ++i) {
    const std::string_view part = GapsNameText(database, parts[i]);
    if (part.empty()) continue;
    if (out.size() > start) out += ' ';
    const size_t at = out.size();
    out += part;
    // Part 3 is the surname, capitalized in place: Karl and Weber read "Karl WEBER".
    if (i == 3) {
      for (size_t c = at; c < out.size(); ++c) out[c] = UpperCaseLetter(out[c]);
    }
  }
  if (out.size() == start) out += "(no name)";
}

// `part` has two meanings: for a date it picks an entry of kDateParts, for a place it is a mask
// with bit 0 for part 1 up to bit 3 for part 4.
void AppendWhat(std::string& out, const GapsFact& fact) {
  switch (fact.what) {
    case GapsWhat::kGivenName: out += "given name"; return;
    case GapsWhat::kParents: out += "parents (end of line)"; return;
    case GapsWhat::kFather: out += "father"; return;
    case GapsWhat::kMother: out += "mother"; return;
    case GapsWhat::kWife: out += "wife"; return;
    case GapsWhat::kHusband: out += "husband"; return;
    case GapsWhat::kSpouse: out += "spouse"; return;
    case GapsWhat::kDate:
      out += GapsEventName(fact.event);
      out += ' ';
      out += kDateParts[fact.part % kDateParts.size()];
      return;
    case GapsWhat::kPlace: break;
  }
  out += GapsEventName(fact.event);
  int missing[4];
  size_t count = 0;
  // A mask of 1011 in binary collects 1, 2 and 4 and reads "place parts 1, 2 and 4"; with all four
  // bits set it is just "place".
  for (int part = 0; part < 4; ++part) {
    if ((fact.part >> part) & 1) missing[count++] = part + 1;
  }
  if (count == 4) {
    out += " place";
    return;
  }
  out += count == 1 ? " place part " : " place parts ";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += i + 1 == count ? " and " : ", ";
    out += static_cast<char>('0' + missing[i]);
  }
}

// Words a range as RangeText in gaps_rules.cc does; a change to one has to be made in both to keep
// them alike.
void AppendRange(std::string& out, const YearRange& range) {
  const bool early = HasEarliest(range);
  const bool late = HasLatest(range);
  if (IsConflict(range)) {
    out += "no year fits (from ";
    AppendNumber(out, range.earliest);
    out += ", by ";
    AppendNumber(out, range.latest);
    out += ')';
  } else if (early && late) {
    AppendNumber(out, range.earliest);
    if (range.earliest != range.latest) {
      out += '-';
      AppendNumber(out, range.latest);
    }
  } else if (early) {
    out += "from ";
    AppendNumber(out, range.earliest);
  } else if (late) {
    out += "by ";
    AppendNumber(out, range.latest);
  } else {
    out += "years unknown";
  }
}

void AppendReason(std::string& out, const GapsBound& bound) {
  out += kLabels[static_cast<size_t>(bound.label) % kLabels.size()];
  out += ' ';
  // An estimated bound shows its range of years, as in "estimated birth 1830-1861"; the others
  // quote the date with its qualifier.
  if (bound.estimated) {
    AppendRange(out, bound.years);
  } else {
    const PafDateFields fields = UnpackPafDate(bound.date);
    switch (fields.qualifier) {
      case kQualifierBefore: out += "BEF "; break;
      case kQualifierAbout: out += "ABT "; break;
      case kQualifierAfter: out += "AFT "; break;
      default: break;
    }
    AppendNumber(out, fields.year);
    if (fields.dualYearOffset != 0) {
      out += '/';
      AppendNumber(out, fields.year + fields.dualYearOffset);
    }
  }
  // kNoRule leaves the date alone, as in "birth BEF 1880".
  if (bound.rule != kNoRule && bound.rule < RangeRules().size()) {
    out += RuleWords(bound.rule);
  }
}

void AppendReasons(std::string& out, const GapsEstimate& estimate) {
  if (estimate.reasonCount == 0) {
    out += kNoReasons;
    return;
  }
  // The first reason must be the one behind the earliest year and the second the one behind the
  // latest, as in "christening 1900: up to a year before, so from 1899; but death 1850: up to 110
  // years before, so by 1850".
  if (IsConflict(estimate.range) && estimate.reasonCount == 2) {
    AppendReason(out, estimate.reasons[0]);
    out += ", so from ";
    AppendNumber(out, estimate.range.earliest);
    out += "; but ";
    AppendReason(out, estimate.reasons[1]);
    out += ", so by ";
    AppendNumber(out, estimate.range.latest);
    return;
  }
  for (size_t i = 0; i < estimate.reasonCount; ++i) {
    if (i > 0) out += "; ";
    AppendReason(out, estimate.reasons[i]);
  }
}

void AppendPlace(std::string& out, GapsDatabase& database,
                 const GapsPlace& place) {
  bool first = true;
  for (NameRef ref : place.parts) {
    // The first zero ref ends the place, so a place of zeros adds nothing.
    if (ref == 0) break;
    if (!first) out += ", ";
    first = false;
    out += GapsNameText(database, ref);
  }
}

// Cases that break have added only a possessive, which the last line completes, as in "father's
// birth place". The others return because nothing is left to add.
void AppendPlaceSource(std::string& out, GapsPlaceSource source) {
  switch (source.whose) {
    case GapsWhose::kNone: return;
    case GapsWhose::kOwn: out += PlaceName(source.event); return;
    case GapsWhose::kOtherMarriage: out += "place of another marriage"; return;
    case GapsWhose::kSpouse: out += "spouse's "; break;
    case GapsWhose::kParentsMarriage: out += "parents' marriage place"; return;
    case GapsWhose::kFather: out += "father's "; break;
    case GapsWhose::kMother: out += "mother's "; break;
    case GapsWhose::kFirstChild:
      out += PlaceName(source.event);
      out += " of the first child";
      return;
    case GapsWhose::kChild:
      out += PlaceName(source.event);
      out += " of a child";
      return;
  }
  out += PlaceName(source.event);
}

GapsFactText DescribeGapsFact(GapsDatabase& database, const GapsPlan& plan,
                              const GapsFact& fact) {
  GapsFactText text;
  text.rin = fact.rin;
  AppendFullName(text.name, database, fact.rin);
  AppendWhat(text.what, fact);
  if (FactSpouse(fact) != 0) {
    AppendFullName(text.with, database, FactSpouse(fact));
    text.with += " (RIN ";
    AppendNumber(text.with, FactSpouse(fact));
    text.with += ')';
  }
  text.mrin = FactMrin(fact);
  const GapsEstimate estimate = KeptEstimate(plan.estimates[fact.estimate]);
  text.estimate.range = estimate.range;
  // Reasons stay separate here, without the "so from" and "but" that AppendReasons adds for a
  // conflict.
  for (size_t i = 0; i < estimate.reasonCount; ++i) {
    std::string reason;
    AppendReason(reason, estimate.reasons[i]);
    text.estimate.reasons.push_back(reason);
  }
  AppendPlace(text.place, database, plan.places[fact.place]);
  AppendPlaceSource(text.placeSource, FactSource(fact));
  return text;
}
