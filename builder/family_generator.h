// SPDX-License-Identifier: MIT
// Generated family databases of any size up to the format's limit: founders,
// their descendants over generations, married-in spouses, second marriages,
// dates with qualifiers and dual years, places, IDs, notes and a few deleted
// records. The same count and seed always give the same database.
#ifndef LINDEN_BUILDER_FAMILY_GENERATOR_H_
#define LINDEN_BUILDER_FAMILY_GENERATOR_H_

#include <cstdint>

#include "builder/database_builder.h"

// Exactly `count` individuals (1 to 32767), RINs 1 to `count` in the order
// of the generations.
DatabasePlan GenerateFamilyDatabase(int32_t count, uint64_t seed);

#endif  // LINDEN_BUILDER_FAMILY_GENERATOR_H_
