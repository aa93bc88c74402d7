// The database as the research plan reads it: each record read once and
// kept for the run, every index held to the header counts. The plan reads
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
  // The files, each opened once for the run and read in large blocks.
  std::unique_ptr<DatabaseView> view;
  int32_t individualCount = 0;
  int32_t marriageCount = 0;
  // By RIN and by MarriageRef, filled when first asked for.
  std::vector<IndividualRecord> individuals;
  std::vector<uint8_t> individualRead;
  std::vector<MarriageRecord> marriages;
  std::vector<uint8_t> marriageRead;
  std::vector<std::string> names;  // by NameRef
  std::vector<uint8_t> nameRead;
};

// Reads the two header counts. Read failures go to the run-time error
// handler, as every read of the program's own.
void OpenGapsDatabase(GapsDatabase& database, std::string_view databaseDir);

// The record of a RIN from 1 to the individual count; any other RIN gives
// an empty record. The reference stays valid for the run.
const IndividualRecord& GapsIndividual(GapsDatabase& database, int32_t rin);
// The record of a MarriageRef from 1 to the marriage count, else an empty
// one.
const MarriageRecord& GapsMarriage(GapsDatabase& database, int32_t ref);
// The text of a name entry (trailing blanks removed); 0 gives "".
const std::string& GapsNameText(GapsDatabase& database, NameRef ref);

#endif  // LINDEN_SHEET_GAPS_DATABASE_H_
