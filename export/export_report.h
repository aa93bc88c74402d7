// SPDX-License-Identifier: MIT
// What an export wrote and everything it could not write as it stands,
// by RIN, for standard error.
#ifndef LINDEN_EXPORT_EXPORT_REPORT_H_
#define LINDEN_EXPORT_EXPORT_REPORT_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct ExportReport {
  int32_t individuals = 0;  // INDI records written
  int32_t families = 0;     // FAM records written
  int32_t notes = 0;        // NOTE structures written
  int32_t deleted = 0;      // RINs of deleted records, kept as gaps
  int32_t firstGap = 0;     // the lowest and highest of them
  int32_t lastGap = 0;
  int32_t replaced = 0;     // bytes written as "?"
  // One line per loss: "RIN 12: 2 control bytes replaced by ?".
  std::vector<std::string> losses;
};

// Adds a loss of record `what` ("RIN 12", "MRIN 4").
void AddLoss(ExportReport& report, const std::string& what,
             const std::string& loss);

// The report's lines: the totals, the gaps and the losses (at most
// `mostLosses` of them, then how many more).
void WriteExportReport(std::ostream& out, const ExportReport& report,
                       const std::string& program, size_t mostLosses = 100);

#endif  // LINDEN_EXPORT_EXPORT_REPORT_H_
