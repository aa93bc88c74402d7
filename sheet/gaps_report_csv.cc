// SPDX-License-Identifier: MIT
// The CSV form of the research plan: one row per missing fact, in the
// order collected.
#include "sheet/gaps_report.h"

#include <string>

#include "sheet/gaps_output.h"
#include "sheet/gaps_words.h"

namespace {

constexpr std::string_view kCsvHeader =
    "RIN,name,fact,earliest,latest,place,reasons\r\n";

}  // namespace

// One scratch string, `text`, serves the quoted fields: the lambda sends it out through PutCsvText
// and empties it for the next one. Numbers hold no comma or quote and go straight into the block.
bool WriteGapsCsv(GapsDatabase& database, const GapsPlan& plan,
                  GapsNameCache& names, const GapsWriter& write) {
  GapsOutput output(write);
  output.block += kCsvHeader;
  std::string text;
  // One text field: UTF-8, guarded, quoted where needed.
  auto field = [&](bool first) {
    if (!first) output.block += ',';
    output.PutCsvText(text);
    text.clear();
  };
  for (const GapsFact& fact : plan.facts) {
    if (output.failed) break;
    const YearRange range = KeptRange(plan.estimates[fact.estimate]);
    AppendNumber(output.block, fact.rin);
    output.block += ',';
    text += names.Of(database, fact.rin);
    field(true);
    AppendWhat(text, fact);
    if (FactSpouse(fact) != 0) {
      text += " with ";
      text += names.Of(database, FactSpouse(fact));
      text += " (RIN ";
      AppendNumber(text, FactSpouse(fact));
      text += ')';
    }
    if (FactMrin(fact) != 0) {
      text += " (MRIN ";
      AppendNumber(text, FactMrin(fact));
      text += ')';
    }
    field(false);
    // The comma is written even when a side is open, so the row keeps its seven columns: BEF 1880
    // gives an empty earliest and 1880 as latest.
    output.block += ',';
    if (HasEarliest(range)) AppendNumber(output.block, range.earliest);
    output.block += ',';
    if (HasLatest(range)) AppendNumber(output.block, range.latest);
    AppendPlace(text, database, plan.places[fact.place]);
    field(false);
    // A conflict still fills both year columns, such as 1899 and 1850, so the prefix tells the
    // reader that the reversed order is meant.
    if (IsConflict(range)) text += "conflict: ";
    AppendWhyAndWhere(text, plan, fact);
    field(false);
    output.block += "\r\n";
    output.Spill();
  }
  output.Flush();
  return !output.failed;
}

