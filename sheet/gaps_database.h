// SPDX-License-Identifier: MIT
// The database as the research plan reads it: the individuals and
// marriages read once, in file order, and kept decoded for the run; the
// name texts in one pool, each read at its first use. Every index is held
// to the header counts (and NameRefs to the records of NAME2.DAT), so a
// damaged link reads as an empty record or an empty text. The plan reads
// the database only through these functions.
#ifndef LINDEN_SHEET_GAPS_DATABASE_H_
#define LINDEN_SHEET_GAPS_DATABASE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_view.h"
#include "database/records.h"

struct GapsDatabase {
  // The files, opened once for the run; only a few blocks are kept, since
  // every record is decoded into the vectors below.
  std::unique_ptr<DatabaseView> view;
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  std::vector<IndividualRecord> individuals;  // by RIN, 0 unused
  std::vector<MarriageRecord> marriages;      // by MarriageRef, 0 unused
  // By NameRef: 0 not read yet, else 1 + the text's offset in `namePool`
  // times 32 plus its length (at most 17).
  std::vector<uint32_t> nameSlots;
  std::string namePool;
};

// Reads the two header counts and every individual and marriage record.
// Read failures go to the run-time error handler, as every read of the
// program's own.
void OpenGapsDatabase(GapsDatabase& database, std::string_view databaseDir);

// The record of a RIN from 1 to the individual count; any other RIN gives
// an empty record. The reference stays valid for the run.
const IndividualRecord& GapsIndividual(const GapsDatabase& database,
                                       int32_t rin);
// The record of a MarriageRef from 1 to the marriage count, else an empty
// one.
const MarriageRecord& GapsMarriage(const GapsDatabase& database, int32_t ref);
// The text of a name entry (trailing blanks removed); 0 gives "". The
// view stays valid for the run.
std::string_view GapsNameText(GapsDatabase& database, NameRef ref);

#endif  // LINDEN_SHEET_GAPS_DATABASE_H_
