#include "sheet/gaps_plan.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "dates/packed_date.h"
#include "platform/cp437.h"

namespace {

constexpr int32_t kLastStatusCode = 24;
constexpr std::array<GapsEvent, 4> kOwnEvents = {
    GapsEvent::kBirth, GapsEvent::kChristening, GapsEvent::kDeath,
    GapsEvent::kBurial};

using PlaceRefs = std::array<NameRef, 4>;

// One marriage of the individual's chain, shown on the worksheet when it
// names a spouse or a child.
struct MarriageView {
  int32_t ref = 0;
  const MarriageRecord* record = nullptr;
  bool shown = false;
  int32_t spouse = 0;             // an individual of the database, or 0
  std::vector<int32_t> children;  // in worksheet order, deleted ones left out
};

// The individual and the records around it that the plan looks at.
struct PersonView {
  int32_t rin = 0;
  const IndividualRecord* self = nullptr;
  const MarriageRecord* parents = nullptr;  // none: nullptr
  int32_t father = 0;                       // 0: missing
  int32_t mother = 0;
  std::vector<MarriageView> marriages;  // in chain order
};

// A known date (or a date estimated before) that a rule starts from.
struct KnownYears {
  YearRange years;
  const char* label = "";  // "child born", "estimated birth"
  PafDate date{};          // its text, unless estimated
  bool estimated = false;  // then the text is the range
};

// The dates of the individual's relatives that the rules start from: of
// all its marriages, or of the one marriage being estimated.
struct RelativeDates {
  std::vector<KnownYears> marriages;
  std::vector<KnownYears> children;
  std::vector<KnownYears> spouseBirths;
  std::vector<KnownYears> spouseDeaths;
  std::vector<KnownYears> parentsMarriage;
  std::vector<KnownYears> motherBirth;
  std::vector<KnownYears> fatherBirth;
  std::vector<KnownYears> motherDeath;
  std::vector<KnownYears> fatherDeath;
};

// Own events estimated before the current one, where their date has no
// exact year; they stand in for that date in the later rules.
using StandIns = std::array<std::optional<YearRange>, 4>;

size_t EventIndex(GapsEvent event) { return static_cast<size_t>(event); }

const PafDate& EventDate(const IndividualRecord& individual,
                         GapsEvent event) {
  switch (event) {
    case GapsEvent::kChristening: return individual.christeningDate;
    case GapsEvent::kDeath: return individual.deathDate;
    case GapsEvent::kBurial: return individual.burialDate;
    default: return individual.birthDate;
  }
}

PlaceRefs EventPlace(const IndividualRecord& r, GapsEvent event) {
  switch (event) {
    case GapsEvent::kChristening:
      return {r.christeningPlace1, r.christeningPlace2, r.christeningPlace3,
              r.christeningPlace4};
    case GapsEvent::kDeath:
      return {r.deathPlace1, r.deathPlace2, r.deathPlace3, r.deathPlace4};
    case GapsEvent::kBurial:
      return {r.burialPlace1, r.burialPlace2, r.burialPlace3, r.burialPlace4};
    default:
      return {r.birthPlace1, r.birthPlace2, r.birthPlace3, r.birthPlace4};
  }
}

PlaceRefs MarriagePlace(const MarriageRecord& m) {
  return {m.marriagePlace1, m.marriagePlace2, m.marriagePlace3,
          m.marriagePlace4};
}

const char* PlaceName(GapsEvent event) {
  switch (event) {
    case GapsEvent::kChristening: return "christening place";
    case GapsEvent::kDeath: return "death place";
    case GapsEvent::kBurial: return "burial place";
    case GapsEvent::kMarriage: return "marriage place";
    default: return "birth place";
  }
}

// ----- the records around the individual

bool Contains(const std::vector<int32_t>& values, int32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::vector<int32_t> Children(GapsDatabase& database, int32_t first,
                              int32_t parent) {
  std::vector<int32_t> visited;
  std::vector<int32_t> children;
  int32_t rin = first;
  while (rin >= 1 && rin <= database.individualCount &&
         visited.size() < static_cast<size_t>(kGapsMostChildren) &&
         !Contains(visited, rin)) {
    visited.push_back(rin);
    const IndividualRecord& child = GapsIndividual(database, rin);
    if (child.sex != 'D' && rin != parent) children.push_back(rin);
    rin = child.nextSibling;
  }
  // The worksheet lists the children from the end of the chain.
  std::reverse(children.begin(), children.end());
  return children;
}

PersonView ViewPerson(GapsDatabase& database, int32_t rin) {
  PersonView view;
  view.rin = rin;
  view.self = &GapsIndividual(database, rin);
  const IndividualRecord& self = *view.self;
  if (self.parentsMarriage >= 1 &&
      self.parentsMarriage <= database.marriageCount) {
    view.parents = &GapsMarriage(database, self.parentsMarriage);
    const int32_t husband = view.parents->husband;
    const int32_t wife = view.parents->wife;
    if (husband != rin && IsGapsIndividual(database, husband)) {
      view.father = husband;
    }
    if (wife != rin && IsGapsIndividual(database, wife)) view.mother = wife;
  }
  const bool male = self.sex == 'M';
  std::vector<int32_t> visited;
  int32_t ref = self.firstMarriage;
  while (ref >= 1 && ref <= database.marriageCount &&
         visited.size() < static_cast<size_t>(kGapsMostMarriages) &&
         !Contains(visited, ref)) {
    visited.push_back(ref);
    const MarriageRecord& marriage = GapsMarriage(database, ref);
    MarriageView married;
    married.ref = ref;
    married.record = &marriage;
    const int32_t spouse = male ? marriage.wife : marriage.husband;
    married.shown = spouse != 0 || marriage.firstChild != 0;
    if (spouse != rin && IsGapsIndividual(database, spouse)) {
      married.spouse = spouse;
    }
    married.children = Children(database, marriage.firstChild, rin);
    view.marriages.push_back(std::move(married));
    ref = male ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
  return view;
}

// ----- estimates

void AddDate(std::vector<KnownYears>& known, const PafDate& date,
             const char* label) {
  YearRange years;
  if (DateYears(date, years)) known.push_back({years, label, date, false});
}

// A relative's birth; without a year, the christening stands in for it
// (the same year or the year before).
void AddBirth(std::vector<KnownYears>& known, const IndividualRecord& relative,
              const char* label, const char* christenedLabel) {
  YearRange years;
  if (DateYears(relative.birthDate, years)) {
    known.push_back({years, label, relative.birthDate, false});
  } else if (DateYears(relative.christeningDate, years)) {
    if (HasEarliest(years)) years.earliest -= kChristeningWithin;
    known.push_back({years, christenedLabel, relative.christeningDate, false});
  }
}

RelativeDates CollectRelatives(GapsDatabase& database, const PersonView& view,
                               const MarriageView* marriage) {
  RelativeDates dates;
  std::vector<const MarriageView*> marriages;
  if (marriage != nullptr) {
    marriages.push_back(marriage);
  } else {
    for (const MarriageView& m : view.marriages) marriages.push_back(&m);
  }
  for (const MarriageView* m : marriages) {
    AddDate(dates.marriages, m->record->marriageDate, "marriage");
    for (int32_t child : m->children) {
      AddBirth(dates.children, GapsIndividual(database, child), "child born",
               "child christened");
    }
    if (m->spouse != 0) {
      const IndividualRecord& spouse = GapsIndividual(database, m->spouse);
      AddBirth(dates.spouseBirths, spouse, "spouse born", "spouse christened");
      AddDate(dates.spouseDeaths, spouse.deathDate, "spouse's death");
    }
  }
  if (view.parents != nullptr) {
    AddDate(dates.parentsMarriage, view.parents->marriageDate,
            "parents' marriage");
  }
  if (view.mother != 0) {
    const IndividualRecord& mother = GapsIndividual(database, view.mother);
    AddBirth(dates.motherBirth, mother, "mother born", "mother christened");
    AddDate(dates.motherDeath, mother.deathDate, "mother's death");
  }
  if (view.father != 0) {
    const IndividualRecord& father = GapsIndividual(database, view.father);
    AddBirth(dates.fatherBirth, father, "father born", "father christened");
    AddDate(dates.fatherDeath, father.deathDate, "father's death");
  }
  return dates;
}

constexpr std::array<const char*, 4> kEstimatedLabels = {
    "estimated birth", "estimated christening", "estimated death",
    "estimated burial"};

// The individual's own event: as estimated before when that stands in for
// it, else its stored date.
std::vector<KnownYears> OwnEvent(const IndividualRecord& self,
                                 GapsEvent event, const StandIns& standIns) {
  std::vector<KnownYears> known;
  const size_t index = EventIndex(event);
  if (standIns[index]) {
    known.push_back({*standIns[index], kEstimatedLabels[index], {}, true});
  } else {
    AddDate(known, EventDate(self, event), GapsEventName(event));
  }
  return known;
}

GapsEvent OwnEventOf(GapsSource source) {
  switch (source) {
    case GapsSource::kChristening: return GapsEvent::kChristening;
    case GapsSource::kDeath: return GapsEvent::kDeath;
    case GapsSource::kBurial: return GapsEvent::kBurial;
    default: return GapsEvent::kBirth;
  }
}

// Which of the child rules counts: a marriage's counts its children
// whoever the individual is; the others go by the individual's sex.
GapsSource ChildRule(const IndividualRecord& self, GapsEvent target) {
  if (target != GapsEvent::kMarriage && self.sex == 'F') {
    return GapsSource::kChildBirthOfMother;
  }
  if (target != GapsEvent::kMarriage && self.sex == 'M') {
    return GapsSource::kChildBirthOfFather;
  }
  return GapsSource::kChildBirthOfParent;
}

// One side of the range and the known date (and rule) that set it.
struct Bound {
  int id = -1;  // -1: not set
  const RangeRule* rule = nullptr;  // nullptr: the fact's own date
  KnownYears known;
};

struct Meeting {
  YearRange range;
  Bound earliest;
  Bound latest;
  int next = 0;
};

void Meet(Meeting& meeting, const YearRange& years, const RangeRule* rule,
          const KnownYears& known) {
  const int id = meeting.next++;
  if (HasEarliest(years) && years.earliest > meeting.range.earliest) {
    meeting.range.earliest = years.earliest;
    meeting.earliest = {id, rule, known};
  }
  if (HasLatest(years) && years.latest < meeting.range.latest) {
    meeting.range.latest = years.latest;
    meeting.latest = {id, rule, known};
  }
}

// "child born 1850: a mother 14 to 50 years before", "birth BEF 1830".
std::string Reason(const Bound& bound) {
  const KnownYears& known = bound.known;
  std::string reason = std::string(known.label) + " " +
                       (known.estimated ? RangeText(known.years)
                                        : DateYearText(known.date));
  if (bound.rule == nullptr) return reason;
  reason += ": ";
  if (*bound.rule->role != '\0') reason += std::string(bound.rule->role) + " ";
  return reason + SpanText(bound.rule->fromYears, bound.rule->toYears);
}

GapsEstimate Finish(const Meeting& meeting) {
  GapsEstimate estimate;
  estimate.range = meeting.range;
  if (meeting.earliest.id >= 0) {
    estimate.reasons.push_back(Reason(meeting.earliest));
  }
  if (meeting.latest.id >= 0 && meeting.latest.id != meeting.earliest.id) {
    estimate.reasons.push_back(Reason(meeting.latest));
  }
  return estimate;
}

bool HasExactYear(const PafDate& date) {
  YearRange years;
  return DateYears(date, years) &&
         UnpackPafDate(date).qualifier == kQualifierExact;
}

// The years of `target`: its own date when it holds an exact year; else
// where its own qualified date and every rule meet. The reasons are the
// facts that set the earliest and the latest year.
GapsEstimate EstimateYears(const PersonView& view,
                           const RelativeDates& relatives, GapsEvent target,
                           const MarriageView* marriage,
                           const StandIns& standIns) {
  Meeting meeting;
  const IndividualRecord& self = *view.self;
  const PafDate& own = marriage != nullptr ? marriage->record->marriageDate
                                           : EventDate(self, target);
  YearRange ownYears;
  if (DateYears(own, ownYears)) {
    Meet(meeting, ownYears, nullptr,
         {ownYears, GapsEventName(target), own, false});
    if (HasExactYear(own)) return Finish(meeting);
  }
  const GapsSource childRule = ChildRule(self, target);
  for (const RangeRule& rule : RangeRules()) {
    if (rule.target != target) continue;
    std::vector<KnownYears> ownEvent;
    const std::vector<KnownYears>* known = &ownEvent;
    switch (rule.source) {
      case GapsSource::kBirth:
      case GapsSource::kChristening:
      case GapsSource::kDeath:
      case GapsSource::kBurial:
        ownEvent = OwnEvent(self, OwnEventOf(rule.source), standIns);
        break;
      case GapsSource::kMarriage: known = &relatives.marriages; break;
      case GapsSource::kChildBirthOfMother:
      case GapsSource::kChildBirthOfFather:
      case GapsSource::kChildBirthOfParent:
        if (rule.source == childRule) known = &relatives.children;
        break;
      case GapsSource::kSpouseBirth: known = &relatives.spouseBirths; break;
      case GapsSource::kSpouseDeath: known = &relatives.spouseDeaths; break;
      case GapsSource::kParentsMarriage:
        known = &relatives.parentsMarriage;
        break;
      case GapsSource::kMotherBirth: known = &relatives.motherBirth; break;
      case GapsSource::kFatherBirth: known = &relatives.fatherBirth; break;
      case GapsSource::kMotherDeath: known = &relatives.motherDeath; break;
      case GapsSource::kFatherDeath: known = &relatives.fatherDeath; break;
    }
    for (const KnownYears& date : *known) {
      const YearRange moved = ApplyRule(rule, date.years);
      if (IsBounded(moved)) Meet(meeting, moved, &rule, date);
    }
  }
  return Finish(meeting);
}

// ----- what is missing

// "date", "year", "day", "month", "day and month", or "" when the date
// shows no rule (a status text shows none either).
std::string MissingDatePart(const PafDate& date) {
  const PafDateFields fields = UnpackPafDate(date);
  if (fields.monthCode > kLastStatusCode) return "date";
  if (fields.monthCode > kLastMonthCode) return "";
  if (fields.year == 0) {
    return fields.monthCode != 0 || fields.day != 0 ? "year" : "date";
  }
  if (fields.monthCode == 0 && fields.day == 0) return "day and month";
  if (fields.monthCode == 0) return "month";
  if (fields.day == 0) return "day";
  return "";
}

// "place", "place part 4", "place parts 2 and 4", or "" when every part is
// there.
std::string MissingPlaceParts(const PlaceRefs& refs) {
  std::vector<int> missing;
  for (int part = 0; part < 4; ++part) {
    if (refs[part] == 0) missing.push_back(part + 1);
  }
  if (missing.empty()) return "";
  if (missing.size() == 4) return "place";
  std::string text = missing.size() == 1 ? "place part " : "place parts ";
  for (size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
    text += std::to_string(missing[i]);
  }
  return text;
}

// ----- where to look

struct PlaceChoice {
  std::string text;
  std::string source;
  std::string key;
};

// The known parts of a place, and where it came from (the pieces of
// `source` joined); false when it has none.
bool TryPlace(GapsDatabase& database, const PlaceRefs& refs,
              PlaceChoice& choice,
              std::initializer_list<std::string_view> source) {
  std::array<const std::string*, 4> parts{};
  size_t count = 0;
  for (NameRef ref : refs) {
    const std::string& text = GapsNameText(database, ref);
    if (!text.empty()) parts[count++] = &text;
  }
  if (count == 0) return false;
  choice = PlaceChoice{};
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) choice.text += ", ";
    choice.text += *parts[i];
  }
  for (size_t i = count; i-- > 0;) {
    choice.key += UpperCaseLetters(*parts[i]);
    choice.key += '\0';
  }
  for (std::string_view piece : source) choice.source += piece;
  return true;
}

bool TryEvents(GapsDatabase& database, int32_t rin, std::string_view whose,
               PlaceChoice& choice) {
  if (rin == 0) return false;
  const IndividualRecord& individual = GapsIndividual(database, rin);
  for (GapsEvent event : kOwnEvents) {
    if (TryPlace(database, EventPlace(individual, event), choice,
                 {whose, PlaceName(event)})) {
      return true;
    }
  }
  return false;
}

// The nearest known place for a fact of `event` (or of `marriage`): the
// fact's own place when partly known, the individual's other events, its
// marriages, its spouses', its parents' and its children's.
PlaceChoice NearestPlace(GapsDatabase& database, const PersonView& view,
                         GapsEvent event, const MarriageView* marriage) {
  PlaceChoice choice;
  const IndividualRecord& self = *view.self;
  if (marriage != nullptr) {
    if (TryPlace(database, MarriagePlace(*marriage->record), choice,
                 {"marriage place"})) {
      return choice;
    }
  }
  if (marriage == nullptr && TryPlace(database, EventPlace(self, event),
                                      choice, {PlaceName(event)})) {
    return choice;
  }
  for (GapsEvent own : kOwnEvents) {
    if (marriage == nullptr && own == event) continue;
    if (TryPlace(database, EventPlace(self, own), choice, {PlaceName(own)})) {
      return choice;
    }
  }
  for (const MarriageView& m : view.marriages) {
    if (&m == marriage) continue;
    const char* source =
        marriage != nullptr ? "place of another marriage" : "marriage place";
    if (TryPlace(database, MarriagePlace(*m.record), choice, {source})) {
      return choice;
    }
  }
  std::vector<const MarriageView*> families;
  if (marriage != nullptr) families.push_back(marriage);
  for (const MarriageView& m : view.marriages) {
    if (marriage == nullptr) families.push_back(&m);
  }
  for (const MarriageView* m : families) {
    if (TryEvents(database, m->spouse, "spouse's ", choice)) return choice;
  }
  if (view.parents != nullptr &&
      TryPlace(database, MarriagePlace(*view.parents), choice,
               {"parents' marriage place"})) {
    return choice;
  }
  if (TryEvents(database, view.father, "father's ", choice)) return choice;
  if (TryEvents(database, view.mother, "mother's ", choice)) return choice;
  bool first = true;
  for (const MarriageView* m : families) {
    for (int32_t child : m->children) {
      const IndividualRecord& record = GapsIndividual(database, child);
      const char* whose = first ? " of the first child" : " of a child";
      first = false;
      for (GapsEvent kind : {GapsEvent::kBirth, GapsEvent::kChristening}) {
        if (TryPlace(database, EventPlace(record, kind), choice,
                     {PlaceName(kind), whose})) {
          return choice;
        }
      }
    }
  }
  return PlaceChoice{};
}

// ----- the facts of one individual

struct PersonFacts {
  GapsDatabase& database;
  const PersonView& view;
  const std::string& name;
  GapsPlan& plan;
};

void AddFact(PersonFacts& person, std::string what,
             const GapsEstimate& estimate, const PlaceChoice& place,
             std::string with = "", int32_t mrin = 0) {
  GapsFact fact;
  fact.rin = person.view.rin;
  fact.name = person.name;
  fact.what = std::move(what);
  fact.with = std::move(with);
  fact.mrin = mrin;
  fact.estimate = estimate;
  fact.place = place.text;
  fact.placeSource = place.source;
  fact.placeKey = place.key;
  person.plan.facts.push_back(std::move(fact));
}

void AddEventFacts(PersonFacts& person, GapsEvent event,
                   const GapsEstimate& estimate) {
  const IndividualRecord& self = *person.view.self;
  const std::string datePart = MissingDatePart(EventDate(self, event));
  const std::string placePart = MissingPlaceParts(EventPlace(self, event));
  if (datePart.empty() && placePart.empty()) return;
  const PlaceChoice place =
      NearestPlace(person.database, person.view, event, nullptr);
  const std::string eventName = GapsEventName(event);
  if (!datePart.empty()) {
    AddFact(person, eventName + " " + datePart, estimate, place);
  }
  if (!placePart.empty()) {
    AddFact(person, eventName + " " + placePart, estimate, place);
  }
}

void AddParentFacts(PersonFacts& person, const GapsEstimate& birth) {
  const PersonView& view = person.view;
  if (view.father != 0 && view.mother != 0) return;
  const PlaceChoice place =
      NearestPlace(person.database, view, GapsEvent::kBirth, nullptr);
  if (view.father == 0 && view.mother == 0) {
    AddFact(person, "parents (end of line)", birth, place);
    person.plan.endOfLine.push_back({view.rin, person.name, birth, place.text});
    return;
  }
  AddFact(person, view.father == 0 ? "father" : "mother", birth, place);
}

void AddMarriageFacts(PersonFacts& person, const MarriageView& marriage) {
  GapsDatabase& database = person.database;
  const IndividualRecord& self = *person.view.self;
  const GapsEstimate estimate = EstimateYears(
      person.view, CollectRelatives(database, person.view, &marriage),
      GapsEvent::kMarriage, &marriage, StandIns{});
  const PlaceChoice place =
      NearestPlace(database, person.view, GapsEvent::kMarriage, &marriage);
  std::string with;
  int32_t mrin = 0;
  if (marriage.spouse != 0) {
    with = GapsFullName(database, GapsIndividual(database, marriage.spouse)) +
           " (RIN " + std::to_string(marriage.spouse) + ")";
  } else {
    mrin = marriage.ref;
    const char* spouse = self.sex == 'M'   ? "wife"
                         : self.sex == 'F' ? "husband"
                                           : "spouse";
    AddFact(person, spouse, estimate, place, "", mrin);
  }
  const std::string datePart = MissingDatePart(marriage.record->marriageDate);
  const std::string placePart =
      MissingPlaceParts(MarriagePlace(*marriage.record));
  if (!datePart.empty()) {
    AddFact(person, "marriage " + datePart, estimate, place, with, mrin);
  }
  if (!placePart.empty()) {
    AddFact(person, "marriage " + placePart, estimate, place, with, mrin);
  }
}

void CollectPerson(GapsDatabase& database, int32_t rin,
                   std::unordered_set<int32_t>& claimedMarriages,
                   GapsPlan& plan) {
  const PersonView view = ViewPerson(database, rin);
  const IndividualRecord& self = *view.self;
  const std::string name = GapsFullName(database, self);
  PersonFacts person{database, view, name, plan};

  // Each event in turn; one without an exact year stands in, as
  // estimated, for the rules of the later ones (when the rules made more
  // of it than its own date says).
  const RelativeDates relatives = CollectRelatives(database, view, nullptr);
  std::array<GapsEstimate, 4> events;
  StandIns standIns;
  for (GapsEvent event : kOwnEvents) {
    GapsEstimate& estimate = events[EventIndex(event)];
    estimate = EstimateYears(view, relatives, event, nullptr, standIns);
    YearRange own;
    const bool dated = DateYears(EventDate(self, event), own);
    if (!HasExactYear(EventDate(self, event)) && IsBounded(estimate.range) &&
        !IsConflict(estimate.range) &&
        !(dated && own.earliest == estimate.range.earliest &&
          own.latest == estimate.range.latest)) {
      standIns[EventIndex(event)] = estimate.range;
    }
  }
  const GapsEstimate& birth = events[EventIndex(GapsEvent::kBirth)];

  if (GapsNameText(database, self.given1).empty()) {
    AddFact(person, "given name", birth,
            NearestPlace(database, view, GapsEvent::kBirth, nullptr));
  }
  AddEventFacts(person, GapsEvent::kBirth, birth);
  AddParentFacts(person, birth);
  for (GapsEvent event : {GapsEvent::kChristening, GapsEvent::kDeath,
                          GapsEvent::kBurial}) {
    AddEventFacts(person, event, events[EventIndex(event)]);
  }
  for (const MarriageView& marriage : view.marriages) {
    if (!marriage.shown || !claimedMarriages.insert(marriage.ref).second) {
      continue;
    }
    AddMarriageFacts(person, marriage);
  }
}

}  // namespace

bool IsGapsIndividual(GapsDatabase& database, int32_t rin) {
  if (rin < 1 || rin > database.individualCount) return false;
  return GapsIndividual(database, rin).sex != 'D';
}

bool IsEmptyIndividual(const IndividualRecord& individual) {
  uint8_t bytes[kIndividualRecordSize];
  EncodeIndividual(individual, bytes);
  return std::all_of(std::begin(bytes), std::end(bytes),
                     [](uint8_t b) { return b == 0; });
}

void CollectGaps(GapsDatabase& database, const std::vector<int32_t>& rins,
                 GapsPlan& plan) {
  std::unordered_set<int32_t> seen;
  std::unordered_set<int32_t> claimedMarriages;
  for (int32_t rin : rins) {
    if (!IsGapsIndividual(database, rin) || !seen.insert(rin).second) continue;
    ++plan.individuals;
    CollectPerson(database, rin, claimedMarriages, plan);
  }
}

std::string GapsFullName(GapsDatabase& database,
                         const IndividualRecord& individual) {
  std::string name;
  auto add = [&name](const std::string& part) {
    if (part.empty()) return;
    if (!name.empty()) name += ' ';
    name += part;
  };
  add(GapsNameText(database, individual.given1));
  add(GapsNameText(database, individual.given2));
  add(GapsNameText(database, individual.given3));
  add(UpperCaseLetters(GapsNameText(database, individual.surname)));
  add(GapsNameText(database, individual.title));
  return name.empty() ? "(no name)" : name;
}
