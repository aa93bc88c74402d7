// The research worksheet of one individual.
#ifndef LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
#define LINDEN_WORKSHEET_WORKSHEET_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/run_settings.h"

// Writes the worksheet of `rin` to the target of `settings`, or shows the
// deleted notice for a deleted record. The two records are working space.
void WorksheetWriter(int32_t rin, IndividualRecord& individual,
                     MarriageRecord& marriage, const RunSettings& settings);

// The four-character sound code of a surname ("000" when it has no letter).
std::string ComputeSoundex(std::string_view surname);

#endif  // LINDEN_WORKSHEET_WORKSHEET_WRITER_H_
