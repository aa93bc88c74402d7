// SPDX-License-Identifier: MIT
#include "export/export_notes.h"

#include <array>
#include <vector>

#include "database/database_view.h"

namespace {

constexpr int kNoteRecordSize = 256;
constexpr int kNoteTextOffset = 2;
constexpr uint8_t kNoteLineBreak = 1;

}  // namespace

std::string ReadNotesText(DatabaseView& view, uint16_t notes, bool& cut) {
  // The worksheet's reading: byte 1 ends a line, and so does the first 0
  // after a byte that is not 0 (the record's second link byte counting as
  // the byte before its text).
  std::string text;
  cut = false;
  if (notes == 0) return text;
  std::vector<bool> visited(65536, false);
  std::array<uint8_t, kNoteRecordSize> record;
  for (uint16_t index = notes; index != 0;) {
    if (visited[index]) {
      cut = true;
      break;
    }
    visited[index] = true;
    ReadViewBytes(view, kNotesFile, static_cast<int64_t>(index) * kNoteRecordSize,
                  record.data(), kNoteRecordSize);
    index = static_cast<uint16_t>(record[0] | (record[1] << 8));
    uint8_t previous = record[kNoteTextOffset - 1];
    for (int i = kNoteTextOffset; i < kNoteRecordSize; ++i) {
      const uint8_t byte = record[i];
      if (byte == kNoteLineBreak || (byte == 0 && previous != 0)) {
        text += '\n';
      } else if (byte != 0) {
        text += static_cast<char>(byte);
      }
      previous = byte;
    }
  }
  return text;
}
