// SPDX-License-Identifier: MIT
#include "builder/database_builder.h"

#include <algorithm>
#include <map>
#include <utility>

#include "builder/name_tree.h"

namespace {

// What one record of the description is called in messages.
std::string Where(int line, std::string_view kind, int32_t index) {
  if (line > 0) return "line " + std::to_string(line) + ": ";
  return std::string(kind) + " " + std::to_string(index) + ": ";
}

// Gives every described record its index (explicit, or one more than the
// previous) and checks that each index is in range and used once.
template <typename Plan>
bool AssignIndices(const std::vector<Plan>& plans, int32_t Plan::*index,
                   std::string_view kind, std::vector<int32_t>& assigned,
                   std::string& error) {
  // The member pointer lets the same code number individuals and marriages. Given indices 0, 5, 0,
  // the records get 1, 5 and 6. The results stand in the order of the plans, and the later steps
  // pair the two lists by position.
  std::vector<bool> used(kMaxRecordIndex + 1, false);
  int32_t previous = 0;
  assigned.clear();
  for (const Plan& plan : plans) {
    int32_t value = plan.*index != 0 ? plan.*index : previous + 1;
    // Has to come before the look into `used`, which has no place for other values.
    if (value < 1 || value > kMaxRecordIndex) {
      error = Where(plan.line, kind, value) + std::string(kind) +
              " number out of range 1-32767";
      return false;
    }
    if (used[value]) {
      error = Where(plan.line, kind, value) + std::string(kind) + " " +
              std::to_string(value) + " is described twice";
      return false;
    }
    used[value] = true;
    assigned.push_back(value);
    previous = value;
  }
  return true;
}

// A place part marked as empty needs an entry with empty text, which is not the same as having no
// entry. FillEvent looks it up under the empty key.
void CollectEventNames(const EventPlan& event, NameTexts& texts) {
  for (const std::string& place : event.places) AddNameText(texts, place);
  for (bool empty : event.emptyParts) {
    if (empty) texts.try_emplace(std::string(), std::string());
  }
}

// Every text that is later passed to RefOf has to be collected here, because the lookup there
// expects to find it. A new name field therefore needs a line in this function as well as in the
// filling.
void CollectNames(const DatabasePlan& plan, NameTexts& texts) {
  for (const IndividualPlan& person : plan.individuals) {
    for (const std::string* text :
         {&person.surname, &person.given1, &person.given2, &person.given3,
          &person.title}) {
      AddNameText(texts, *text);
    }
    for (const EventPlan* event :
         {&person.birth, &person.christening, &person.death, &person.burial}) {
      CollectEventNames(*event, texts);
    }
  }
  for (const MarriagePlan& marriage : plan.marriages) {
    CollectEventNames(marriage.marriage, texts);
  }
}

// Runs before the tree is laid out. The limit on entries keeps their references within 1 to 32767,
// as 0 means no entry.
bool CheckNameTexts(const NameTexts& texts, std::string& error) {
  if (texts.size() > static_cast<size_t>(kMaxRecordIndex)) {
    error = "more than 32767 distinct names and places";
    return false;
  }
  for (const auto& [key, text] : texts) {
    if (text.size() > static_cast<size_t>(kNameTextSize) ||
        text.find('\0') != std::string::npos) {
      error = "name or place \"" + text +
              "\" is longer than 17 characters or holds a NUL byte";
      return false;
    }
  }
  return true;
}

// The key is folded, so spellings that fold to the same key share one entry.
NameRef RefOf(const NameRefs& refs, const std::string& text) {
  if (text.empty()) return 0;
  return refs.at(FoldNameKey(text));
}

// Fills the places and the date of one event, for individuals and marriages alike. The places are
// given as pointers because the records hold them in separate fields.
bool FillEvent(const EventPlan& event, const NameRefs& refs, PafDate& date,
               std::array<NameRef*, 4> places, std::string& error) {
  for (int i = 0; i < 4; ++i) {
    *places[i] = event.emptyParts[i] && event.places[i].empty()
                     ? refs.at(std::string())
                     : RefOf(refs, event.places[i]);
  }
  // Raw bytes win over the date text and are stored unchecked, which allows dates that
  // ParseBuilderDate would refuse.
  if (event.rawDate) {
    date = *event.rawDate;
    return true;
  }
  return ParseBuilderDate(event.date, date, error);
}

bool FillEvents(const IndividualPlan& person, const NameRefs& refs,
                IndividualRecord& record, std::string& error) {
  // In the order of the record's events.
  const std::array<const EventPlan*, kIndividualEventCount> plans = {
      &person.birth, &person.christening, &person.death, &person.burial};
  for (int event = 0; event < kIndividualEventCount; ++event) {
    // kEventFields gives the record's fields for an event by position, so the list of plans above
    // has to keep the same order.
    const EventFields& fields = kEventFields[event];
    std::array<NameRef*, kPlaceParts> places{};
    for (int part = 0; part < kPlaceParts; ++part) {
      places[part] = &(record.*fields.places[part]);
    }
    if (!FillEvent(*plans[event], refs, record.*fields.date, places, error)) {
      return false;
    }
  }
  return true;
}

// Lays the text out over as many note records as it needs and returns the
// index of the first (0 for text with no bytes to store).
bool AppendNotes(std::string_view text,
                 std::deque<std::array<uint8_t, kNoteRecordSize>>& notes,
                 uint16_t& first, std::string& error) {
  // A note record starts with the index of the next record, low byte first, followed by 254 bytes
  // of text. With one element in `notes`, a text of 300 bytes puts 254 into record 1 and 46 into
  // record 2, and record 1 starts with 02 00. The last record keeps 0 as its link.
  first = 0;
  size_t previous = 0;       // the record before the one being filled
  int fill = kNoteTextSize;  // bytes used in the current record
  for (char c : text) {
    // A form feed is not stored; it marks the current record as full. The next record is opened by
    // the next character, so form feeds at the end or in a row make no empty records.
    if (c == '\f') {
      fill = kNoteTextSize;
      continue;
    }
    // True for the first character as well, since `fill` starts at the full size; text without
    // characters thus takes no record.
    if (fill == kNoteTextSize) {
      // The size is the index the new record would get, so 32767 is still allowed.
      if (notes.size() > static_cast<size_t>(kMaxRecordIndex)) {
        error = "notes need more than 32767 records";
        return false;
      }
      uint16_t index = static_cast<uint16_t>(notes.size());
      notes.emplace_back();
      notes.back().fill(0);
      if (previous == 0)
        first = index;
      else {
        // The link is set when the next record is known to exist, so no link points past the end
        // of the chain.
        notes[previous][0] = static_cast<uint8_t>(index & 0xFF);
        notes[previous][1] = static_cast<uint8_t>(index >> 8);
      }
      previous = index;
      fill = 0;
    }
    // The text starts after the two link bytes, and a line end is stored as 1.
    notes[previous][2 + fill++] = c == '\n' ? 1 : static_cast<uint8_t>(c);
  }
  return true;
}

bool FillIndividual(const IndividualPlan& person, const NameRefs& refs,
                    BuiltDatabase& built, IndividualRecord& record,
                    std::string& error) {
  record.surname = RefOf(refs, person.surname);
  record.given1 = RefOf(refs, person.given1);
  record.given2 = RefOf(refs, person.given2);
  record.given3 = RefOf(refs, person.given3);
  record.title = RefOf(refs, person.title);
  record.sex = person.sex;
  // Tested before the copy, which would otherwise run past the ID field.
  if (person.id.size() > static_cast<size_t>(kIdSize)) {
    error = "ID \"" + person.id + "\" is longer than 10 characters";
    return false;
  }
  std::copy(person.id.begin(), person.id.end(), record.id.begin());
  // Notes go to the end of the shared list, so their records follow the order of the description
  // and not that of the RINs.
  return FillEvents(person, refs, record, error) &&
         AppendNotes(person.notes, built.notes, record.notes, error);
}

bool FillIndividuals(const DatabasePlan& plan, const std::vector<int32_t>& rins,
                     const NameRefs& refs, BuiltDatabase& built,
                     std::string& error) {
  int32_t highest = 0;
  for (int32_t rin : rins) highest = std::max(highest, rin);
  // Sized by the highest RIN, with gaps left as default records. RINs 1 and 5 give six elements
  // and a count of 5, though two individuals are described.
  built.individuals.assign(highest + 1, IndividualRecord{});
  built.individualCount = highest;
  for (size_t i = 0; i < rins.size(); ++i) {
    const IndividualPlan& person = plan.individuals[i];
    if (!FillIndividual(person, refs, built, built.individuals[rins[i]],
                        error)) {
      error = Where(person.line, "individual", rins[i]) + error;
      return false;
    }
  }
  return true;
}

// Tells whether a RIN given in a marriage can be linked. Husband and wife may be 0 for unknown, a
// child may not.
bool CheckRin(int32_t rin, const BuiltDatabase& built,
              const std::vector<bool>& described, std::string_view role,
              std::string& error) {
  if (rin == 0 && role != "child") return true;
  // The range is tested first because `described` is indexed by the RIN. With RINs 1 and 5
  // described, 3 is in range but refused, as its record is only filler.
  if (rin > 0 && rin < static_cast<int32_t>(built.individuals.size()) &&
      described[rin]) {
    return true;
  }
  error =
      std::string(role) + " RIN " + std::to_string(rin) + " is not described";
  return false;
}

bool CheckMarriageRins(const MarriagePlan& marriage, const BuiltDatabase& built,
                       const std::vector<bool>& described, std::string& error) {
  if (!CheckRin(marriage.husband, built, described, "husband", error) ||
      !CheckRin(marriage.wife, built, described, "wife", error)) {
    return false;
  }
  // Two unknown partners are both 0 and are no conflict.
  if (marriage.husband != 0 && marriage.husband == marriage.wife) {
    error = "husband and wife are the same individual";
    return false;
  }
  for (int32_t child : marriage.children) {
    if (!CheckRin(child, built, described, "child", error)) return false;
  }
  return true;
}

// Links the children of one marriage into its sibling chain.
bool LinkChildren(const MarriagePlan& marriage, MarriageRef ref,
                  BuiltDatabase& built, std::string& error) {
  // For children 4, 7 and 9, the marriage points to 4, 4 to 7 and 7 to 9; the link of 9 stays
  // unset and ends the chain. The order is the one given in the description.
  MarriageRecord& record = built.marriages[ref];
  for (size_t i = 0; i < marriage.children.size(); ++i) {
    IndividualRecord& child = built.individuals[marriage.children[i]];
    // An individual has room for one parents' marriage and one next sibling, so a second chain
    // would break the first. A child named twice in the same marriage is caught too, since its
    // first turn has set the field.
    if (child.parentsMarriage != 0) {
      error = "child RIN " + std::to_string(marriage.children[i]) +
              " already belongs to marriage " +
              std::to_string(child.parentsMarriage);
      return false;
    }
    child.parentsMarriage = ref;
    if (i + 1 < marriage.children.size()) {
      child.nextSibling = static_cast<StoredRin>(marriage.children[i + 1]);
    }
  }
  if (!marriage.children.empty()) {
    record.firstChild = static_cast<StoredRin>(marriage.children[0]);
  }
  return true;
}

// The order of the steps matters: LinkChildren uses the RINs as indices, so CheckMarriageRins has
// to accept them first. That check reads the plan's own numbers, not the shortened ones stored
// just before.
bool FillMarriage(const MarriagePlan& marriage, MarriageRef ref,
                  const NameRefs& refs, const std::vector<bool>& described,
                  BuiltDatabase& built, std::string& error) {
  MarriageRecord& record = built.marriages[ref];
  record.husband = static_cast<StoredRin>(marriage.husband);
  record.wife = static_cast<StoredRin>(marriage.wife);
  return CheckMarriageRins(marriage, built, described, error) &&
         FillEvent(marriage.marriage, refs, record.marriageDate,
                   {&record.marriagePlace1, &record.marriagePlace2,
                    &record.marriagePlace3, &record.marriagePlace4},
                   error) &&
         LinkChildren(marriage, ref, built, error);
}

// Each person's marriages, in the order given, as (ref, is husband).
void LinkMarriageChains(const DatabasePlan& plan,
                        const std::vector<int32_t>& marriageRefs,
                        BuiltDatabase& built) {
  // Keyed by RIN, and gathered in full before any link is set, because a link needs the person's
  // following marriage.
  std::map<int32_t, std::vector<std::pair<MarriageRef, bool>>> chains;
  for (size_t i = 0; i < plan.marriages.size(); ++i) {
    MarriageRef ref = static_cast<MarriageRef>(marriageRefs[i]);
    if (plan.marriages[i].husband) {
      chains[plan.marriages[i].husband].push_back({ref, true});
    }
    if (plan.marriages[i].wife) {
      chains[plan.marriages[i].wife].push_back({ref, false});
    }
  }
  // A chain is created by adding to it, so it has at least one marriage. If RIN 3 is the husband
  // in marriages 1 and 4, his record points to 1 and the husband's link of marriage 1 to 4.
  for (const auto& [rin, chain] : chains) {
    built.individuals[rin].firstMarriage = chain[0].first;
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
      MarriageRecord& record = built.marriages[chain[k].first];
      // A marriage record lies in two chains, one for each partner, with a link for each. The role
      // is kept per marriage, so the right link is taken even if someone is husband in one and
      // wife in another.
      MarriageRef& link = chain[k].second ? record.husbandNextMarriage
                                          : record.wifeNextMarriage;
      link = chain[k + 1].first;
    }
  }
}

bool FillMarriages(const DatabasePlan& plan, const std::vector<int32_t>& rins,
                   const std::vector<int32_t>& marriageRefs,
                   const NameRefs& refs, BuiltDatabase& built,
                   std::string& error) {
  int32_t highest = 0;
  for (int32_t ref : marriageRefs) highest = std::max(highest, ref);
  built.marriages.assign(highest + 1, MarriageRecord{});
  built.marriageCount = highest;
  // Separates the described individuals from the filler records between them, for CheckRin.
  std::vector<bool> described(built.individuals.size(), false);
  for (int32_t rin : rins) described[rin] = true;
  for (size_t i = 0; i < plan.marriages.size(); ++i) {
    MarriageRef ref = static_cast<MarriageRef>(marriageRefs[i]);
    if (!FillMarriage(plan.marriages[i], ref, refs, described, built, error)) {
      error = Where(plan.marriages[i].line, "marriage", ref) + error;
      return false;
    }
  }
  // Waits until all marriages have passed their checks, since it uses husband and wife as indices
  // without testing them.
  LinkMarriageChains(plan, marriageRefs, built);
  return true;
}

// Runs last, so that a set value replaces what was worked out, links included. The values do not
// go through CheckRin, which lets a description make broken links on purpose.
bool ApplyOverrides(const DatabasePlan& plan, const std::vector<int32_t>& rins,
                    const std::vector<int32_t>& marriageRefs,
                    BuiltDatabase& built, std::string& error) {
  for (size_t i = 0; i < rins.size(); ++i) {
    for (const FieldOverride& set : plan.individuals[i].overrides) {
      if (!SetIndividualField(built.individuals[rins[i]], set.field,
                              set.value)) {
        error = Where(plan.individuals[i].line, "individual", rins[i]) +
                "cannot set field \"" + set.field + "\" to " +
                std::to_string(set.value);
        return false;
      }
    }
  }
  for (size_t i = 0; i < marriageRefs.size(); ++i) {
    for (const FieldOverride& set : plan.marriages[i].overrides) {
      if (!SetMarriageField(built.marriages[marriageRefs[i]], set.field,
                            set.value)) {
        error = Where(plan.marriages[i].line, "marriage", marriageRefs[i]) +
                "cannot set field \"" + set.field + "\" to " +
                std::to_string(set.value);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Numbers and names are settled before any record is filled, because records refer to both.
// Individuals come before marriages, whose links are written into them, and the overrides come at
// the end. After a failure `built` may be partly filled.
bool ComposeDatabase(const DatabasePlan& plan, BuiltDatabase& built,
                     std::string& error) {
  built = BuiltDatabase{};
  // Element 0 stands for no note. With it in place, the size of the list is the index of the next
  // note record, as AppendNotes expects.
  built.notes.resize(1);
  built.notes[0].fill(0);
  std::vector<int32_t> rins, marriageRefs;
  NameTexts texts;
  NameRefs refs;
  CollectNames(plan, texts);
  if (!AssignIndices(plan.individuals, &IndividualPlan::rin, "individual", rins,
                     error) ||
      !AssignIndices(plan.marriages, &MarriagePlan::ref, "marriage",
                     marriageRefs, error) ||
      !CheckNameTexts(texts, error)) {
    return false;
  }
  // Fills `refs` together with the tree, so this has to precede each use of RefOf.
  built.names = LayOutNameTree(texts, refs);
  return FillIndividuals(plan, rins, refs, built, error) &&
         FillMarriages(plan, rins, marriageRefs, refs, built, error) &&
         ApplyOverrides(plan, rins, marriageRefs, built, error);
}

// The whole database is composed in memory first, so a faulty description leaves the directory
// untouched.
bool BuildDatabase(const DatabasePlan& plan, const std::string& dir,
                   std::string& error) {
  BuiltDatabase built;
  return ComposeDatabase(plan, built, error) &&
         WriteDatabase(built, dir, error);
}

// Searches the laid-out entries themselves, so it needs nothing kept from composing.
NameRef BuiltNameRef(const BuiltDatabase& built, std::string_view text) {
  return FindInNameTree(built.names, text);
}
