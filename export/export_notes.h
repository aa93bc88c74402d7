// SPDX-License-Identifier: MIT
// The notes of an individual as the worksheet reads them from NOTES2.DAT,
// as one text for the export.
#ifndef LINDEN_EXPORT_EXPORT_NOTES_H_
#define LINDEN_EXPORT_EXPORT_NOTES_H_

#include <cstdint>
#include <string>

struct DatabaseView;

// The notes of the chain that starts at `notes` as the worksheet shows
// them: '\n' at every line end the worksheet makes. `cut` tells that the
// chain came back to a record it had been through.
std::string ReadNotesText(DatabaseView& view, uint16_t notes, bool& cut);

#endif  // LINDEN_EXPORT_EXPORT_NOTES_H_
