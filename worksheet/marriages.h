// The family part of a worksheet: every marriage of the individual with its
// spouse, the children of each marriage, every marriage of each child and
// the grandchildren of those marriages.
#ifndef LINDEN_WORKSHEET_MARRIAGES_H_
#define LINDEN_WORKSHEET_MARRIAGES_H_

#include "database/records.h"
#include "shell/run_settings.h"
#include "worksheet/output_channel.h"

// Writes the family part of `person` (the worksheet's own individual)
// through `output`. `individual` and `marriage` are working space for the
// records read on the way. Every chain ends at its first link of 0, at a
// RIN or marriage reference outside the counts of `settings`, or at the
// first element it has already visited; beyond that, a marriage is listed
// at most twice as a child's marriage, an individual at most once as a
// child and at most twice as a grandchild.
void WriteMarriages(WorksheetOutput& output, const IndividualRecord& person,
                    IndividualRecord& individual, MarriageRecord& marriage,
                    const RunSettings& settings);

#endif  // LINDEN_WORKSHEET_MARRIAGES_H_
