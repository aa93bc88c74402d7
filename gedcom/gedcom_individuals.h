// GEDCOM individual records (INDI) as database individuals: name parts,
// sex, the four life events, the ID, the notes, and the family pointers
// that are linked up once every record has its number.
#ifndef LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_
#define LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "builder/database_builder.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

// A pointer line (FAMS, FAMC, HUSB, CHIL, ...) with where it stood.
struct GedcomPointer {
  std::string xref;
  int32_t line = 0;
  std::string pedigree;  // FAMC only: the PEDI value, upper case
};

struct ImportedPerson {
  IndividualPlan plan;  // texts in code page 437; RIN and links come later
  std::string xref;
  int32_t line = 0;
  std::string displayName;  // the first NAME without slashes (UTF-8)
  int32_t rinTag = 0;  // a usable RIN line's number, else 0
  std::vector<GedcomPointer> spouseFamilies;  // FAMS, in order
  std::vector<GedcomPointer> parentFamilies;  // FAMC, in order
  std::vector<std::string> notes;      // the record's notes (UTF-8)
  std::vector<std::string> keptTexts;  // what the fields could not hold
};

// NOTE records by their identifier.
using NoteRecords = std::unordered_map<std::string, const GedcomNode*>;

// Highest RIN or family number a RIN line may give.
constexpr int32_t kHighestRinTag = 32767;

ImportedPerson ConvertIndividual(const GedcomNode& record,
                                 const NoteRecords& noteRecords,
                                 ImportReport& report);

// The texts of every NOTE line under `node` (at any depth), in order: its
// own text or that of the record it points to. Notes under an event start
// with the event's name ("Birth: ...").
void CollectNotes(const GedcomNode& node, const NoteRecords& noteRecords,
                  ImportReport& report, std::vector<std::string>& notes);

// The value of a RIN line under the record when it is a number from 1 to
// 32767, else 0.
int32_t RinTagOf(const GedcomNode& record);

#endif  // LINDEN_GEDCOM_GEDCOM_INDIVIDUALS_H_
