// linden-sheet --gaps: the research plan as text, grouped by the place to
// look in and then by years, or as CSV with one row per missing fact. Both
// in UTF-8, every database byte as the glyph the PC screen shows for it,
// handed to the writer in blocks as they are made.
#ifndef LINDEN_SHEET_GAPS_REPORT_H_
#define LINDEN_SHEET_GAPS_REPORT_H_

#include <cstdint>
#include <functional>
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

struct GapsNameCache;

// Takes the next block of the output; false when it could not be written.
using GapsWriter = std::function<bool(std::string_view bytes)>;

// Lines end in LF; the facts are written in order of place and years
// without moving them in the plan. False when the writer failed.
bool WriteGapsText(GapsDatabase& database, const GapsPlan& plan,
                   GapsNameCache& names, const GapsWriter& write);
// RFC 4180: a header line, rows ended by CR LF, fields quoted when they
// hold a comma or a quote, text guarded against formulas (gaps_csv.h).
bool WriteGapsCsv(GapsDatabase& database, const GapsPlan& plan,
                  GapsNameCache& names, const GapsWriter& write);

// How a plan ended, beside its status.
struct GapsEnd {
  bool stopped = false;      // a run-time error (reported): nothing written
  bool writeFailed = false;  // the writer failed; the caller tells why
};

// Writes the plan of the RINs asked for. 0 when every RIN was in the plan;
// 1 when some were not (out of range or deleted, each reported on `err`),
// or when the plan stopped or could not be written (`end`). Memory that
// runs out is std::bad_alloc, before a byte is written when the plan
// itself does not fit.
int WriteGapsPlan(const GapsRequest& request, const GapsWriter& write,
                  std::ostream& err, GapsEnd& end);

#endif  // LINDEN_SHEET_GAPS_REPORT_H_
