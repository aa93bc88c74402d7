// SPDX-License-Identifier: MIT
// The RINs of the imported individuals: the file's RIN lines when they
// number every individual once, else the order of the file; numbers left
// between them become deleted records.
#ifndef LINDEN_GEDCOM_IMPORT_NUMBERING_H_
#define LINDEN_GEDCOM_IMPORT_NUMBERING_H_

#include <cstdint>
#include <deque>
#include <vector>

#include "gedcom/gedcom_import.h"

// The RIN of each kept individual; `fromFile` when the RIN lines gave them,
// else the reason is reported.
std::vector<int32_t> Number(const std::deque<ImportedPerson>& persons,
                            ImportReport& report, bool& fromFile);
// Numbers between those in use are deleted records; returns how many.
int32_t FillGaps(const std::vector<int32_t>& rins, BuiltDatabase& built,
                 ImportReport& report);

#endif  // LINDEN_GEDCOM_IMPORT_NUMBERING_H_
