// A read GEDCOM file as a composed PAF database: individuals numbered in
// the order of the file (or by their RIN lines when every individual has a
// distinct one), marriages in the order of the file, names and places in
// the name tree, notes in the notes file. Everything the database cannot
// hold as given goes to the report.
#ifndef LINDEN_GEDCOM_GEDCOM_IMPORT_H_
#define LINDEN_GEDCOM_GEDCOM_IMPORT_H_

#include <cstdint>
#include <string>

#include "builder/database_builder.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

struct ImportTotals {
  int32_t individuals = 0;  // records written, deleted ones in gaps included
  int32_t families = 0;
  int32_t names = 0;        // distinct name and place texts
  int32_t noteRecords = 0;
  bool rinsFromFile = false;  // numbered by the file's RIN lines
};

// False with a message only when the composed records are refused, which
// the conversion is built never to cause.
bool ConvertGedcomFile(const GedcomFile& file, BuiltDatabase& built,
                       ImportReport& report, ImportTotals& totals,
                       std::string& error);

#endif  // LINDEN_GEDCOM_GEDCOM_IMPORT_H_
