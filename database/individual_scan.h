// Reading individuals one after another for a scan over INDIV2.DAT: the
// file stays open for the one scan and records come from a buffer of many,
// with exactly the results ReadIndividual gives.
#ifndef LINDEN_DATABASE_INDIVIDUAL_SCAN_H_
#define LINDEN_DATABASE_INDIVIDUAL_SCAN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/file_system.h"

// Records held at once: 712 of 92 bytes, just under 64 KiB.
constexpr int32_t kScanBufferRecords = 712;

struct IndividualScan {
  IndividualScan() = default;
  IndividualScan(const IndividualScan&) = delete;
  IndividualScan& operator=(const IndividualScan&) = delete;
  // Closes the file when a scan is left without EndIndividualScan (the
  // program ended in the middle of one).
  ~IndividualScan();

  std::string databaseDir;
  FileHandle file;
  bool active = false;    // between BeginIndividualScan and the end
  bool fileOpen = false;
  std::vector<uint8_t> buffer;  // records of RINs firstRin, firstRin + 1, ...
  int32_t firstRin = 0;
  int32_t bufferedRecords = 0;
};

// Opens INDIV2.DAT of `databaseDir` for the scan; a missing file goes to
// the error handler like every other read.
void BeginIndividualScan(IndividualScan& scan, std::string_view databaseDir);
// The record of `rin`, as ReadIndividual would read it: from the buffer when
// it holds the RIN, else the buffer is filled from the RIN onwards. Outside
// a scan it is ReadIndividual itself.
void ReadScannedIndividual(IndividualScan& scan, int32_t rin,
                           IndividualRecord& individual);
// Closes the file; the scan may be begun again. Harmless when not begun.
void EndIndividualScan(IndividualScan& scan);

#endif  // LINDEN_DATABASE_INDIVIDUAL_SCAN_H_
