// SPDX-License-Identifier: MIT
#include "builder/family_generator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builder/family_names.h"

namespace {

// Grows a family database from founder couples, one marriage at a time. Marriages wait in a
// first-in, first-out queue; taking one adds its children, and marrying those children queues
// further marriages, until the number of individuals reaches the limit. A single Generator carries
// the plan, the queue and the lists of singles, along with vectors that run parallel to the plan's
// individuals and marriages. Choices come from one random sequence, so adding or moving a draw
// changes what is generated after it.
constexpr std::array<std::string_view, 12> kMonths = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kFounderYear = 1650;
constexpr int kLastBirthYear = 1995;

// A small, fully specified generator so that every platform gives the same
// database for a seed.
struct Random {
  uint64_t state = 0;
  uint64_t Next() {
    // The state moves on by a fixed odd step, which takes it through all 64-bit values before it
    // repeats. The lines below scramble only a copy, so any seed will do, 0 included.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) {
    // The remainder is taken unsigned, so the result lies in 0 to n - 1. n must be above 0.
    return static_cast<int>(Next() % static_cast<uint64_t>(n));
  }
  // Both ends are included: Between(1, 28) is 1 + Below(28).
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int p) { return Below(100) < p; }
  template <typename T>
  const T& Pick(std::span<const T> items) {
    // The items must not be empty, as Below would then divide by zero.
    return items[Below(static_cast<int>(items.size()))];
  }
};

// An individual added to the plan needs an entry in birthYears and familyOf as well, and a
// marriage one in homes and marriageYears; otherwise later lookups by RIN or index hit the wrong
// record. A 0 in familyOf means no parents in the plan, which is why the index is stored plus 1.
struct Generator {
  DatabasePlan plan;
  Random random;
  int32_t limit = 0;
  std::deque<size_t> families;     // marriages whose children are still due
  std::vector<int> birthYears;     // by RIN - 1
  std::vector<int> marriageYears;  // by marriage index
  std::vector<size_t> familyOf;    // by RIN - 1: parents' marriage index + 1
  std::vector<const FamilyPlace*> homes;          // by marriage index
  std::vector<int32_t> waitingMen, waitingWomen;  // singles who may marry
};

// Deleted records count too, as each takes up a RIN.
bool Full(const Generator& g) {
  return static_cast<int32_t>(g.plan.individuals.size()) >= g.limit;
}

std::string DayMonthYear(Random& random, int year) {
  // Stopping at day 28 keeps the date valid in every month.
  return std::to_string(random.Between(1, 28)) + " " +
         std::string(kMonths[random.Below(12)]) + " " + std::to_string(year);
}

// Mostly exact dates, some about a year, some month and year, a few dual
// years (old style, before 1752), some unknown.
std::string EventDate(Random& random, int year) {
  // One roll picks the form, so each bound below is a running total: 0 to 7 gives no date, 8 to 15
  // an ABT date, and so on. A roll of 25 to 27 gives a dual year only before 1752 and otherwise
  // falls through to a full date.
  int kind = random.Below(100);
  if (kind < 8) return "";
  if (kind < 16) return "ABT " + std::to_string(year);
  if (kind < 20)
    return std::string(kMonths[random.Below(12)]) + " " + std::to_string(year);
  if (kind < 23) return std::to_string(year);
  if (kind < 25)
    return (random.Percent(50) ? "BEF " : "AFT ") + std::to_string(year);
  if (kind < 28 && year < 1752) {
    // Only January to March are drawn, the months in which old and new style years can differ. The
    // next year's last two digits are written one by one to keep a leading zero: 1699 gives
    // 1699/00 and 1708 gives 1708/09.
    return std::to_string(random.Between(1, 28)) + " " +
           std::string(kMonths[random.Below(3)]) + " " + std::to_string(year) +
           "/" + std::to_string((year + 1) % 100 / 10) +
           std::to_string((year + 1) % 10);
  }
  return DayMonthYear(random, year);
}

EventPlan Event(Random& random, int year, const FamilyPlace& place) {
  EventPlan event;
  event.date = EventDate(random, year);
  // An incomplete place keeps its first 0 to 3 parts, so the country is the first to go and the
  // town the last.
  int parts = random.Percent(15) ? random.Between(0, 3) : 4;
  for (int i = 0; i < parts; ++i) event.places[i] = std::string(place[i]);
  return event;
}

std::string NoteText(Random& random) {
  std::string notes;
  int sentences =
      random.Percent(20) ? random.Between(8, 14) : random.Between(1, 3);
  for (int i = 0; i < sentences; ++i) {
    // The separator goes before each sentence but the first, so a note neither starts nor ends
    // with one.
    if (!notes.empty()) notes += random.Percent(60) ? " " : "\n";
    notes += std::string(random.Pick(NoteSentences()));
  }
  return notes;
}

void AddDeath(Random& random, IndividualPlan& person, int birthYear,
              const FamilyPlace& place) {
  // Deaths fall either in the first years of life or from 20 on; ages 5 to 19 are not drawn.
  int age = random.Percent(12) ? random.Between(0, 4) : random.Between(20, 95);
  int deathYear = birthYear + age;
  // Someone whose death would fall after 2000 is left without death and burial, as are a tenth of
  // the others.
  if (deathYear > kLastBirthYear + 5 || random.Percent(10)) return;
  if (age == 0 && random.Percent(25)) {
    // The word takes the place of a date, and the death then has no place.
    person.death.date = random.Percent(50) ? "STILLBORN" : "INFANT";
  } else {
    person.death = Event(random, deathYear, place);
  }
  if (random.Percent(60)) person.burial = Event(random, deathYear, place);
}

// `home`, when given, is where the family lives: most children are born
// there.
int32_t AddPerson(Generator& g, uint8_t sex, std::string_view surname,
                  int birthYear, const FamilyPlace* home = nullptr) {
  Random& r = g.random;
  IndividualPlan person;
  // The RIN is the position in the plan plus 1, and nothing is removed later, so rin - 1 stays a
  // valid index. The limit is not checked here: callers must first make sure that there is room.
  person.rin = static_cast<int32_t>(g.plan.individuals.size()) + 1;
  person.sex = sex;
  person.surname = std::string(surname);
  auto names = sex == 'M' ? MaleGivenNames() : FemaleGivenNames();
  person.given1 = std::string(r.Pick(names));
  if (r.Percent(45)) person.given2 = std::string(r.Pick(names));
  // A third name needs a second, so the given names have no gap.
  if (!person.given2.empty() && r.Percent(10)) {
    person.given3 = std::string(r.Pick(names));
  }
  if (r.Percent(2)) person.title = std::string(r.Pick(FamilyTitles()));
  const FamilyPlace& place =
      home != nullptr && r.Percent(70) ? *home : r.Pick(FamilyPlaces());
  person.birth = Event(r, birthYear, place);
  if (r.Percent(45)) person.christening = Event(r, birthYear, place);
  AddDeath(r, person, birthYear,
           r.Percent(80) ? place : r.Pick(FamilyPlaces()));
  if (r.Percent(20)) person.id = "G" + std::to_string(r.Between(1, 999999));
  if (r.Percent(4)) person.notes = NoteText(r);
  g.plan.individuals.push_back(std::move(person));
  g.birthYears.push_back(birthYear);
  g.familyOf.push_back(0);
  return g.plan.individuals.back().rin;
}

// Now and then a record that PAF has marked deleted.
void MaybeAddDeleted(Generator& g) {
  // The two chances multiply to 1 in 500 calls.
  if (Full(g) || !g.random.Percent(1) || !g.random.Percent(20)) return;
  IndividualPlan gone;
  gone.rin = static_cast<int32_t>(g.plan.individuals.size()) + 1;
  gone.sex = 'D';
  g.plan.individuals.push_back(gone);
  // The zeros only keep both vectors in step with the RINs.
  g.birthYears.push_back(0);
  g.familyOf.push_back(0);
}

int BirthYear(const Generator& g, int32_t rin) { return g.birthYears[rin - 1]; }

void AddMarriage(Generator& g, int32_t husband, int32_t wife, int year) {
  MarriagePlan marriage;
  marriage.ref = static_cast<int32_t>(g.plan.marriages.size()) + 1;
  marriage.husband = husband;
  marriage.wife = wife;
  // The home is drawn even if the marriage event stays empty, because the children's birth places
  // are based on it. Its address can be kept, as it points into the constant place table.
  const FamilyPlace& home = g.random.Pick(FamilyPlaces());
  if (!g.random.Percent(10)) marriage.marriage = Event(g.random, year, home);
  g.homes.push_back(&home);
  g.plan.marriages.push_back(std::move(marriage));
  g.marriageYears.push_back(year);
  // The queue holds the index from 0, one less than the marriage's ref. Joining at the back lets
  // earlier marriages have their children first.
  g.families.push_back(g.plan.marriages.size() - 1);
}

// A married-in spouse of the opposite sex, born near `rin`.
int32_t AddOutsider(Generator& g, int32_t rin) {
  bool male = g.plan.individuals[rin - 1].sex != 'M';
  int year = BirthYear(g, rin) + g.random.Between(-6, 6);
  return AddPerson(g, male ? 'M' : 'F', g.random.Pick(FamilySurnames()), year);
}

// A single of the other sex from another family, born within ten years.
int32_t TakeWaiting(Generator& g, int32_t rin) {
  const IndividualPlan& person = g.plan.individuals[rin - 1];
  std::vector<int32_t>& pool =
      person.sex == 'M' ? g.waitingWomen : g.waitingMen;
  // Only the first eight are looked at, which bounds the search; new singles join at the back, so
  // these have waited longest.
  for (size_t i = 0; i < pool.size() && i < 8; ++i) {
    int32_t other = pool[i];
    // Equal values mean the same parents, so brothers and sisters are never paired.
    if (g.familyOf[other - 1] != g.familyOf[rin - 1] &&
        std::abs(BirthYear(g, other) - BirthYear(g, rin)) <= 10) {
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      return other;
    }
  }
  // RINs start at 1, so 0 can mean that nobody suits.
  return 0;
}

void Marry(Generator& g, int32_t rin, int32_t spouse, int year) {
  // The sex of `rin` alone decides who is the husband; the spouse must be of the other sex.
  bool male = g.plan.individuals[rin - 1].sex == 'M';
  AddMarriage(g, male ? rin : spouse, male ? spouse : rin, year);
}

// Most grown children marry: a waiting single of another family, or someone
// from outside; some wait themselves, a few marry again later.
void MarryChild(Generator& g, int32_t child) {
  Random& r = g.random;
  int year = BirthYear(g, child) + r.Between(18, 34);
  if (year > kLastBirthYear || !r.Percent(75)) return;
  int32_t spouse = TakeWaiting(g, child);
  if (spouse != 0) {
    Marry(g, child, spouse, year);
  } else if (r.Percent(35)) {
    (g.plan.individuals[child - 1].sex == 'M' ? g.waitingMen : g.waitingWomen)
        .push_back(child);
    // Someone who waits is not yet married and must not reach the second marriage below.
    return;
  } else if (!Full(g)) {
    Marry(g, child, AddOutsider(g, child), year);
  }
  // The longest gap before a second marriage is 12 years, so this test keeps its year below the
  // last birth year.
  if (r.Percent(8) && !Full(g) && year + 12 < kLastBirthYear) {
    Marry(g, child, AddOutsider(g, child), year + r.Between(3, 12));
  }
}

int ChildCount(Random& random) {
  // Percentages for 0 to 11 children, adding up to 100. A roll of 20 goes to 12, then 2, then -12,
  // which gives two children.
  static constexpr int kWeights[] = {8, 10, 14, 16, 15, 12, 9, 6, 4, 3, 2, 1};
  int roll = random.Below(100);
  for (int children = 0; children < 12; ++children) {
    roll -= kWeights[children];
    if (roll < 0) return children;
  }
  return 12;
}

// The children of one family, born after the marriage two years apart or so,
// each with the father's surname (the mother's when there is no father).
void AddChildren(Generator& g, size_t family) {
  const MarriagePlan& marriage = g.plan.marriages[family];
  int year = g.marriageYears[family];
  int32_t parent = marriage.husband ? marriage.husband : marriage.wife;
  // A copy is needed, since AddPerson grows the individuals and may move them in memory.
  std::string surname = g.plan.individuals[parent - 1].surname;
  int count = ChildCount(g.random);
  std::vector<int32_t> children;
  for (int i = 0; i < count && !Full(g); ++i) {
    year += g.random.Between(1, 3);
    if (year > kLastBirthYear) break;
    MaybeAddDeleted(g);
    // The deleted record may have taken the last free place.
    if (Full(g)) break;
    children.push_back(AddPerson(g, g.random.Percent(51) ? 'M' : 'F', surname,
                                 year, g.homes[family]));
  }
  g.plan.marriages[family].children = children;
  for (int32_t child : children) g.familyOf[child - 1] = family + 1;
  // Marrying starts once all the children exist, so their RINs come before those of spouses from
  // outside.
  for (int32_t child : children) MarryChild(g, child);
}

void AddFounders(Generator& g, int couples) {
  // A couple needs two free places, so a limit of 1 gets no founders.
  for (int i = 0; i < couples &&
                  g.plan.individuals.size() + 2 <= static_cast<size_t>(g.limit);
       ++i) {
    int year = kFounderYear + g.random.Between(0, 60);
    int32_t husband = AddPerson(g, 'M', g.random.Pick(FamilySurnames()), year);
    int32_t wife = AddPerson(g, 'F', g.random.Pick(FamilySurnames()),
                             year + g.random.Between(-3, 8));
    AddMarriage(g, husband, wife, year + g.random.Between(20, 30));
  }
}

// Fills a short database with single individuals.
void FillWithSingles(Generator& g) {
  while (!Full(g)) {
    AddPerson(g, g.random.Percent(50) ? 'M' : 'F',
              g.random.Pick(FamilySurnames()),
              kFounderYear + g.random.Below(300));
  }
}

}  // namespace

DatabasePlan GenerateFamilyDatabase(int32_t count, uint64_t seed) {
  Generator g;
  g.random.state = seed;
  g.limit = std::clamp(count, 0, kMaxRecordIndex);
  // One couple for every 800 individuals, at least one: 3000 gives three.
  AddFounders(g, std::max(1, g.limit / 800));
  while (!Full(g)) {
    // The queue runs dry when the families die out, and new founders then start again. If there is
    // no room for a couple, the loop ends and a single takes the last place.
    if (g.families.empty()) {
      AddFounders(g, 4);
      if (g.families.empty()) break;
    }
    size_t family = g.families.front();
    g.families.pop_front();
    AddChildren(g, family);
  }
  FillWithSingles(g);
  // A member is not moved by a plain return, so without std::move the whole plan would be copied.
  return std::move(g.plan);
}
