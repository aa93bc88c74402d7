// SPDX-License-Identifier: MIT
#include "gedcom/import_names.h"

#include <algorithm>

#include "builder/name_tree.h"
#include "gedcom/gedcom_name.h"

// The pool's entry of a text; 0 for the empty text, and when NAME2.DAT
// would hold more than it can address.
uint16_t Intern(NamePool& pool, const std::string& text, int32_t line,
                ImportReport& report) {
  if (text.empty()) return 0;
  return InternEntry(pool, text, line, report);
}

// As Intern, the empty text included: a place part that is there but empty
// has an entry of its own, apart from a missing one.
uint16_t InternEntry(NamePool& pool, const std::string& text, int32_t line,
                     ImportReport& report) {
  // In an exactCase pool the text is its own key, so spellings that differ only in case stay
  // apart. Otherwise the folded key decides, and a later spelling gets the entry, and so the
  // spelling, of the first one met.
  std::string key = pool.exactCase ? text : FoldNameKey(text);
  auto found = pool.entries.find(key);
  if (found != pool.entries.end()) return found->second;
  // Only a new text can be refused: one already in the pool was found above, even when the pool is
  // full.
  if (pool.texts.size() >= static_cast<size_t>(kMaxRecordIndex)) {
    AddReport(report, ReportKind::kRecordsDropped, line,
              "no room for another name or place in NAME2.DAT (32767 "
              "texts); left empty");
    return 0;
  }
  pool.texts.push_back(text);
  // Taken after the push, so entries count from 1 and 0 stays free for no text. Entry n is texts[n
  // - 1], which LayOutNames relies on.
  uint16_t entry = static_cast<uint16_t>(pool.texts.size());
  pool.entries.emplace(std::move(key), entry);
  return entry;
}

// The places get pool entries, not yet references into the name tree: RefsOfIndividual or
// RefsOfMarriage must translate them once LayOutNames has run. An event without a raw date gets an
// empty PafDate.
void PackEvent(const EventPlan& event, NamePool& pool, int32_t line,
               ImportReport& report, PafDate& date,
               std::array<NameRef*, 4> places) {
  date = event.rawDate.value_or(PafDate{});
  for (size_t i = 0; i < places.size(); ++i) {
    *places[i] = event.emptyParts[i] && event.places[i].empty()
                     ? InternEntry(pool, event.places[i], line, report)
                     : Intern(pool, event.places[i], line, report);
  }
}

void PackPerson(const IndividualPlan& plan, NamePool& pool,
                ImportReport& report, IndividualRecord& r) {
  int32_t line = plan.line;
  r.surname = Intern(pool, plan.surname, line, report);
  r.given1 = Intern(pool, plan.given1, line, report);
  r.given2 = Intern(pool, plan.given2, line, report);
  r.given3 = Intern(pool, plan.given3, line, report);
  r.title = Intern(pool, plan.title, line, report);
  r.sex = plan.sex;
  // One index picks both the plan here and the record's fields in kEventFields, so the two must
  // keep the same order.
  const std::array<const EventPlan*, kIndividualEventCount> events = {
      &plan.birth, &plan.christening, &plan.death, &plan.burial};
  for (int event = 0; event < kIndividualEventCount; ++event) {
    const EventFields& fields = kEventFields[event];
    PackEvent(*events[event], pool, line, report, r.*fields.date,
              PlaceFieldsOf(r, fields.places));
  }
  // An identifier longer than kIdSize is cut. A shorter one leaves the remaining bytes of r.id as
  // they were, and no terminator is added.
  std::copy_n(plan.id.begin(), std::min<size_t>(plan.id.size(), kIdSize),
              r.id.begin());
}

// The pool's entries as NameRefs of the laid-out tree.
std::vector<NameRef> LayOutNames(const NamePool& pool, BuiltDatabase& built) {
  NameTexts texts;
  std::vector<std::string> keys(pool.texts.size());
  for (size_t n = 0; n < pool.texts.size(); ++n) {
    const std::string& text = pool.texts[n];
    std::string key = FoldNameKey(text);
    // A second spelling of the same letters sorts right after the first.
    if (const auto found = texts.find(key); found != texts.end() && found->second != text) {
      key += '\0';
      key += text;
    }
    // The key is kept for each text, since the tree's references are looked up by key and not by
    // pool entry.
    texts.try_emplace(key, text);
    keys[n] = std::move(key);
  }
  NameRefs refs;
  built.names = LayOutNameTree(texts, refs);
  // One slot more than there are texts: slot 0 stays 0, so an empty field passes through
  // unchanged. With three texts there are four slots, and entry 3 takes the reference of keys[2].
  std::vector<NameRef> byEntry(pool.texts.size() + 1, 0);
  for (size_t n = 1; n <= pool.texts.size(); ++n) byEntry[n] = refs.at(keys[n - 1]);
  return byEntry;
}

// Overwrites each pool entry in place with its reference. Run it once for a record, after
// PackPerson and LayOutNames: a second pass would take a tree reference for a pool entry.
void RefsOfIndividual(const std::vector<NameRef>& byEntry,
                      IndividualRecord& r) {
  for (NameRef* field :
       {&r.surname, &r.given1, &r.given2, &r.given3, &r.title}) {
    *field = byEntry[*field];
  }
  for (const EventFields& fields : kEventFields) {
    for (NameRef IndividualRecord::*place : fields.places) {
      r.*place = byEntry[r.*place];
    }
  }
}

// The same one-time translation for the places of a marriage.
void RefsOfMarriage(const std::vector<NameRef>& byEntry, MarriageRecord& r) {
  for (NameRef MarriageRecord::*place : kMarriagePlaceFields) {
    r.*place = byEntry[r.*place];
  }
}

// Each family's children as its sibling chain.
void LinkChildren(const ImportedFamily& family, MarriageRef ref,
                  BuiltDatabase& built) {
  const std::vector<int32_t>& children = family.childRins;
  // For children 5, 9 and 12, record 5 points to 9 and 9 to 12. The nextSibling of 12 is not
  // written, and the marriage's firstChild becomes 5. A record has one parentsMarriage and one
  // nextSibling, so a child fits into one family's chain.
  for (size_t i = 0; i < children.size(); ++i) {
    IndividualRecord& child = built.individuals[children[i]];
    child.parentsMarriage = ref;
    if (i + 1 < children.size()) {
      child.nextSibling = static_cast<StoredRin>(children[i + 1]);
    }
  }
  if (!children.empty()) {
    built.marriages[ref].firstChild = static_cast<StoredRin>(children[0]);
  }
}

// The chains are indexed by position in the import, while rins and refs give the record number at
// the same position.
void ApplyChains(const FamilyChains& chains, const std::vector<int32_t>& rins,
                 const std::vector<int32_t>& refs, BuiltDatabase& built) {
  for (size_t p = 0; p < rins.size(); ++p) {
    built.individuals[rins[p]].firstMarriage = chains.firstMarriage[p];
  }
  for (size_t f = 0; f < refs.size(); ++f) {
    built.marriages[refs[f]].husbandNextMarriage = chains.husbandNext[f];
    built.marriages[refs[f]].wifeNextMarriage = chains.wifeNext[f];
  }
}
