/*
 * Keeps one DatabaseView alive from the begin to the end of a scan; with no view, a read goes by
 * the directory kept in the scan.
 */
#include "database/individual_scan.h"

void BeginIndividualScan(IndividualScan& scan, std::string_view databaseDir) {
  EndIndividualScan(scan);
  scan.databaseDir = std::string(databaseDir);
  scan.view.emplace(databaseDir, kScanCacheBytes, kScanBlockSize);
  // Asking for the length opens the file now, so a missing one fails here, before any record is
  // read.
  ViewFileLength(*scan.view, kIndividualFile);
}

void ReadScannedIndividual(IndividualScan& scan, int32_t rin,
                           IndividualRecord& individual) {
  if (!scan.view) {
    ReadIndividual(scan.databaseDir, rin, individual);
    return;
  }
  ReadIndividual(*scan.view, rin, individual);
}

void EndIndividualScan(IndividualScan& scan) { scan.view.reset(); }
