// SPDX-License-Identifier: MIT
// The notes of the import: each person's notes lines with the texts of the
// records they point to put in, in code page 437 while the notes file has
// room, laid out as chains of notes records.
#ifndef LINDEN_GEDCOM_IMPORT_NOTES_H_
#define LINDEN_GEDCOM_IMPORT_NOTES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gedcom/gedcom_import.h"

// Puts the texts of other records into a person's notes lines. A note
// that names no record drops its line; the other references keep the
// pointer.
struct Expansion {
  GedcomConversion& conversion;
  const std::vector<int32_t>& rins;
};

// The person's notes as bytes of the notes file, the lines of the
// `families` the person is a spouse in added, the references put in; the
// person whose notes fill the file keeps what fits. `records` counts the
// notes records used so far.
std::string PlaceNotes(Expansion& expansion, ImportedPerson& person,
                       std::span<const SpouseNotes> families,
                       int32_t& records);
// Lays the notes out as a chain of records and ends the last line: a chain
// whose text fills its last record gets one more record, whose leading
// filler writes nothing and whose last byte ends the line. Returns the
// first record, 0 for no notes.
// `openEnd`: a text that fills its last record ends there, without the
// record that would end its last line (linden-export's _PAFNOEOL).
uint16_t AppendNoteChain(std::string_view bytes, BuiltDatabase& built,
                         bool openEnd = false);
// The shared records nothing imported points to, in the order of the file.
void ReportUnreferenced(
    const std::unordered_map<std::string, SharedText>& table,
    ImportReport& report);

#endif  // LINDEN_GEDCOM_IMPORT_NOTES_H_
