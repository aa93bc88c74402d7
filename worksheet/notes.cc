// SPDX-License-Identifier: MIT
#include "worksheet/notes.h"

#include <array>
#include <bitset>
#include <string_view>

#include "database/database_view.h"

namespace {

constexpr int kNoteRecordSize = 256;
constexpr uint8_t kLineBreak = 1;
constexpr uint8_t kFiller = 0;
constexpr int kTextOffset = 2;

using NoteRecord = std::array<uint8_t, kNoteRecordSize>;

// Record `index` + 1; what lies past the end of the file reads as zero.
void ReadNoteRecord(DatabaseView& view, uint16_t index, NoteRecord& record) {
  ReadViewBytes(view, kNotesFile, static_cast<int64_t>(index) * kNoteRecordSize,
                record.data(), kNoteRecordSize);
}

uint16_t NextNote(const NoteRecord& record) {
  return static_cast<uint16_t>(record[0] | (record[1] << 8));
}

void EndNoteLine(WorksheetOutput& output) {
  PutLine(output, "");
  CheckPage(output);
}

// The text bytes of one record: runs of ordinary bytes are written whole,
// byte 1 and the first 0 after a byte that is not 0 end the line.
void WriteNoteText(WorksheetOutput& output, const NoteRecord& record) {
  const char* text = reinterpret_cast<const char*>(record.data());
  int runStart = kTextOffset;
  uint8_t previous = record[kTextOffset - 1];
  for (int i = kTextOffset; i < kNoteRecordSize; ++i) {
    const uint8_t byte = record[i];
    if (byte == kLineBreak || byte == kFiller) {
      if (i > runStart) {
        PutText(output, std::string_view(text + runStart,
                                         static_cast<size_t>(i - runStart)));
      }
      runStart = i + 1;
      if (byte == kLineBreak || previous != kFiller) EndNoteLine(output);
    }
    previous = byte;
  }
  if (kNoteRecordSize > runStart) {
    PutText(output,
            std::string_view(text + runStart,
                             static_cast<size_t>(kNoteRecordSize - runStart)));
  }
}

}  // namespace

void WriteNotes(WorksheetOutput& output, DatabaseView& view, uint16_t notes) {
  if (notes == 0) return;
  std::bitset<65536> visited;  // by index, 0-65535
  NoteRecord record;
  for (uint16_t index = notes; index != 0 && !visited[index];) {
    visited[index] = true;
    ReadNoteRecord(view, index, record);
    index = NextNote(record);
    WriteNoteText(output, record);
  }
}
