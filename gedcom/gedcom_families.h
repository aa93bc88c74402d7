// SPDX-License-Identifier: MIT
// GEDCOM family records (FAM) as database marriages, and the links between
// individuals and families: each person's marriages in the order of their
// FAMS lines, one parents' family per child, and each family's children
// kept so that the worksheet, which lists a child chain from its end, shows
// them in the order of the CHIL lines.
#ifndef LINDEN_GEDCOM_GEDCOM_FAMILIES_H_
#define LINDEN_GEDCOM_GEDCOM_FAMILIES_H_

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "gedcom/gedcom_individuals.h"

struct ImportedFamily {
  // The marriage date, the places as entries of the name pool; people come
  // later.
  MarriageRecord record;
  std::vector<int32_t> childRins;  // in sibling-chain order, once linked
  std::string_view xref;  // the key of the family index, set when kept
  int32_t line = 0;
  std::vector<GedcomPointer> husbands;  // HUSB lines (one is used)
  std::vector<GedcomPointer> wives;
  std::vector<GedcomPointer> children;  // CHIL lines, in order
  // The notes lines of the family, kWithSpouse where each spouse's copy
  // names the other (gedcom_facts.h).
  std::string notes;
};

// The family, and in `plan` the date and place of its marriage.
ImportedFamily ConvertFamily(const GedcomNode& record, ImportReport& report,
                             MarriagePlan& plan);

// Identifier -> index into the kept individuals or families, or
// kOnlyPointedTo for an identifier pointers name but no record has (yet).
using XrefIndex = std::unordered_map<std::string, int32_t>;
constexpr int32_t kOnlyPointedTo = -1;

// How many records of each kind were left out, the database being full.
// Their identifiers are not kept, so an identifier not found may be one of
// them: pointers to unknown records are then left out quietly.
struct LeftOutRecords {
  int32_t persons = 0;
  int32_t families = 0;
};

// What the chains of the database need beyond the description: the first
// marriage each individual's worksheet starts from, and each marriage's
// next marriage of its husband and of its wife (MarriageRefs, 0 = none).
// A family whose notes lines go to a spouse's notes (indices into the
// kept individuals and families; `other` is the other spouse, or -1).
struct SpouseNotes {
  int32_t person = 0;
  int32_t family = 0;
  int32_t other = -1;
};

struct FamilyChains {
  std::vector<MarriageRef> firstMarriage;  // by individual index
  std::vector<MarriageRef> husbandNext;    // by family index
  std::vector<MarriageRef> wifeNext;
  // By person, each person's in the order of the families.
  std::vector<SpouseNotes> spouseNotes;
};

// A family's notes lines as the spouse's notes hold them, naming `other`
// (the other spouse's index, or -1).
std::string SpouseLines(const std::deque<ImportedPerson>& persons,
                        const ImportedFamily& family, int32_t other);

// Resolves every family pointer, settles the questions the database cannot
// hold as given (reporting them), and fills the families' husband, wife
// and children RINs, the individuals' sex where only their family role
// tells it, and which families' notes lines go to each spouse. `rins` and
// `refs` are the numbers given to the individuals and families.
void LinkFamilies(std::deque<ImportedPerson>& persons,
                  std::deque<ImportedFamily>& families,
                  const XrefIndex& personIndex, const XrefIndex& familyIndex,
                  const LeftOutRecords& leftOut,
                  const std::vector<int32_t>& rins,
                  const std::vector<int32_t>& refs, ImportReport& report,
                  FamilyChains& chains);

#endif  // LINDEN_GEDCOM_GEDCOM_FAMILIES_H_
