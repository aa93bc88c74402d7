// The family part of a worksheet: every marriage of the individual with its
// spouse, the children of each marriage, every marriage of each child and
// the grandchildren of those marriages.
#ifndef LINDEN_WORKSHEET_MARRIAGES_H_
#define LINDEN_WORKSHEET_MARRIAGES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/run_settings.h"
#include "worksheet/output_channel.h"

struct DatabaseView;

// The longest list a worksheet shows of the marriages of one individual,
// the children of one marriage or the grandchildren of one child's
// marriage: well above any real family. A chain that goes on in the
// database past it is cut there, and the list ends with CutListLine.
constexpr int32_t kMostListedEntries = 100;

// The line that ends a cut list, `indent` blanks in: "... list cut here:
// the database links more than 100 children" (`what` names the entries).
std::string CutListLine(int indent, std::string_view what);

// Writes the family part of `person` (the worksheet's own individual)
// through `output`, reading through `view`. `individual` and `marriage` are
// working space for the records read on the way. The individual's own first
// marriage is taken from 1 to the marriage count of `settings`, a child's up
// to it; every other link is followed wherever it points. Every chain ends
// at its first link of 0, at the first element it has already visited, or
// after kMostListedEntries elements; beyond that, an individual is listed at
// most once as a child, as a grandchild under one marriage only, and a
// marriage under a child who is not one of its spouses at most twice.
void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings);

#endif  // LINDEN_WORKSHEET_MARRIAGES_H_
