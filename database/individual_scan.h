// Reading individuals one after another for a scan over INDIV2.DAT: the
// file stays open for the one scan and records come from blocks of many,
// with exactly the results ReadIndividual gives.
#ifndef LINDEN_DATABASE_INDIVIDUAL_SCAN_H_
#define LINDEN_DATABASE_INDIVIDUAL_SCAN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/database_view.h"
#include "database/records.h"

// Whole records in one block of the scan: 712 of 92 bytes in 64 KiB.
constexpr int32_t kScanBufferRecords = kScanBlockSize / kIndividualRecordSize;
// A view for a scan: INDIV2.DAT in blocks of 64 KiB, a few of them kept.
constexpr int32_t kScanCacheBytes = 4 * kScanBlockSize;

struct IndividualScan {
  std::string databaseDir;
  std::optional<DatabaseView> view;  // between BeginIndividualScan and the end
};

// Opens INDIV2.DAT of `databaseDir` for the scan; a missing file goes to
// the error handler like every other read.
void BeginIndividualScan(IndividualScan& scan, std::string_view databaseDir);
// The record of `rin`, as ReadIndividual would read it. Outside a scan it
// is ReadIndividual itself.
void ReadScannedIndividual(IndividualScan& scan, int32_t rin,
                           IndividualRecord& individual);
// Closes the file; the scan may be begun again. Harmless when not begun.
void EndIndividualScan(IndividualScan& scan);

#endif  // LINDEN_DATABASE_INDIVIDUAL_SCAN_H_
