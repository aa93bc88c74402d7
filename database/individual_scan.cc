#include "database/individual_scan.h"

#include <algorithm>

#include "platform/run_time_error.h"

namespace {

constexpr int32_t kBufferBytes = kScanBufferRecords * kIndividualRecordSize;

int16_t OpenScanFile(IndividualScan& scan) {
  if (scan.fileOpen) return 0;
  int16_t error =
      OpenDatabaseFile(scan.databaseDir, kIndividualFileName, scan.file);
  if (error == 0) scan.fileOpen = true;
  return error;
}

void CloseScanFile(IndividualScan& scan) {
  if (scan.fileOpen) Files().CloseFile(scan.file);
  scan.fileOpen = false;
}

// Fills the buffer with the records from `rin` on. A failed read closes the
// file, so that a retry starts again from the open.
int16_t FillBuffer(IndividualScan& scan, int32_t rin) {
  scan.bufferedRecords = 0;
  int16_t error = OpenScanFile(scan);
  if (error != 0) return error;
  int32_t got = 0;
  error = Files().ReadAt(scan.file, RecordOffset(rin, kIndividualRecordSize),
                         scan.buffer.data(), kBufferBytes, got);
  if (error != 0) {
    CloseScanFile(scan);
    return error;
  }
  got = std::clamp(got, 0, kBufferBytes);
  std::fill(scan.buffer.begin() + got, scan.buffer.end(), 0);
  scan.firstRin = rin;
  // A partial record at the end counts, with its missing bytes zero.
  scan.bufferedRecords =
      (got + kIndividualRecordSize - 1) / kIndividualRecordSize;
  return 0;
}

bool Buffered(const IndividualScan& scan, int32_t rin) {
  return rin >= scan.firstRin && rin - scan.firstRin < scan.bufferedRecords;
}

}  // namespace

IndividualScan::~IndividualScan() { EndIndividualScan(*this); }

void BeginIndividualScan(IndividualScan& scan, std::string_view databaseDir) {
  EndIndividualScan(scan);
  scan.databaseDir = std::string(databaseDir);
  scan.buffer.assign(kBufferBytes, 0);
  RunWithRetry([&]() { return OpenScanFile(scan); });
  scan.active = true;
}

void ReadScannedIndividual(IndividualScan& scan, int32_t rin,
                           IndividualRecord& individual) {
  if (!scan.active || rin < 0) {
    ReadIndividual(scan.databaseDir, rin, individual);
    return;
  }
  if (!Buffered(scan, rin)) {
    RunWithRetry([&]() { return FillBuffer(scan, rin); });
  }
  if (!Buffered(scan, rin)) {  // past the end of the file
    individual = IndividualRecord{};
    return;
  }
  const int64_t at =
      static_cast<int64_t>(rin - scan.firstRin) * kIndividualRecordSize;
  DecodeIndividual(scan.buffer.data() + at, individual);
}

void EndIndividualScan(IndividualScan& scan) {
  CloseScanFile(scan);
  scan.active = false;
  scan.bufferedRecords = 0;
}
