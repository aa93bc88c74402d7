// Full names and place lines of the worksheet, with rules of underscores
// where the database holds nothing.
#ifndef LINDEN_WORKSHEET_NAME_FORMAT_H_
#define LINDEN_WORKSHEET_NAME_FORMAT_H_

#include <string>
#include <string_view>

#include "database/records.h"

struct DatabaseView;

// Given names as stored, the surname in capitals, the title last.
std::string FormatFullName(std::string_view databaseDir,
                           const IndividualRecord& individual);
// Event 1 birth, 2 christening, 3 death, 4 burial: the four place parts
// joined by ", ", a missing part as 12 underscores.
std::string FormatEventPlace(std::string_view databaseDir,
                             const IndividualRecord& individual, int event);
std::string FormatMarriagePlace(std::string_view databaseDir,
                                const MarriageRecord& marriage);

// The same, read through an open view of the database.
std::string FormatFullName(DatabaseView& view,
                           const IndividualRecord& individual);
std::string FormatEventPlace(DatabaseView& view,
                             const IndividualRecord& individual, int event);
std::string FormatMarriagePlace(DatabaseView& view,
                                const MarriageRecord& marriage);

#endif  // LINDEN_WORKSHEET_NAME_FORMAT_H_
