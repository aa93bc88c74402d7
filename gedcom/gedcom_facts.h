// SPDX-License-Identifier: MIT
// The notes lines of what a record holds beyond the database's fields:
// events and attributes with their date, place and value, the notes,
// source citations and media under a record or an event, each line
// starting with its label (note_wording.h).
//
// The lines of one record are collected as UTF-8 text joined by '\n'. A
// text of another record, which may stand later in the file, is held as a
// reference (kReferenceStart, a kind letter, the identifier, kLineMark,
// the line number, kReferenceEnd) and put in once the whole file is read;
// a family's lines hold kWithSpouse where each spouse's copy names the
// other spouse. None of these bytes can come from the file: its control
// characters are replaced when it is read.
#ifndef LINDEN_GEDCOM_GEDCOM_FACTS_H_
#define LINDEN_GEDCOM_GEDCOM_FACTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

inline constexpr char kReferenceStart = '\x01';
inline constexpr char kReferenceEnd = '\x02';
inline constexpr char kWithSpouse = '\x03';
inline constexpr char kLineMark = '\x04';

// What a reference stands for.
enum ReferenceKind : char {
  kNoteReference = 'N',     // the text of a NOTE or SNOTE record
  kSourceReference = 'S',   // the title of a SOUR record
  kMediaReference = 'M',    // "FILE (TITLE)" of an OBJE record
  kPersonReference = 'P',   // "NAME (RIN n)" of an individual
  kParentsReference = 'B',  // "HUSBAND and WIFE" of a family
  kFatherReference = 'H',   // the husband of a family
  kMotherReference = 'W',   // the wife of a family
};

std::string Reference(ReferenceKind kind, std::string_view xref,
                      int32_t line);

// Appends one line (nothing for an empty one).
void AddNoteLine(std::string& notes, std::string_view line);

// Where lines are collected: `with` is "" for a person's own lines and
// kWithSpouse for a family's.
struct FactLines {
  std::string& notes;
  std::string_view with;
  ImportReport& report;
};

// "LABEL: BODY", the spouse mark before the colon; an empty label gives
// the body alone.
std::string LabelledLine(std::string_view label, std::string_view with,
                         std::string_view body);

// The NOTE, SNOTE, SOUR and OBJE lines directly under `node`, labelled
// with `label` ("" for those of the record itself).
void AddAttachedLines(const GedcomNode& node, std::string_view label,
                      FactLines& lines);
// One NOTE or SNOTE line, one citation (with its notes), one media line.
void AddNoteOf(const GedcomNode& note, std::string_view label,
               FactLines& lines);
void AddCitation(const GedcomNode& source, std::string_view label,
                 FactLines& lines);
void AddMedia(const GedcomNode& media, std::string_view label,
              FactLines& lines);

// The line of an event or attribute and those under it. With
// `fieldsHoldIt` its date and place are already in the record's fields,
// and the line is written only for what else it holds (cause, age, ...).
void AddEventLines(const GedcomNode& event, std::string_view label,
                   bool fieldsHoldIt, FactLines& lines);

// "FILE (TITLE)" of an OBJE structure or record.
std::string MediaText(const GedcomNode& media);

// The label of an event: its TYPE for EVEN and FACT when given, else the
// tag's label.
std::string EventLabel(const GedcomNode& event);

// The place text as written, blanks squashed; the romanised form when the
// place's letters have no code-page-437 form and one is given.
std::string PlaceText(const GedcomNode& place);
// `text`, or the romanised form given under `node` (GEDCOM 7 TRAN, 5.5.1
// ROMN or FONE) when `text` holds letters without a code-page-437 form
// and the form holds fewer.
std::string RomanisedForm(const GedcomNode& node, const std::string& text);

// Marks the node as gone into a field or the notes.
inline const GedcomNode* Take(const GedcomNode* node) {
  if (node != nullptr) node->used = true;
  return node;
}
inline const GedcomNode* TakeChild(const GedcomNode& node,
                                   std::string_view tag) {
  return Take(FindChild(node, tag));
}
// The value of a pointer that names nothing: GEDCOM 7's @VOID@.
bool IsVoidPointer(const GedcomNode& node);

#endif  // LINDEN_GEDCOM_GEDCOM_FACTS_H_
