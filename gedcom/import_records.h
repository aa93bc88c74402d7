// SPDX-License-Identifier: MIT
// The records of the import as they come in: their identifiers indexed,
// room and the notes budget checked before a record is kept, the records
// others point to kept by their text, the header read, and the lines no
// field took reported.
#ifndef LINDEN_GEDCOM_IMPORT_RECORDS_H_
#define LINDEN_GEDCOM_IMPORT_RECORDS_H_

#include <string>
#include <string_view>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "gedcom/gedcom_import.h"

// An identifier as the file writes it: @I1@.
std::string At(std::string_view xref);

// Adds the record's identifier to the index; a repeated one keeps the first.
// The identifier as the index holds it (empty for a record without one).
std::string_view IndexXref(XrefIndex& index, const GedcomNode& record,
                           int32_t value, ImportReport& report);
// Whether another record kept in the database may follow; a record left
// out is counted in `leftOut`.
bool RoomFor(const GedcomNode& record, size_t kept, int32_t& leftOut,
             std::string_view kind, ImportReport& report);
// Whether notes text of this size may be kept; empties it and reports it
// when not.
bool WithinBudget(GedcomConversion& conversion, std::string& text,
                  const GedcomNode& record);
// Keeps the record's pointers while the link budget has room, their
// identifiers held once in `targets` (the index of the records they point
// to); the others are left out and reported.
void KeepLinks(GedcomConversion& conversion, const GedcomNode& record,
               XrefIndex& targets,
               std::initializer_list<std::vector<GedcomPointer>*> lists);
// Keeps a NOTE, SOUR or OBJE record's text under its identifier while
// there is room for it.
void KeepShared(GedcomConversion& conversion,
                std::unordered_map<std::string, SharedText>& table,
                const GedcomNode& record, std::string text);
// The title a source is named by in the notes.
std::string SourceTitle(const GedcomNode& source);
void ReadHeader(GedcomConversion& conversion, const GedcomNode& header);
// The lines of a record that went neither into a field nor the notes.
void ReportUnused(const GedcomNode& node, ImportReport& report);

#endif  // LINDEN_GEDCOM_IMPORT_RECORDS_H_
