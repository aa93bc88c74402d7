// SPDX-License-Identifier: MIT
// The lines of a GEDCOM file (level, cross-reference, tag, value) read into
// a tree of records. Faults are reported with their line numbers and the
// faulty lines left out; nothing in the text can make the reader fail.
#ifndef LINDEN_GEDCOM_GEDCOM_READER_H_
#define LINDEN_GEDCOM_GEDCOM_READER_H_

#include <cstdint>
#include <functional>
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
// The most lines one record keeps (CONT and CONC lines aside, which join
// the line above): the rest of a record is left out and reported.
constexpr size_t kRecordLineLimit = 100000;
// The longest text a line keeps with its CONT and CONC lines, in bytes.
constexpr size_t kTextLimit = 9 * 1024 * 1024;
// The most text one record keeps, its lines together: room for one text
// of kTextLimit and a little more.
constexpr size_t kRecordTextLimit = 10 * 1024 * 1024;

// The next line of decoded text (UTF-8), without its line end; false at
// the end.
using LineSource = std::function<bool(std::string& line)>;

// Reads a file one record at a time: CONT and CONC lines are joined to the
// value of the line above them as they are read.
struct GedcomReader {
  LineSource next;
  ImportReport* report = nullptr;
  std::string setName;  // names the character set in messages
  int32_t number = 0;   // the line read last
  bool isGedcom = false;
  bool hasTrailer = false;
  bool ended = false;
  bool hasRecord = false;  // `record` is being read
  GedcomNode record;
  std::vector<GedcomNode*> open;  // open[n]: the last node of level n
  bool quiet = false;  // lines under a left-out line go without a message
  size_t recordLines = 0;
  size_t recordText = 0;  // bytes of text kept in the record
  bool textFull = false;  // kRecordTextLimit reached
  const GedcomNode* cutText = nullptr;  // the text cut last
};

void StartGedcomReader(GedcomReader& reader, LineSource next,
                       std::string_view setName, ImportReport& report);
// The next level-0 record (HEAD first); false when there is none.
bool NextGedcomRecord(GedcomReader& reader, GedcomNode& record);

// Reads decoded text whole; `setName` names the character set in messages
// about bytes that were not valid in it.
GedcomFile ReadGedcom(std::string_view utf8, std::string_view setName,
                      ImportReport& report);

// The value with its CONT lines (as '\n') and CONC lines joined (the
// reader has joined them already; a tree built by hand may hold them).
std::string NodeText(const GedcomNode& node);
// The first child with the tag, or nullptr.
const GedcomNode* FindChild(const GedcomNode& node, std::string_view tag);

#endif  // LINDEN_GEDCOM_GEDCOM_READER_H_
