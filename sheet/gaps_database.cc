// SPDX-License-Identifier: MIT
#include "sheet/gaps_database.h"

namespace {

// Loads the individual and marriage records into memory and then answers lookups from there, going
// back to the files only for a name text not used before. OpenGapsDatabase must run first, since
// it sets the counts, vectors and view the lookups rely on. The two empty records are constants
// here so that a reference to them outlives the call.
const IndividualRecord kNoIndividual{};
const MarriageRecord kNoMarriage{};

// Two blocks of 64 KiB: the records are read in file order, the names in
// clusters.
constexpr int32_t kGapsCacheBytes = 2 * kScanBlockSize;
// Five bits hold lengths up to 31, enough for a name text of at most 17 bytes.
constexpr uint32_t kLengthBits = 5;

}  // namespace

void OpenGapsDatabase(GapsDatabase& database, std::string_view databaseDir) {
  database = GapsDatabase{};
  database.view = std::make_unique<DatabaseView>(databaseDir, kGapsCacheBytes,
                                                 kScanBlockSize);
  DatabaseView& view = *database.view;
  database.individualCount = ReadRecordCount(view, kIndividualFile);
  database.marriageCount = ReadRecordCount(view, kMarriageFile);
  // The extra element lets a RIN serve directly as the index, and a negative count is treated as
  // 0.
  database.individuals.resize(
      static_cast<size_t>(std::max(database.individualCount, 0)) + 1);
  for (int32_t rin = 1; rin <= database.individualCount; ++rin) {
    ReadIndividual(view, rin, database.individuals[rin]);
  }
  database.marriages.resize(
      static_cast<size_t>(std::max(database.marriageCount, 0)) + 1);
  for (int32_t ref = 1; ref <= database.marriageCount; ++ref) {
    ReadMarriage(view, static_cast<MarriageRef>(ref), database.marriages[ref]);
  }
  database.nameSlots.assign(size_t{1} << 16, 0);
  // Room for every text a NameRef can name, so that a text once read never
  // moves; only the pages written are ever touched.
  database.namePool.reserve(database.nameSlots.size() * kNameTextSize);
}

const IndividualRecord& GapsIndividual(const GapsDatabase& database,
                                       int32_t rin) {
  if (rin < 1 || rin > database.individualCount) return kNoIndividual;
  return database.individuals[rin];
}

const MarriageRecord& GapsMarriage(const GapsDatabase& database, int32_t ref) {
  if (ref < 1 || ref > database.marriageCount) return kNoMarriage;
  return database.marriages[ref];
}

std::string_view GapsNameText(GapsDatabase& database, NameRef ref) {
  if (ref == 0 || database.nameSlots.empty()) return {};
  uint32_t& slot = database.nameSlots[ref];
  if (slot == 0) {
    const size_t offset = database.namePool.size();
    AppendNameText(*database.view, ref, database.namePool);
    const size_t length = database.namePool.size() - offset;
    // A text of 5 bytes at offset 0 is stored as (0 + 1) * 32 + 5 = 37, and 37 unpacks to offset 0
    // and length 5. Adding 1 keeps even an empty text at offset 0 apart from a slot not yet read.
    slot = ((static_cast<uint32_t>(offset) + 1) << kLengthBits) |
           static_cast<uint32_t>(length);
  }
  const size_t offset = (slot >> kLengthBits) - 1;
  const size_t length = slot & ((1u << kLengthBits) - 1);
  return std::string_view(database.namePool).substr(offset, length);
}
