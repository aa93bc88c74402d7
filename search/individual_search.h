// Finding the starting individual without its RIN: the form dialogue, the
// scan in RIN order and the confirmation of each match.
#ifndef LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_
#define LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_

#include <cstdint>
#include <string_view>

#include "database/records.h"

// On return `foundRin` holds the accepted RIN (and `individual` its
// record), -1 when the user gave up, or its value on entry when nothing was
// accepted.
void SearchIndividual(std::string_view databaseDir, int32_t& foundRin,
                      int normalFore, int normalBack, int alertFore,
                      int alertBack, IndividualRecord& individual);

#endif  // LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_
