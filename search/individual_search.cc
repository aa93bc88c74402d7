// Placeholder until this part is written.
#include "search/individual_search.h"

void SearchIndividual(std::string_view, int32_t& foundRin, int, int, int, int,
                      IndividualRecord&) {
  foundRin = -1;
}
