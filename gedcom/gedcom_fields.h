// SPDX-License-Identifier: MIT
// Texts, events and notes of a GEDCOM record as the fields of the database
// hold them: code page 437, cut to their width, dates packed. Whatever a
// field cannot hold is reported and given back as a line for the notes.
#ifndef LINDEN_GEDCOM_GEDCOM_FIELDS_H_
#define LINDEN_GEDCOM_GEDCOM_FIELDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/database_builder.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/import_report.h"

// Name and place texts keep 16 bytes, as PAF kept them.
constexpr size_t kNameFieldWidth = 16;

// Where a text comes from, for the report.
struct FieldSource {
  ImportReport* report = nullptr;
  int32_t line = 0;
  std::string_view what;  // "surname", "birth place", ...
};

// The text in code page 437, cut to `width` bytes and without trailing
// blanks; `cut` tells whether anything was cut.
std::string PcField(const FieldSource& source, std::string_view utf8,
                    size_t width, bool& cut);

// The date and place of an event (BIRT, CHR, MARR, ...). `label` names it
// in the notes lines ("Birth"); what the fields cannot hold is added to
// `notes` as lines (UTF-8), each ended by `with` (gedcom_facts.h).
void ConvertEvent(const GedcomNode& event, std::string_view label,
                  ImportReport& report, EventPlan& plan, std::string& notes,
                  std::string_view with = "");

// Linden's own tags, which linden-export writes for what GEDCOM has no
// word for, hold bytes of the database as hex digits ("1D4C8A00"); the
// bytes back, false when the text is no even number of hex digits or has
// more than `most` bytes.
bool ParseOwnBytes(std::string_view hex, size_t most, std::string& bytes);

// Notes text (lines split at '\n') in code page 437 for the notes file.
std::string PcNotes(const FieldSource& source, std::string_view utf8);

#endif  // LINDEN_GEDCOM_GEDCOM_FIELDS_H_
