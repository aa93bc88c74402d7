// SPDX-License-Identifier: MIT
// Full names and place lines of the worksheet, with rules of underscores
// where the database holds nothing, read through a view of the database.
// The Append forms add the text to the end of a buffer the caller keeps,
// so that a worksheet's lines are made without temporary strings.
#ifndef LINDEN_WORKSHEET_NAME_FORMAT_H_
#define LINDEN_WORKSHEET_NAME_FORMAT_H_

#include <string>

#include "database/records.h"

struct DatabaseView;

// Given names as stored, the surname in capitals, the title last.
void AppendFullName(DatabaseView& view, const IndividualRecord& individual,
                    std::string& text);
// The event's four place parts joined by ", ", a missing part as 12
// underscores.
void AppendEventPlace(DatabaseView& view, const IndividualRecord& individual,
                      IndividualEvent event, std::string& text);
void AppendMarriagePlace(DatabaseView& view, const MarriageRecord& marriage,
                         std::string& text);

// Any four place parts so joined.
void AppendPlace(DatabaseView& view, const PlaceRefs& refs, std::string& text);

// The same texts on their own.
std::string FormatFullName(DatabaseView& view,
                           const IndividualRecord& individual);
std::string FormatEventPlace(DatabaseView& view,
                             const IndividualRecord& individual,
                             IndividualEvent event);
std::string FormatMarriagePlace(DatabaseView& view,
                                const MarriageRecord& marriage);

#endif  // LINDEN_WORKSHEET_NAME_FORMAT_H_
