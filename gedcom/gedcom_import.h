// SPDX-License-Identifier: MIT
// A read GEDCOM file as a composed PAF database: individuals numbered in
// the order of the file (or by their RIN lines when every individual has a
// distinct one), marriages in the order of the file, names and places in
// the name tree, the notes lines in the notes file. Everything the
// database cannot hold as given goes to the report.
#ifndef LINDEN_GEDCOM_GEDCOM_IMPORT_H_
#define LINDEN_GEDCOM_GEDCOM_IMPORT_H_

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "gedcom/gedcom_families.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

struct ImportTotals {
  int32_t individuals = 0;  // records written, deleted ones in gaps included
  int32_t deleted = 0;      // of those, the deleted records in RIN gaps
  int32_t families = 0;
  int32_t names = 0;        // distinct name and place texts
  int32_t noteRecords = 0;
  bool rinsFromFile = false;  // numbered by the file's RIN lines
  std::string version;        // the GEDC VERS of the header
};

// A record other records point to (NOTE, SNOTE, SOUR, OBJE) by the text
// the notes take from it.
struct SharedText {
  std::string text;
  int32_t line = 0;
  std::string kind;  // "NOTE", "SOUR", ...
  bool referenced = false;
};

// The distinct name and place texts (code page 437) in the order met:
// entry n (from 1) is texts[n - 1]. Texts that differ only in the case of
// a-z share the entry of the first spelling.
struct NamePool {
  std::unordered_map<std::string, uint16_t> entries;  // folded text -> n
  std::vector<std::string> texts;
  // linden-export's files: texts that differ only in case keep entries of
  // their own (keyed by the text as it is), as in the database exported.
  bool exactCase = false;
};

// The import, fed one record at a time in the order of the file. It keeps
// no more of a record than the database will hold of it (and the notes
// lines), so that its size follows the database, not the file.
struct GedcomConversion {
  ImportReport* report = nullptr;
  std::string version;
  std::deque<ImportedPerson> persons;
  std::deque<ImportedFamily> families;
  NamePool names;
  // Bytes of notes text held so far; past kNotesBudget what comes later
  // could not go into the notes file anyway and is not kept.
  size_t noteBytes = 0;
  XrefIndex personIndex;  // the records kept
  XrefIndex familyIndex;
  LeftOutRecords leftOut;  // counted only
  // Bytes held for the records other records point to, each counted with
  // kSharedEntryCost; past kSharedBudget they are counted only.
  size_t sharedBytes = 0;
  int32_t sharedLeftOut = 0;
  size_t links = 0;  // pointers kept (FAMS, FAMC, HUSB, WIFE, CHIL)
  std::unordered_map<std::string, SharedText> notes;  // NOTE and SNOTE
  std::unordered_map<std::string, SharedText> sources;
  std::unordered_map<std::string, SharedText> media;
};

// Twice what the notes file holds: room for the notes text of the people
// placed first, its references still to be put in.
constexpr size_t kNotesBudget = 2 * 32767 * 254;

// Room for the records other records point to (NOTE, SOUR, OBJE), their
// texts and their entries: far more than the notes file can show.
constexpr size_t kSharedBudget = 8 << 20;
constexpr size_t kSharedEntryCost = 128;
// The pointers kept between individuals and families in all: a database of
// 32,767 people has about a third as many.
constexpr size_t kLinkBudget = 300000;

// Takes what the record holds; the record may be dropped afterwards.
void ConvertRecord(GedcomConversion& conversion, const GedcomNode& record);
// False with a message only when the composed records are refused, which
// the conversion is built never to cause.
bool FinishConversion(GedcomConversion& conversion, BuiltDatabase& built,
                      ImportTotals& totals, std::string& error);

// The records of a whole file at once.
bool ConvertGedcomFile(const GedcomFile& file, BuiltDatabase& built,
                       ImportReport& report, ImportTotals& totals,
                       std::string& error);

#endif  // LINDEN_GEDCOM_GEDCOM_IMPORT_H_
