// Placeholder until this part is written.
#include "worksheet/worksheet_writer.h"

void WorksheetWriter(int32_t, IndividualRecord&, MarriageRecord&,
                     const RunSettings&) {}
std::string ComputeSoundex(std::string_view) { return "000"; }
