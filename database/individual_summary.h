// SPDX-License-Identifier: MIT
// One individual's names, sex, dates and places written into the empty
// "Individual Search" form for confirmation.
#ifndef LINDEN_DATABASE_INDIVIDUAL_SUMMARY_H_
#define LINDEN_DATABASE_INDIVIDUAL_SUMMARY_H_

#include "database/records.h"

struct DatabaseView;

// The form has just been drawn; the names and places are read through
// `view`. Leaves the cursor at row 21, column 1.
void ShowIndividualSummary(DatabaseView& view, int fore, int back,
                           const IndividualRecord& individual);

#endif  // LINDEN_DATABASE_INDIVIDUAL_SUMMARY_H_
