// SPDX-License-Identifier: MIT
#include "worksheet/notes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kit/worksheet_fixture.h"

namespace {

// Builds small note files, runs WriteNotes over them and compares what reaches the output. In
// these tests the first record given to BuildNotes is the one at index 1, so chains start there.
class NotesTest : public WorksheetFixture {
 protected:
  // Puts one record at `index` of NOTES2.DAT, past its end if need be.
  void PlaceNote(uint16_t index, const NoteBytes& record) {
    // Opening for both reading and writing keeps the records already there, but it needs an
    // existing file, so BuildNotes must come first.
    std::fstream file(dir.File("NOTES2.DAT"),
                      std::ios::in | std::ios::out | std::ios::binary);
    // Index 40000 goes to byte 10,240,000. The gap left by seeking past the end reads as zeros.
    file.seekp(static_cast<std::streamoff>(index) * kNoteRecordSize);
    file.write(reinterpret_cast<const char*>(record.data()), record.size());
  }

  // The notes of chain `index` through the file target, shown readably.
  std::string NotesText(uint16_t index) {
    // Without this, text from an earlier call in the same test could be taken for the output of
    // this one.
    std::remove(OutputPath().c_str());
    settings.outputTarget = OutputFile;
    WorksheetOutput output;
    OpenWorksheetOutput(output, settings, "Notes");
    // A new view for each call, since tests change the notes file between calls.
    DatabaseView view(dir.Prefix());
    WriteNotes(output, view, index);
    // The output is closed before the file is read back, so that the worksheet is complete.
    CloseWorksheetOutput(output);
    return ShowBytes(ReadHostFile(OutputPath()));
  }
};

// A line ends at byte 1 and at the first 0 after another byte. "End\n" therefore gives two line
// ends, one for the break and one for the 0 behind it. A full record has no 0, so its line runs on
// into the next record.
TEST_F(NotesTest, TextBytesBecomeLinesAsTheFileMarksThem) {
  struct NotesCase {
    std::string what;
    std::vector<NoteBytes> records;
    std::string expected;
  };
  const std::string full(kNoteTextSize, 'a');
  const std::vector<NotesCase> cases = {
      {"break and filler", {Note(0, "Born at home\nBaptised 1901")},
       "Born at home\nBaptised 1901\n"},
      {"full record goes on", {Note(2, full), Note(0, "bc")},
       full + "bc\n"},
      {"break before filler", {Note(0, "End\n")}, "End\n\n"},
      {"runs of filler", {Note(0, std::string("a\0\0\0b", 5))}, "a\nb\n"},
      {"no line end after a full last record", {Note(0, full)}, full},
      {"bytes as they are", {Note(0, "\x82t\xe9\x1b\x7f")},
       "\x82t\xe9<ESC><7f>\n"},
      {"empty record", {Note(0, "")}, ""},
  };
  for (const NotesCase& c : cases) {
    BuildNotes(c.records);
    EXPECT_EQ(NotesText(1), c.expected) << c.what;
  }
}

// The byte before the first text byte of a record is the high byte of its
// own link.
TEST_F(NotesTest, LeadingFillerEndsTheLineAfterANonZeroLinkByte) {
  const std::string full(kNoteTextSize, 'x');
  // Record 2 is not reached until the second half of the test, when record 256 is linked to it.
  BuildNotes({Note(256, full), Note(0, "y")});
  // Link 512 is stored as bytes 0 and 2. The 2 stands just before the text, so the first filler
  // byte ends the line.
  PlaceNote(256, Note(512, ""));
  PlaceNote(512, Note(0, "y"));
  EXPECT_EQ(NotesText(1), full + "\ny\n");
  // Link 2 is stored as bytes 2 and 0, so the filler follows a 0 and "y" joins the full line.
  PlaceNote(256, Note(2, ""));
  EXPECT_EQ(NotesText(1), full + "y\n");
}

// The first chain goes 1, 2, 3 and back to 2, where it stops without writing "two" again. The
// second links to itself and is written once.
TEST_F(NotesTest, ChainEndsAtARecordItHasVisited) {
  BuildNotes({Note(2, "one"), Note(3, "two"), Note(2, "three")});
  EXPECT_EQ(NotesText(1), "one\ntwo\nthree\n");
  BuildNotes({Note(1, "self")});
  EXPECT_EQ(NotesText(1), "self\n");
}

TEST_F(NotesTest, RecordsPastTheEndReadAsZero) {
  // Record 999 reads as zeros: its link of 0 ends the chain and its text adds no line.
  BuildNotes({Note(999, "a"), Note(0, "abc")});
  EXPECT_EQ(NotesText(1), "a\n");
  EXPECT_EQ(NotesText(999), "");
  // A record cut short keeps its first bytes; the rest is filler.
  built.notesFileBytes = 2 * kNoteRecordSize + 4;
  // Record 2 starts at byte 512, so a file of 516 bytes keeps its link and "ab"; the "c" reads as
  // 0 and ends the line.
  std::string error;
  ASSERT_TRUE(WriteDatabase(built, dir.path(), error)) << error;
  EXPECT_EQ(NotesText(2), "ab\n");
}

// Links are unsigned 16-bit numbers. Taken as signed, 40000 would become -25536; 65535 is the
// highest index there is.
TEST_F(NotesTest, IndicesAbove32767NameTheirOwnRecords) {
  BuildNotes({Note(40000, "low")});
  PlaceNote(40000, Note(65535, "high"));
  PlaceNote(65535, Note(0, "top"));
  EXPECT_EQ(NotesText(1), "low\nhigh\ntop\n");
  EXPECT_EQ(NotesText(40000), "high\ntop\n");
}

TEST_F(NotesTest, MissingNotesFileIsFatalOnlyWhenThereAreNotes) {
  BuildNotes({Note(0, "text")});
  std::remove(dir.File("NOTES2.DAT").c_str());
  // Index 0 returns before the notes file is touched.
  EXPECT_EQ(NotesText(0), "");
  EXPECT_THROW(NotesText(1), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  // The failed read must not leave a new, empty file behind.
  EXPECT_FALSE(HostFileExists(dir.File("NOTES2.DAT")));
}

TEST_F(NotesTest, EveryNoteLineIsCountedAndChecked) {
  BuildNotes({Note(0, "1\n2\n3\n" + std::string(100, '4'))});
  settings.outputTarget = OutputPrinter;
  settings.topMargin = 0;
  settings.bottomMargin = 0;
  // With no margins the page limit is 3 lines. The break at column 80 is not counted, so the fours
  // add one line to the new page, and the last form feed comes from closing.
  settings.paperHeight = 3;
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, "Notes");
  DatabaseView view(dir.Prefix());
  WriteNotes(output, view, 1);
  CloseWorksheetOutput(output);
  // The third line end fills the page; the 100 fours are one counted line,
  // continued at the width of 80.
  EXPECT_EQ(ShowBytes(printer.received),
            "1\n2\n3\n<FF>\n" + std::string(80, '4') + "\n" +
                std::string(20, '4') + "\n<FF>\n");
}

}  // namespace
