#include "sheet/gaps_database.h"

namespace {

const IndividualRecord kNoIndividual{};
const MarriageRecord kNoMarriage{};
const std::string kNoText;

}  // namespace

void OpenGapsDatabase(GapsDatabase& database, std::string_view databaseDir) {
  database = GapsDatabase{};
  database.view = std::make_unique<DatabaseView>(
      databaseDir, kWholeDatabaseCacheBytes, kScanBlockSize);
  database.individualCount = ReadRecordCount(*database.view, kIndividualFile);
  database.marriageCount = ReadRecordCount(*database.view, kMarriageFile);
  database.individuals.resize(database.individualCount + 1);
  database.individualRead.resize(database.individualCount + 1, 0);
  database.marriages.resize(database.marriageCount + 1);
  database.marriageRead.resize(database.marriageCount + 1, 0);
  database.names.resize(size_t{1} << 16);
  database.nameRead.resize(size_t{1} << 16, 0);
}

const IndividualRecord& GapsIndividual(GapsDatabase& database, int32_t rin) {
  if (rin < 1 || rin > database.individualCount) return kNoIndividual;
  IndividualRecord& record = database.individuals[rin];
  if (database.individualRead[rin] == 0) {
    ReadIndividual(*database.view, rin, record);
    database.individualRead[rin] = 1;
  }
  return record;
}

const MarriageRecord& GapsMarriage(GapsDatabase& database, int32_t ref) {
  if (ref < 1 || ref > database.marriageCount) return kNoMarriage;
  MarriageRecord& record = database.marriages[ref];
  if (database.marriageRead[ref] == 0) {
    ReadMarriage(*database.view, static_cast<MarriageRef>(ref), record);
    database.marriageRead[ref] = 1;
  }
  return record;
}

const std::string& GapsNameText(GapsDatabase& database, NameRef ref) {
  if (ref == 0 || database.names.empty()) return kNoText;
  std::string& text = database.names[ref];
  if (database.nameRead[ref] == 0) {
    text = ReadNameText(*database.view, ref);
    database.nameRead[ref] = 1;
  }
  return text;
}
