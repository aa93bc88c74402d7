// SPDX-License-Identifier: MIT
// A database composed record by record, ready to be damaged by a test and
// written as INDIV2.DAT, MARR2.DAT, NAME2.DAT and NOTES2.DAT.
#ifndef LINDEN_BUILDER_BUILT_DATABASE_H_
#define LINDEN_BUILDER_BUILT_DATABASE_H_

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "database/records.h"

constexpr int kNoteRecordSize = 256;
constexpr int kNoteTextSize = 254;

// The composed files, record by record, ready to be changed by a test that
// wants a damaged database and then written.
struct BuiltDatabase {
  // Index = RIN / MarriageRef / NameRef / note index; element 0 stands for
  // record 1 (the header, or no entry) and is written as the header or as
  // zero bytes.
  std::vector<IndividualRecord> individuals;
  std::vector<MarriageRecord> marriages;
  std::vector<NameEntry> names;
  std::deque<std::array<uint8_t, kNoteRecordSize>> notes;
  // Header counts: the highest index in use unless changed.
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  // When not empty, written into header bytes 1-10 instead of the count
  // (cut or blank-padded to 10 bytes).
  std::string individualCountField;
  std::string marriageCountField;
  // When 0 or more, the file is cut to this many bytes.
  int64_t individualFileBytes = -1;
  int64_t marriageFileBytes = -1;
  int64_t nameFileBytes = -1;
  int64_t notesFileBytes = -1;
};

// Writes the four files (upper-case names) into the host directory `dir`,
// which is created when missing, over any files of the same names, through
// the database writer (database_writer.h). False with a message that names
// the file and the system's reason on an I/O failure; then the files written
// and the directories made are removed again.
bool WriteDatabase(const BuiltDatabase& built, const std::string& dir,
                   std::string& error);

#endif  // LINDEN_BUILDER_BUILT_DATABASE_H_
