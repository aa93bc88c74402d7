// The research worksheet of one individual.
#ifndef LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
#define LINDEN_WORKSHEET_WORKSHEET_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/run_settings.h"
#include "worksheet/marriages.h"

struct DatabaseView;
class OutputSink;

// Writes the worksheet of `rin`, read through `view` (which may stay open
// for many worksheets) and laid out for the target of `settings`, to
// `sink`, or to the target's device when `sink` is null; or shows the
// deleted notice for a deleted record. The two records are working space.
void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings,
                     DatabaseView& view, OutputSink* sink);

// The working space of WorksheetWriter: kept by a caller that writes many
// worksheets, so that its buffers and tables are made once for the run.
// It holds nothing from one worksheet to the next.
struct WorksheetWork {
  FamilyWork family;
  std::string title;
  std::string fatherName;
  std::string motherName;
  std::string line;
};

// The same, with the caller's working space.
void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings,
                     DatabaseView& view, OutputSink* sink,
                     WorksheetWork& work);

// The four-character sound code of a surname ("000" when it has no letter).
std::string ComputeSoundex(std::string_view surname);

#endif  // LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
