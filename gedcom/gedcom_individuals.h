// SPDX-License-Identifier: MIT
// GEDCOM individual records (INDI) as database individuals: name parts,
// sex, the four life events, the ID, the notes lines of everything else,
// and the family pointers that are linked up once every record has its
// number.
#ifndef LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_
#define LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/database_builder.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

// A pointer line (FAMS, FAMC, HUSB, CHIL, ...) with where it stood. The
// identifier views the record's line while it is converted and, once kept,
// the key of the index of the records pointed to, held there once for all
// pointers to it.
struct GedcomPointer {
  std::string_view xref;
  int32_t line = 0;
  bool byBirth = true;  // FAMC only: without PEDI, or PEDI birth
};

struct ImportedPerson {
  // The fields, names and places as entries of the name pool until the
  // name tree is laid out; RIN and links come later.
  IndividualRecord record;
  std::string_view xref;  // the key of the person index, set when kept
  int32_t line = 0;
  std::string displayName;  // the first NAME without slashes (UTF-8)
  int32_t rinTag = 0;       // a usable RIN line's number, else 0
  int32_t rinLine = 0;      // the line of the RIN line, 0 without one
  std::string rinText;      // its value when it is no usable number
  bool sexNeither = false;
  // linden-export's _PAFNOEOL: the notes end without a line end.
  bool notesOpenEnd = false;  // GEDCOM 7's SEX X: no family role makes it M or F
  std::vector<GedcomPointer> spouseFamilies;  // FAMS, in order
  std::vector<GedcomPointer> parentFamilies;  // FAMC, in order
  // The notes lines in file order, family lines added when linked
  // (UTF-8 with references, gedcom_facts.h).
  std::string notes;
};

// Highest RIN or family number a RIN line may give.
constexpr int32_t kHighestRinTag = 32767;

// The person, and in `plan` the texts and dates of its fields (code page
// 437).
ImportedPerson ConvertIndividual(const GedcomNode& record,
                                 ImportReport& report, IndividualPlan& plan);

// The value of a RIN line under the record when it is a number from 1 to
// 32767, else 0.
int32_t RinTagOf(const GedcomNode& record);

#endif  // LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_
