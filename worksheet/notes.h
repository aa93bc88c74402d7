// SPDX-License-Identifier: MIT
// The notes of an individual from NOTES2.DAT: a chain of 256-byte records,
// each a 2-byte link to the next and 254 bytes of text in which byte 1
// breaks the line and the first 0 after text ends it.
#ifndef LINDEN_WORKSHEET_NOTES_H_
#define LINDEN_WORKSHEET_NOTES_H_

#include <cstdint>

#include "worksheet/output_channel.h"

struct DatabaseView;

// Writes the text of the chain that starts at `notes` (record notes + 1;
// 0 writes nothing and opens nothing). The chain ends at a link of 0 or at
// a record it has already visited; a record past the end of the file reads
// as all zero bytes. A missing file goes to the run-time error handler.
// Read through `view`.
void WriteNotes(WorksheetOutput& output, DatabaseView& view, uint16_t notes);

#endif  // LINDEN_WORKSHEET_NOTES_H_
