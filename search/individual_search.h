// SPDX-License-Identifier: MIT
// Finding the starting individual without its RIN: the form dialogue, the
// scan in RIN order and the confirmation of each match.
#ifndef LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_
#define LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_

#include <cstdint>
#include <string_view>

#include "database/records.h"
#include "search/search_criteria.h"

// On return `foundRin` holds the accepted RIN (and `individual` its
// record), -1 when the user gave up, or its value on entry when nothing was
// accepted.
void SearchIndividual(std::string_view databaseDir, int32_t& foundRin,
                      int normalFore, int normalBack, int alertFore,
                      int alertBack, IndividualRecord& individual);

// True when every criterion that is set holds for the individual: the same
// NameRef in the field of the same name, the same sex byte, all four bytes
// of each date. Deleted records are compared like any other.
bool MatchesCriteria(const SearchCriteria& criteria,
                     const IndividualRecord& individual);

#endif  // LINDEN_SEARCH_INDIVIDUAL_SEARCH_H_
