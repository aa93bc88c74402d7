// The lines of a GEDCOM file (level, cross-reference, tag, value) read into
// a tree of records. Faults are reported with their line numbers and the
// faulty lines left out; nothing in the text can make the reader fail.
#ifndef LINDEN_GEDCOM_GEDCOM_READER_H_
#define LINDEN_GEDCOM_GEDCOM_READER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/import_report.h"

struct GedcomNode {
  int32_t line = 0;      // 1-based line number in the file
  int16_t level = 0;
  std::string xref;      // the record's own identifier, without the @ signs
  std::string tag;
  // The text after the tag, "@@" read as "@". For a pointer (`pointer`
  // set), the identifier it names, without the @ signs.
  std::string value;
  bool pointer = false;
  // Set once what the line holds has gone into a field or the notes; the
  // lines never used are reported as not imported.
  mutable bool used = false;
  std::vector<GedcomNode> children;
};

struct GedcomFile {
  bool isGedcom = false;  // the text starts with a "0 HEAD" line
  bool hasTrailer = false;
  std::vector<GedcomNode> records;  // the level-0 lines, HEAD included
};

// The longest line GEDCOM allows, in characters.
constexpr size_t kGedcomLineLimit = 255;

// Reads decoded text; `setName` names the character set in messages about
// bytes that were not valid in it.
GedcomFile ReadGedcom(std::string_view utf8, std::string_view setName,
                      ImportReport& report);

// The value with its CONT lines (as '\n') and CONC lines joined.
std::string NodeText(const GedcomNode& node);
// The first child with the tag, or nullptr.
const GedcomNode* FindChild(const GedcomNode& node, std::string_view tag);

#endif  // LINDEN_GEDCOM_GEDCOM_READER_H_
