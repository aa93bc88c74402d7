/*
 * Picks a place to search for a missing fact by trying the records around the individual in a
 * fixed order and taking the first with known text. TryPlace enters that place in the plan, or
 * finds it there, through a shared map from its parts to its index. Index 0 means no place, so the
 * plan must hold an entry 0 before the first call. GroupPlaces runs last, because it empties that
 * map.
 */
#include "sheet/gaps_places.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr std::array<GapsEvent, 4> kOwnEvents = {
    GapsEvent::kBirth, GapsEvent::kChristening, GapsEvent::kDeath,
    GapsEvent::kBurial};

// The place of the known parts of `refs` (each place once in the plan);
// false when none is known.
bool TryPlace(GapsDatabase& database, GapsPlan& plan, const PlaceRefs& refs,
              GapsWhose whose, GapsEvent event, PlaceChoice& choice) {
  // Parts without text are dropped and the rest move to the front. With text behind 5 and 7, refs
  // {5, 0, 7, 0} and {0, 5, 7, 0} both become {5, 7, 0, 0} and share one place.
  PlaceRefs known{};
  size_t count = 0;
  for (NameRef ref : refs) {
    if (!GapsNameText(database, ref).empty()) known[count++] = ref;
  }
  if (count == 0) return false;
  uint64_t key = 0;
  // Four refs of 16 bits fill the key without overlap, so different parts can't share a key.
  for (NameRef ref : known) key = (key << 16) | ref;
  // A new index is the size before the push, so the entry must be appended right after.
  auto [found, added] = plan.placeIds.try_emplace(
      key, static_cast<uint32_t>(plan.places.size()));
  if (added) plan.places.push_back({known, 0});
  choice = {found->second, {whose, event}};
  return true;
}

bool TryEvents(GapsDatabase& database, GapsPlan& plan, int32_t rin,
               GapsWhose whose, PlaceChoice& choice) {
  if (rin == 0) return false;
  const IndividualRecord& individual = GapsIndividual(database, rin);
  for (GapsEvent event : kOwnEvents) {
    if (TryPlace(database, plan, EventPlace(individual, event), whose, event,
                 choice)) {
      return true;
    }
  }
  return false;
}

}  // namespace

PlaceChoice NearestPlace(GapsDatabase& database, GapsPlan& plan,
                         const GapsPersonView& view, GapsEvent event,
                         const GapsMarriageView* marriage) {
  PlaceChoice choice;
  const IndividualRecord& self = *view.self;
  if (marriage != nullptr) {
    if (TryPlace(database, plan, MarriagePlaceRefs(*marriage->record),
                 GapsWhose::kOwn, GapsEvent::kMarriage, choice)) {
      return choice;
    }
  } else if (TryPlace(database, plan, EventPlace(self, event),
                      GapsWhose::kOwn, event, choice)) {
    return choice;
  }
  for (GapsEvent own : kOwnEvents) {
    // The event's own place was tried above; for a marriage, all four events are still untried.
    if (marriage == nullptr && own == event) continue;
    if (TryPlace(database, plan, EventPlace(self, own), GapsWhose::kOwn, own,
                 choice)) {
      return choice;
    }
  }
  for (const GapsMarriageView& m : view.marriages) {
    // Compares addresses, so `marriage` must point into view.marriages; a copy would be tried
    // again as another marriage.
    if (&m == marriage) continue;
    const GapsWhose whose =
        marriage != nullptr ? GapsWhose::kOtherMarriage : GapsWhose::kOwn;
    if (TryPlace(database, plan, MarriagePlaceRefs(*m.record), whose,
                 GapsEvent::kMarriage, choice)) {
      return choice;
    }
  }
  // The families: the one marriage, or all of them.
  const GapsMarriageView* first =
      marriage != nullptr ? marriage : view.marriages.data();
  const GapsMarriageView* last =
      marriage != nullptr ? marriage + 1
                          : view.marriages.data() + view.marriages.size();
  for (const GapsMarriageView* m = first; m != last; ++m) {
    if (TryEvents(database, plan, m->spouse, GapsWhose::kSpouse, choice)) {
      return choice;
    }
  }
  if (view.parents != nullptr &&
      TryPlace(database, plan, MarriagePlaceRefs(*view.parents),
               GapsWhose::kParentsMarriage, GapsEvent::kMarriage, choice)) {
    return choice;
  }
  if (TryEvents(database, plan, view.father, GapsWhose::kFather, choice)) {
    return choice;
  }
  if (TryEvents(database, plan, view.mother, GapsWhose::kMother, choice)) {
    return choice;
  }
  bool firstChild = true;
  for (const GapsMarriageView* m = first; m != last; ++m) {
    for (uint32_t at = m->firstChild; at < m->endChild; ++at) {
      const IndividualRecord& record =
          GapsIndividual(database, view.children[at]);
      const GapsWhose whose =
          firstChild ? GapsWhose::kFirstChild : GapsWhose::kChild;
      // Cleared after the first child looked at, with or without a place; if only the second has
      // one, it counts as kChild.
      firstChild = false;
      for (GapsEvent kind : {GapsEvent::kBirth, GapsEvent::kChristening}) {
        if (TryPlace(database, plan, EventPlace(record, kind), whose, kind,
                     choice)) {
          return choice;
        }
      }
    }
  }
  return PlaceChoice{};
}

namespace {

// The sort key of a place: its parts from the last, letters folded, each
// ended by a NUL. Returns its length.
size_t PlaceKey(GapsDatabase& database, const GapsPlace& place,
                std::array<char, 4 * (kNameTextSize + 1)>& key) {
  // Parts "Leeds" and "York" give YORK, NUL, LEEDS, NUL, 11 bytes. The NUL sorts below letters, so
  // York comes before Yorkshire.
  size_t length = 0;
  for (size_t i = place.parts.size(); i-- > 0;) {
    if (place.parts[i] == 0) continue;
    for (char c : GapsNameText(database, place.parts[i])) {
      key[length++] = UpperCaseLetter(c);
    }
    key[length++] = '\0';
  }
  return length;
}

int ComparePlaces(GapsDatabase& database, const GapsPlace& a,
                  const GapsPlace& b) {
  std::array<char, 4 * (kNameTextSize + 1)> keyA, keyB;
  const size_t lengthA = PlaceKey(database, a, keyA);
  const size_t lengthB = PlaceKey(database, b, keyB);
  const int order = std::memcmp(keyA.data(), keyB.data(),
                                std::min(lengthA, lengthB));
  if (order != 0) return order;
  // Reached when one key begins the other or both are equal; 0 means the same folded text, even if
  // the refs differ.
  return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

}  // namespace

void GroupPlaces(GapsDatabase& database, GapsPlan& plan) {
  // Entry 0 is left out of the sort and keeps its group; it must exist, or the size would wrap.
  std::vector<uint32_t> order(plan.places.size() - 1);
  std::iota(order.begin(), order.end(), 1u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return ComparePlaces(database, plan.places[a], plan.places[b]) < 0;
  });
  uint32_t group = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    // Groups count from 1 in sorted order: keys A, A, B get 1, 1, 2.
    if (i == 0 || ComparePlaces(database, plan.places[order[i - 1]],
                                plan.places[order[i]]) != 0) {
      ++group;
    }
    plan.places[order[i]].group = group;
  }
  // Frees the map. A later TryPlace would no longer find the places already in the plan and would
  // add them again.
  plan.placeIds = {};
}

PlaceRefs EventPlace(const IndividualRecord& individual, GapsEvent event) {
  return EventPlaceRefs(individual, RecordEvent(event));
}
