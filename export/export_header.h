// SPDX-License-Identifier: MIT
// The header and the trailer of an exported file, as each version asks for
// them, with Linden's own tags declared in 7.0.
#ifndef LINDEN_EXPORT_EXPORT_HEADER_H_
#define LINDEN_EXPORT_EXPORT_HEADER_H_

#include <ctime>
#include <string_view>

#include "export/gedcom_out.h"

// The source name of the header, by which the import knows its own files.
constexpr std::string_view kExportSource = "LINDEN";
// The names of the four place parts, in the header's PLAC FORM.
constexpr std::string_view kPlaceForm = "City, County, State, Country";
// Linden's own tags and what they hold.
constexpr std::string_view kPackedDateTag = "_PAFDATE";   // a date's 4 bytes
constexpr std::string_view kSexTag = "_PAFSEX";           // a sex character
constexpr std::string_view kIdBytesTag = "_PAFID";        // the ID's bytes
constexpr std::string_view kOpenNotesTag = "_PAFNOEOL";   // notes end mid-line
constexpr std::string_view kRinTag = "_PAFRIN";           // 7.0: the RIN
constexpr std::string_view kPlaceTag = "_PAFPLAC";        // parts with commas
constexpr std::string_view kSubmitterXref = "U1";

// HEAD (and in 5.5.1 the submitter record it points to), dated `when`.
void PutGedcomHeader(GedcomOut& out, std::time_t when);
void PutGedcomTrailer(GedcomOut& out);
// The time of the export: SOURCE_DATE_EPOCH where it is set (reproducible
// files), else now.
std::time_t ExportTime();

#endif  // LINDEN_EXPORT_EXPORT_HEADER_H_
