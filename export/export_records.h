// SPDX-License-Identifier: MIT
// The records of an exported file: an INDI for every individual that is
// not deleted, a FAM for every marriage record, read through a view of the
// database with the worksheet's bounded walks (every chain ends at a link
// of 0, at a link past the end of its file or at a record it has already
// been through, and the cut is reported).
#ifndef LINDEN_EXPORT_EXPORT_RECORDS_H_
#define LINDEN_EXPORT_EXPORT_RECORDS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "database/records.h"
#include "export/export_report.h"
#include "export/gedcom_out.h"

struct DatabaseView;

// Called after each individual with the number done so far.
using ExportStep = std::function<void(int32_t done)>;

// Writes the INDI and FAM records of the database (not the header);
// false when the output failed. With `eventsFromNotes` the notes lines
// that read back as events, attributes and citations are written as those
// (and their sources as SOUR records after the families).
bool PutDatabaseRecords(DatabaseView& view, GedcomOut& out,
                        ExportReport& report, const ExportStep& step,
                        bool eventsFromNotes = false);

#endif  // LINDEN_EXPORT_EXPORT_RECORDS_H_
