// Placeholder until this part is written.
#include "database/individual_summary.h"

void ShowIndividualSummary(std::string_view, int, int,
                           const IndividualRecord&) {}
