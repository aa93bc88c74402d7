// SPDX-License-Identifier: MIT
// Builds PAF databases for tests and tools: a plain description of
// individuals and marriages, composed into the records of INDIV2.DAT,
// MARR2.DAT, NAME2.DAT and NOTES2.DAT and written into a host directory.
#ifndef LINDEN_BUILDER_DATABASE_BUILDER_H_
#define LINDEN_BUILDER_DATABASE_BUILDER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "builder/builder_date.h"    // ParseBuilderDate
#include "builder/built_database.h"  // BuiltDatabase, WriteDatabase
#include "builder/record_fields.h"   // SetIndividualField, SetMarriageField

// The most individuals, marriages, name entries or note records the format
// addresses with signed 16-bit indices.
constexpr int32_t kMaxRecordIndex = 32767;

// Raw value for one numeric or character field of a composed record, set
// after everything else: `field` is the record field's name as in
// database/records.h ("nextSibling", "husbandNextMarriage", "sex", ...).
struct FieldOverride {
  std::string field;
  uint32_t value = 0;
};

// A date and up to four place parts. Texts are code page 437.
struct EventPlan {
  // The typed form: [BEF|ABT|AFT] [day] [month] [year[/year2]], or a status
  // word (SEE NOTES, SUBMITTED, CLEARED, UNCLEARED, COMPLETED, CANCELLED,
  // STILLBORN, INFANT, DNS/CAN, DNS, BIC, CHILD), or "0x" and 8 hex digits
  // for the raw bytes. A lone number is the year. Empty: no date (all 0).
  std::string date;
  // When set, stored as given instead of `date`.
  std::optional<PafDate> rawDate;
  std::array<std::string, 4> places;  // empty part: NameRef 0
  // A part that is there but holds no letters: a name entry of its own,
  // which the worksheet shows as nothing where a missing part has a rule.
  std::array<bool, 4> emptyParts{};
};

struct IndividualPlan {
  int32_t rin = 0;  // 0: one more than the previous individual (1 first)
  std::string surname;
  std::string given1;
  std::string given2;
  std::string given3;
  std::string title;
  uint8_t sex = 'M';  // 'M', 'F', 'D' (deleted) or any byte
  EventPlan birth;
  EventPlan christening;
  EventPlan death;
  EventPlan burial;
  std::string id;  // up to 10 bytes
  // Notes text: '\n' is a line break; '\f' ends the current NOTES2.DAT
  // record early (filler follows, the text goes on in the next record).
  // Text longer than a record goes on in the next one. Empty: no notes.
  std::string notes;
  std::vector<FieldOverride> overrides;
  int line = 0;  // where it was described, for messages (0: unknown)
};

// A couple and its children. Each person's next-marriage chain follows the
// order in which that person's marriages appear in `DatabasePlan`.
struct MarriagePlan {
  int32_t ref = 0;      // MarriageRef; 0: one more than the previous marriage
  int32_t husband = 0;  // RIN; 0 = none
  int32_t wife = 0;
  EventPlan marriage;             // date and place
  std::vector<int32_t> children;  // RINs in sibling-chain order
  std::vector<FieldOverride> overrides;
  int line = 0;
};

struct DatabasePlan {
  std::vector<IndividualPlan> individuals;
  std::vector<MarriagePlan> marriages;
};

// Composes the records. False, with a message ("line 12: ..." when the plan
// carries a line), for a RIN or MarriageRef out of 1..32767 or used twice, a
// marriage naming an individual not described, a child in two families, a
// name text over 17 bytes, an ID over 10 bytes, a date that does not parse,
// an unknown override field, or more entries than the format holds.
bool ComposeDatabase(const DatabasePlan& plan, BuiltDatabase& built,
                     std::string& error);
// ComposeDatabase then WriteDatabase.
bool BuildDatabase(const DatabasePlan& plan, const std::string& dir,
                   std::string& error);

// The NameRef of a text in the composed tree, found as the program's lookup
// does (a-z folded); 0 when absent.
NameRef BuiltNameRef(const BuiltDatabase& built, std::string_view text);

#endif  // LINDEN_BUILDER_DATABASE_BUILDER_H_
