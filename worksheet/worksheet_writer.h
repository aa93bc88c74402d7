// The research worksheet of one individual.
#ifndef LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
#define LINDEN_WORKSHEET_WORKSHEET_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/run_settings.h"

struct DatabaseView;
class OutputSink;

// Writes the worksheet of `rin`, read through `view` (which may stay open
// for many worksheets) and laid out for the target of `settings`, to
// `sink`, or to the target's device when `sink` is null; or shows the
// deleted notice for a deleted record. The two records are working space.
void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings,
                     DatabaseView& view, OutputSink* sink);

// The four-character sound code of a surname ("000" when it has no letter).
std::string ComputeSoundex(std::string_view surname);

#endif  // LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
