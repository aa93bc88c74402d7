#include "worksheet/notes.h"

#include <array>
#include <string>
#include <vector>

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
  std::string run;
  uint8_t previous = record[kTextOffset - 1];
  for (int i = kTextOffset; i < kNoteRecordSize; ++i) {
    const uint8_t byte = record[i];
    const bool endsLine =
        byte == kLineBreak || (byte == kFiller && previous != kFiller);
    if (byte != kLineBreak && byte != kFiller) run += static_cast<char>(byte);
    if (endsLine) {
      if (!run.empty()) PutText(output, run);
      run.clear();
      EndNoteLine(output);
    }
    previous = byte;
  }
  if (!run.empty()) PutText(output, run);
}

}  // namespace

void WriteNotes(WorksheetOutput& output, DatabaseView& view, uint16_t notes) {
  if (notes == 0) return;
  std::vector<bool> visited(65536, false);  // by index, 0-65535
  NoteRecord record;
  for (uint16_t index = notes; index != 0 && !visited[index];) {
    visited[index] = true;
    ReadNoteRecord(view, index, record);
    index = NextNote(record);
    WriteNoteText(output, record);
  }
}

void WriteNotes(WorksheetOutput& output, std::string_view databaseDir,
                uint16_t notes) {
  DatabaseView view(databaseDir);
  WriteNotes(output, view, notes);
}
