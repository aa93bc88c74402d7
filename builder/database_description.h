// SPDX-License-Identifier: MIT
// The text description of a database that linden-mkdb reads: one keyword
// and its value per line, in UTF-8 (see tools/README.md).
//
//   # a comment line                  blank lines are ignored too
//   individual [RIN]                  starts an individual; without a RIN,
//                                     one more than the previous
//     surname TEXT                    also given1, given2, given3, title
//     given TEXT TEXT TEXT            up to three given names at once
//     sex M|F|D|<one character>
//     birth DATE [| PLACE]            also christening, death, burial
//     id TEXT                         up to 10 characters
//     note TEXT                       one line of notes (may be empty)
//     notebreak                       the next note line starts a new record
//     set FIELD VALUE                 a raw record field (nextSibling, ...)
//   marriage [REF]                    starts a marriage (couple + children)
//     husband RIN                     also wife; missing or 0 = none
//     date DATE [| PLACE]             also place PLACE alone
//     children RIN RIN ...            in sibling order; may be repeated
//     set FIELD VALUE                 husbandNextMarriage, firstChild, ...
//   count individuals|marriages N     the header count, instead of the
//                                     highest index in use
//   countfield individuals|marriages TEXT   header bytes 1-10 as given
//   truncate FILE BYTES               cut INDIV2.DAT, MARR2.DAT, NAME2.DAT or
//                                     NOTES2.DAT to BYTES bytes
//
// DATE: [BEF|ABT|AFT] [day] [month] [year[/year2]], a status word (SEE
// NOTES, SUBMITTED, CLEARED, UNCLEARED, COMPLETED, CANCELLED, STILLBORN,
// INFANT, DNS/CAN, DNS, BIC, CHILD) or 0x and 8 hex digits for raw bytes.
// PLACE: up to four parts separated by commas ("" for a part that is there
// but empty, apart from a missing one). In every text, \xNN stands
// for the byte NN and \\ for a backslash; other characters must exist in
// code page 437. Keywords are case-insensitive; VALUE and RIN are decimal,
// or hexadecimal after 0x.
#ifndef LINDEN_BUILDER_DATABASE_DESCRIPTION_H_
#define LINDEN_BUILDER_DATABASE_DESCRIPTION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "builder/database_builder.h"

struct DatabaseDescription {
  DatabasePlan plan;
  // File-level settings applied after composing.
  std::optional<int32_t> individualCount;
  std::optional<int32_t> marriageCount;
  std::string individualCountField;
  std::string marriageCountField;
  int64_t individualFileBytes = -1;
  int64_t marriageFileBytes = -1;
  int64_t nameFileBytes = -1;
  int64_t notesFileBytes = -1;
};

// Reads a whole description. False with "line N: ..." for the first line
// that is not understood.
bool ParseDescription(std::string_view text, DatabaseDescription& description,
                      std::string& error);
// Composes the records and applies the file-level settings.
bool ComposeDescribedDatabase(const DatabaseDescription& description,
                              BuiltDatabase& built, std::string& error);

#endif  // LINDEN_BUILDER_DATABASE_DESCRIPTION_H_
