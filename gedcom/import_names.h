// SPDX-License-Identifier: MIT
// Names, places and links of the import: the texts of a person or marriage
// as entries of the name pool, the pool laid out as the name tree and the
// entries turned into its references, and the sibling and marriage chains
// put into the records.
#ifndef LINDEN_GEDCOM_IMPORT_NAMES_H_
#define LINDEN_GEDCOM_IMPORT_NAMES_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gedcom/gedcom_import.h"

// The pool's entry of a text; 0 for the empty text, and when NAME2.DAT
// would hold more than it can address.
uint16_t Intern(NamePool& pool, const std::string& text, int32_t line,
                ImportReport& report);
// As Intern, the empty text included (a place part there but empty).
uint16_t InternEntry(NamePool& pool, const std::string& text, int32_t line,
                     ImportReport& report);
// An event's date, and its places as pool entries.
void PackEvent(const EventPlan& event, NamePool& pool, int32_t line,
               ImportReport& report, PafDate& date,
               std::array<NameRef*, 4> places);
// The addresses in `record` of its four place fields `places`.
template <typename Record>
std::array<NameRef*, 4> PlaceFieldsOf(
    Record& record, const std::array<NameRef Record::*, 4>& places) {
  return {&(record.*places[0]), &(record.*places[1]), &(record.*places[2]),
          &(record.*places[3])};
}
// The person's fields, names and places as pool entries.
void PackPerson(const IndividualPlan& plan, NamePool& pool,
                ImportReport& report, IndividualRecord& r);
// The pool's entries as NameRefs of the laid-out tree.
std::vector<NameRef> LayOutNames(const NamePool& pool, BuiltDatabase& built);
void RefsOfIndividual(const std::vector<NameRef>& byEntry,
                      IndividualRecord& r);
void RefsOfMarriage(const std::vector<NameRef>& byEntry, MarriageRecord& r);
// Each family's children as its sibling chain.
void LinkChildren(const ImportedFamily& family, MarriageRef ref,
                  BuiltDatabase& built);
void ApplyChains(const FamilyChains& chains, const std::vector<int32_t>& rins,
                 const std::vector<int32_t>& refs, BuiltDatabase& built);

#endif  // LINDEN_GEDCOM_IMPORT_NAMES_H_
