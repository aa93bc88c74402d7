// SPDX-License-Identifier: MIT
#include "export/export_report.h"

#include <ostream>

namespace {

// Collects an export's losses as finished text and prints them with the totals and gaps held in
// the same report. AddLoss appends to the report; WriteExportReport only reads it, so the counters
// have to be final before it runs.
std::string Counted(int32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void AddLoss(ExportReport& report, const std::string& what,
             const std::string& loss) {
  report.losses.push_back(what + ": " + loss);
}

void WriteExportReport(std::ostream& out, const ExportReport& report,
                       const std::string& program, size_t mostLosses) {
  out << program << ": " << Counted(report.individuals, "individual", "individuals")
      << ", " << Counted(report.families, "family", "families") << ", "
      << Counted(report.notes, "note", "notes") << " written.\n";
  if (report.deleted == 1) {
    out << program << ": RIN " << report.firstGap
        << " is a deleted record, left out; every individual keeps its RIN"
           " in its RIN line.\n";
  } else if (report.deleted > 1) {
    // The two RINs are bounds and need not enclose a solid run: 3 deleted records between 5 and 40
    // leave other RINs in that range in use.
    out << program << ": " << report.deleted << " RINs between "
        << report.firstGap << " and " << report.lastGap
        << " are deleted records, left out; every individual keeps its RIN"
           " in its RIN line.\n";
  }
  if (report.losses.empty()) return;
  out << program << ": " << Counted(static_cast<int32_t>(report.losses.size()),
                                    "record", "records")
      << " not written as it stands:\n";
  for (size_t i = 0; i < report.losses.size() && i < mostLosses; ++i) {
    out << "  " << report.losses[i] << '\n';
  }
  // With 130 losses and a limit of 100, the heading still says 130 and this line adds 30 more.
  if (report.losses.size() > mostLosses) {
    out << "  and " << report.losses.size() - mostLosses << " more.\n";
  }
}
