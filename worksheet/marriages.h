// The family part of a worksheet: every marriage of the individual with its
// spouse, the children of each marriage, every marriage of each child and
// the grandchildren of those marriages.
#ifndef LINDEN_WORKSHEET_MARRIAGES_H_
#define LINDEN_WORKSHEET_MARRIAGES_H_

#include "database/records.h"
#include "platform/run_settings.h"

struct DatabaseView;
#include "worksheet/output_channel.h"

// Writes the family part of `person` (the worksheet's own individual)
// through `output`, reading through `view`. `individual` and `marriage` are working space for the
// records read on the way. The individual's own first marriage is taken
// from 1 to the marriage count of `settings`, a child's up to it; every
// other link is followed wherever it points. Every chain ends at its first
// link of 0 or at the first element it has already visited; beyond that, a
// marriage is listed at most twice as a child's marriage, an individual at
// most once as a child and at most twice as a grandchild.
void WriteMarriages(WorksheetOutput& output, DatabaseView& view,
                    const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings);

#endif  // LINDEN_WORKSHEET_MARRIAGES_H_
