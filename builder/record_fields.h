// SPDX-License-Identifier: MIT
// Sets a numeric or character field of a composed record by its name, for
// descriptions of damaged databases.
#ifndef LINDEN_BUILDER_RECORD_FIELDS_H_
#define LINDEN_BUILDER_RECORD_FIELDS_H_

#include <cstdint>
#include <string_view>

#include "database/records.h"

// `field` is the record field's name ("nextSibling", "sex", "notes", ...);
// false for an unknown name or a value too wide for the field. Dates and the
// ID are not set this way.
bool SetIndividualField(IndividualRecord& individual, std::string_view field,
                        uint32_t value);
bool SetMarriageField(MarriageRecord& marriage, std::string_view field,
                      uint32_t value);

#endif  // LINDEN_BUILDER_RECORD_FIELDS_H_
