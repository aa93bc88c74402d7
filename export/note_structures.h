// SPDX-License-Identifier: MIT
// The labelled lines that linden-import writes into the notes for the
// events, attributes and source citations the database has no field for,
// read back into their GEDCOM structures (--events-from-notes). A line is
// taken only where it reads back in one way; every other line stays in
// the notes.
#ifndef LINDEN_EXPORT_NOTE_STRUCTURES_H_
#define LINDEN_EXPORT_NOTE_STRUCTURES_H_

#include <string>
#include <string_view>
#include <vector>

#include "export/export_date.h"

// One structure, its texts in code page 437 as the notes hold them.
struct NoteStructure {
  std::string tag;    // CENS, OCCU, ...; SOUR for a citation of the person
  std::string value;  // an attribute's value; a citation's source title
  std::string type;   // an event's TYPE
  std::string date;   // a DATE as the version writes it
  std::string place;
  std::string age;
  std::string cause;
  std::vector<std::string> sources;  // titles of its citations
};

struct NoteStructures {
  std::vector<NoteStructure> structures;  // in the order of the notes
  std::string rest;                       // the lines that stay notes
};

// Takes the lines of `notes` ('\n' between lines) that read back in one
// way; the others stay in `rest`, in their order.
NoteStructures TakeNoteStructures(std::string_view notes, GedcomVersion version);

#endif  // LINDEN_EXPORT_NOTE_STRUCTURES_H_
