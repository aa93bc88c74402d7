/*
 * Walks the record links around one individual, gathers its relatives' dates, and narrows the
 * possible years of one event by letting those dates meet through the range rules. ViewGapsPerson
 * comes first: it fills the view whose marriages and child ranges CollectGapsRelatives turns into
 * lists of known dates. EstimateGapsYears reads both, so the view and the lists must belong to the
 * same individual, and the lists must have been collected for the same `marriage` argument.
 */
#include "sheet/gaps_person.h"

#include <algorithm>
#include <array>
#include <span>

#include "dates/packed_date.h"

namespace {

bool Contains(const std::vector<int32_t>& values, size_t from, int32_t value) {
  return std::find(values.begin() + static_cast<std::ptrdiff_t>(from),
                   values.end(), value) != values.end();
}

// The children of a chain from `first`, in worksheet order, appended to
// `children`; `visited` is working space.
void AddChildren(const GapsDatabase& database, int32_t first, int32_t parent,
                 std::vector<int32_t>& visited,
                 std::vector<int32_t>& children) {
  visited.clear();
  // Only the part added by this call is reversed below; the children of earlier marriages keep
  // their indices, which their ranges rely on.
  const size_t start = children.size();
  int32_t rin = first;
  // A link outside 1 to individualCount ends the chain, and so does a repeat, which stops a
  // looping chain. The cap counts records visited, so deleted ones use it up too.
  while (rin >= 1 && rin <= database.individualCount &&
         visited.size() < static_cast<size_t>(kGapsMostChildren) &&
         !Contains(visited, 0, rin)) {
    visited.push_back(rin);
    const IndividualRecord& child = GapsIndividual(database, rin);
    // A deleted child ('D') or a link back to the parent is left out, but its nextSibling is still
    // followed, so the children behind it are kept.
    if (child.sex != 'D' && rin != parent) children.push_back(rin);
    rin = child.nextSibling;
  }
  // The worksheet lists the children from the end of the chain.
  std::reverse(children.begin() + static_cast<std::ptrdiff_t>(start),
               children.end());
}

void AddDate(std::vector<GapsKnown>& known, const PafDate& date,
             GapsLabel label) {
  YearRange years;
  // A date that yields no years adds nothing, so the rules that start from an empty list have no
  // effect.
  if (DateYears(date, years)) known.push_back({years, label, date, false});
}

// A relative's birth; without a year, the christening stands in for it
// (the same year or the year before).
void AddBirth(std::vector<GapsKnown>& known, const IndividualRecord& relative,
              GapsLabel label, GapsLabel christenedLabel) {
  YearRange years;
  if (DateYears(relative.birthDate, years)) {
    known.push_back({years, label, relative.birthDate, false});
  } else if (DateYears(relative.christeningDate, years)) {
    // Only the earliest side moves, since the birth can't come after the christening. An open side
    // is left alone, as subtracting from its marker would turn it into a year.
    if (HasEarliest(years)) years.earliest -= kChristeningWithin;
    known.push_back({years, christenedLabel, relative.christeningDate, false});
  }
}

size_t EventIndex(GapsEvent event) { return static_cast<size_t>(event); }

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
  // A sex other than 'M' and 'F' also ends here. EstimateGapsYears feeds the children's births
  // only to rules of the source returned, so the other two child sources stay idle for this
  // target.
  return GapsSource::kChildBirthOfParent;
}

// The two sides of the range being met and the known dates that set them.
struct Meeting {
  YearRange range;
  int earliestId = -1;  // -1: not set
  int latestId = -1;
  GapsBound earliest;
  GapsBound latest;
  int next = 0;
};

void Meet(Meeting& meeting, const YearRange& years, uint8_t rule,
          const GapsKnown& known) {
  const int id = meeting.next++;
  const GapsBound bound{known.label, rule, known.estimated, known.date,
                        known.years};
  // Each side tightens on its own, and strictly, so on a tie the first fact stays the reason. If
  // 1820 to 1840 meets 1830 to 1860, the earliest becomes 1830 and the latest stays 1840. The
  // sides may cross: 1850 to 1860 met with 1830 to 1840 gives 1850 to 1840.
  if (HasEarliest(years) && years.earliest > meeting.range.earliest) {
    meeting.range.earliest = years.earliest;
    meeting.earliestId = id;
    meeting.earliest = bound;
  }
  if (HasLatest(years) && years.latest < meeting.range.latest) {
    meeting.range.latest = years.latest;
    meeting.latestId = id;
    meeting.latest = bound;
  }
}

// Gives at most two reasons, the earliest side's first. A fact that set both sides is listed once,
// and a side that no fact moved adds none.
GapsEstimate Finish(const Meeting& meeting) {
  GapsEstimate estimate;
  estimate.range = meeting.range;
  if (meeting.earliestId >= 0) {
    estimate.reasons[estimate.reasonCount++] = meeting.earliest;
  }
  if (meeting.latestId >= 0 && meeting.latestId != meeting.earliestId) {
    estimate.reasons[estimate.reasonCount++] = meeting.latest;
  }
  return estimate;
}

// The indices of the rules of each target, in table order.
struct TargetRules {
  // Rule indices for five targets, with room for 32 rules each. RangeRules must stay within that,
  // and within 256 rules in total for an index to fit its byte.
  std::array<std::array<uint8_t, 32>, 5> indices{};
  std::array<uint8_t, 5> counts{};
};

const TargetRules& RulesByTarget() {
  // Built on the first call and shared from then on. Table order is kept, so it decides which rule
  // wins a tie in Meet.
  static const TargetRules rules = [] {
    TargetRules byTarget;
    const std::span<const RangeRule> all = RangeRules();
    for (size_t i = 0; i < all.size(); ++i) {
      const auto target = static_cast<size_t>(all[i].target);
      byTarget.indices[target][byTarget.counts[target]++] =
          static_cast<uint8_t>(i);
    }
    return byTarget;
  }();
  return rules;
}

}  // namespace

const PafDate& GapsEventDate(const IndividualRecord& individual,
                             GapsEvent event) {
  return individual.*kEventFields[RecordEvent(event)].date;
}

bool HasExactYear(const PafDate& date) {
  YearRange years;
  return DateYears(date, years) &&
         UnpackPafDate(date).qualifier == kQualifierExact;
}

void ViewGapsPerson(const GapsDatabase& database, int32_t rin,
                    GapsPersonView& view) {
  view.rin = rin;
  view.self = &GapsIndividual(database, rin);
  view.parents = nullptr;
  view.father = 0;
  view.mother = 0;
  view.marriages.clear();
  view.children.clear();
  const IndividualRecord& self = *view.self;
  if (self.parentsMarriage >= 1 &&
      self.parentsMarriage <= database.marriageCount) {
    view.parents = &GapsMarriage(database, self.parentsMarriage);
    const int32_t husband = view.parents->husband;
    const int32_t wife = view.parents->wife;
    // A parent link that is out of range, deleted or points back to the individual counts as
    // missing. The parents' marriage stays in the view even then, so its date and place can still
    // be used.
    if (husband != rin && IsGapsIndividual(database, husband)) {
      view.father = husband;
    }
    if (wife != rin && IsGapsIndividual(database, wife)) view.mother = wife;
  }
  // Anyone not 'M' is treated as the wife's side, both for finding the spouse and for following
  // the chain.
  const bool male = self.sex == 'M';
  // The marriages visited are those of view.marriages.
  int32_t ref = self.firstMarriage;
  while (ref >= 1 && ref <= database.marriageCount &&
         view.marriages.size() < static_cast<size_t>(kGapsMostMarriages) &&
         std::none_of(view.marriages.begin(), view.marriages.end(),
                      [ref](const GapsMarriageView& m) { return m.ref == ref; })) {
    const MarriageRecord& marriage = GapsMarriage(database, ref);
    GapsMarriageView married;
    married.ref = ref;
    married.record = &marriage;
    const int32_t spouse = male ? marriage.wife : marriage.husband;
    // Tests the raw links, so a marriage whose spouse record is deleted is still shown, with
    // `spouse` left at 0.
    married.shown = spouse != 0 || marriage.firstChild != 0;
    if (spouse != rin && IsGapsIndividual(database, spouse)) {
      married.spouse = spouse;
    }
    // Indices, not pointers, because `children` may reallocate as later marriages append. With
    // three children in the first marriage and two in the second, the ranges are 0 to 3 and 3 to
    // 5, end excluded.
    married.firstChild = static_cast<uint32_t>(view.children.size());
    AddChildren(database, marriage.firstChild, rin, view.visited,
                view.children);
    married.endChild = static_cast<uint32_t>(view.children.size());
    view.marriages.push_back(married);
    ref = male ? marriage.husbandNextMarriage : marriage.wifeNextMarriage;
  }
}

void CollectGapsRelatives(const GapsDatabase& database,
                          const GapsPersonView& view,
                          const GapsMarriageView* marriage,
                          GapsRelatives& dates) {
  for (std::vector<GapsKnown>* list :
       {&dates.marriages, &dates.children, &dates.spouseBirths,
        &dates.spouseDeaths, &dates.parentsMarriage, &dates.motherBirth,
        &dates.fatherBirth, &dates.motherDeath, &dates.fatherDeath}) {
    list->clear();
  }
  const GapsMarriageView* first =
      marriage != nullptr ? marriage : view.marriages.data();
  const GapsMarriageView* last =
      marriage != nullptr ? marriage + 1
                          : view.marriages.data() + view.marriages.size();
  for (const GapsMarriageView* m = first; m != last; ++m) {
    AddDate(dates.marriages, m->record->marriageDate, GapsLabel::kMarriage);
    for (uint32_t at = m->firstChild; at < m->endChild; ++at) {
      AddBirth(dates.children, GapsIndividual(database, view.children[at]),
               GapsLabel::kChildBorn, GapsLabel::kChildChristened);
    }
    if (m->spouse != 0) {
      const IndividualRecord& spouse = GapsIndividual(database, m->spouse);
      AddBirth(dates.spouseBirths, spouse, GapsLabel::kSpouseBorn,
               GapsLabel::kSpouseChristened);
      AddDate(dates.spouseDeaths, spouse.deathDate, GapsLabel::kSpouseDeath);
    }
  }
  if (view.parents != nullptr) {
    AddDate(dates.parentsMarriage, view.parents->marriageDate,
            GapsLabel::kParentsMarriage);
  }
  if (view.mother != 0) {
    const IndividualRecord& mother = GapsIndividual(database, view.mother);
    AddBirth(dates.motherBirth, mother, GapsLabel::kMotherBorn,
             GapsLabel::kMotherChristened);
    AddDate(dates.motherDeath, mother.deathDate, GapsLabel::kMotherDeath);
  }
  if (view.father != 0) {
    const IndividualRecord& father = GapsIndividual(database, view.father);
    AddBirth(dates.fatherBirth, father, GapsLabel::kFatherBorn,
             GapsLabel::kFatherChristened);
    AddDate(dates.fatherDeath, father.deathDate, GapsLabel::kFatherDeath);
  }
}

GapsEstimate EstimateGapsYears(const GapsPersonView& view,
                               const GapsRelatives& relatives,
                               GapsEvent target,
                               const GapsMarriageView* marriage,
                               const GapsStandIns& standIns) {
  Meeting meeting;
  const IndividualRecord& self = *view.self;
  const PafDate& own = marriage != nullptr ? marriage->record->marriageDate
                                           : GapsEventDate(self, target);
  YearRange ownYears;
  if (DateYears(own, ownYears)) {
    Meet(meeting, ownYears, kNoRule,
         {ownYears, static_cast<GapsLabel>(target), own, false});
    // An exact year settles the range at once, so no rule can narrow or contradict it. A qualified
    // date only opens the meeting, and the rules go on from there.
    if (HasExactYear(own)) return Finish(meeting);
  }
  const GapsSource childRule = ChildRule(self, target);
  const std::span<const RangeRule> rules = RangeRules();
  const TargetRules& byTarget = RulesByTarget();
  const auto of = static_cast<size_t>(target);
  for (size_t n = 0; n < byTarget.counts[of]; ++n) {
    const size_t index = byTarget.indices[of][n];
    const RangeRule& rule = rules[index];
    // The individual's own event: as estimated before when that stands in
    // for it, else its stored date.
    GapsKnown ownEvent;
    const GapsKnown* known = nullptr;
    size_t count = 0;
    const std::vector<GapsKnown>* list = nullptr;
    switch (rule.source) {
      case GapsSource::kBirth:
      case GapsSource::kChristening:
      case GapsSource::kDeath:
      case GapsSource::kBurial: {
        const GapsEvent event = OwnEventOf(rule.source);
        const size_t at = EventIndex(event);
        if (standIns[at]) {
          // The estimated labels must follow kEstimatedBirth in event order for this sum to hold.
          ownEvent = {*standIns[at],
                      static_cast<GapsLabel>(
                          static_cast<size_t>(GapsLabel::kEstimatedBirth) + at),
                      {}, true};
          known = &ownEvent;
          count = 1;
        } else {
          YearRange years;
          const PafDate& date = GapsEventDate(self, event);
          if (DateYears(date, years)) {
            ownEvent = {years, static_cast<GapsLabel>(at), date, false};
            known = &ownEvent;
            count = 1;
          }
        }
        break;
      }
      case GapsSource::kMarriage: list = &relatives.marriages; break;
      case GapsSource::kChildBirthOfMother:
      case GapsSource::kChildBirthOfFather:
      case GapsSource::kChildBirthOfParent:
        // Child rules of another source leave `list` null and `count` 0, so the loop below skips
        // them.
        if (rule.source == childRule) list = &relatives.children;
        break;
      case GapsSource::kSpouseBirth: list = &relatives.spouseBirths; break;
      case GapsSource::kSpouseDeath: list = &relatives.spouseDeaths; break;
      case GapsSource::kParentsMarriage:
        list = &relatives.parentsMarriage;
        break;
      case GapsSource::kMotherBirth: list = &relatives.motherBirth; break;
      case GapsSource::kFatherBirth: list = &relatives.fatherBirth; break;
      case GapsSource::kMotherDeath: list = &relatives.motherDeath; break;
      case GapsSource::kFatherDeath: list = &relatives.fatherDeath; break;
    }
    if (list != nullptr) {
      known = list->data();
      count = list->size();
    }
    for (size_t i = 0; i < count; ++i) {
      const YearRange moved = ApplyRule(rule, known[i].years);
      // A moved range that fails IsBounded is dropped before Meet, so it can't become a reason.
      if (IsBounded(moved)) {
        Meet(meeting, moved, static_cast<uint8_t>(index), known[i]);
      }
    }
  }
  return Finish(meeting);
}
