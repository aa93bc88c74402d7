// linden-sheet --gaps: the research plan as text, grouped by the place to
// look in and then by years, or as CSV with one row per missing fact. Both
// in UTF-8, every database byte as the glyph the PC screen shows for it.
#ifndef LINDEN_SHEET_GAPS_REPORT_H_
#define LINDEN_SHEET_GAPS_REPORT_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/gaps_plan.h"

struct GapsRequest {
  std::string databaseDir;  // ends in a separator
  std::vector<int32_t> rins;
  bool all = false;  // every individual; deleted and empty records skipped
  bool csv = false;
};

// Lines end in LF.
void WriteGapsText(const GapsPlan& plan, std::ostream& out);
// RFC 4180: a header line, rows ended by CR LF, fields quoted when they
// hold a comma, a quote or a line end.
void WriteGapsCsv(const GapsPlan& plan, std::ostream& out);
// One CSV field of UTF-8 text, quoted when it must be.
std::string CsvField(std::string_view text);

// Writes the plan of the RINs asked for. 0 when every RIN was in the plan;
// 1 when some were not (out of range or deleted, each reported on `err`),
// when the database could not be read or the output not written.
int WriteGapsPlan(const GapsRequest& request, std::ostream& out,
                  std::ostream& err);

#endif  // LINDEN_SHEET_GAPS_REPORT_H_
