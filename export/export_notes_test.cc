// SPDX-License-Identifier: MIT
#include "export/export_notes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "database/database_view.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"
#include "worksheet/notes.h"

namespace {

class ExportNotesTest : public WorksheetFixture {
 protected:
  // What the worksheet writes of chain `index`, its CR LF as '\n'.
  std::string WorksheetNotes(uint16_t index) {
    std::remove(OutputPath().c_str());
    settings.outputTarget = OutputFile;
    WorksheetOutput output;
    OpenWorksheetOutput(output, settings, "Notes");
    DatabaseView view(dir.Prefix());
    WriteNotes(output, view, index);
    CloseWorksheetOutput(output);
    std::string text;
    for (char c : ReadHostFile(OutputPath())) {
      if (c != '\r') text += c;
    }
    return text;
  }
};

// The export reads the notes as the worksheet shows them, line end for
// line end, so that the import of its text gives the same worksheet.
TEST_F(ExportNotesTest, ReadsWhatTheWorksheetShows) {
  const std::string full(kNoteTextSize, 'a');
  const std::vector<std::vector<NoteBytes>> cases = {
      {Note(0, "Born at home\nBaptised 1901")},
      {Note(2, full), Note(0, "bc")},
      {Note(0, "End\n")},
      {Note(0, std::string("a\0\0\0b", 5))},
      {Note(0, full)},
      {Note(0, "")},
      {Note(2, "one"), Note(0, std::string("\0two", 4))},
      {Note(2, full), Note(0, std::string("\0\0", 2))},
      {Note(0x0102, "link with a high byte"), Note(0, "")},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    BuildNotes(cases[i]);
    DatabaseView view(dir.Prefix());
    bool cut = true;
    EXPECT_EQ(ReadNotesText(view, 1, cut), WorksheetNotes(1));
    EXPECT_FALSE(cut);
  }
}

TEST_F(ExportNotesTest, AChainThatComesBackIsCut) {
  BuildNotes({Note(2, "first"), Note(1, "second")});
  DatabaseView view(dir.Prefix());
  bool cut = false;
  EXPECT_EQ(ReadNotesText(view, 1, cut), "first\nsecond\n");
  EXPECT_TRUE(cut);
}

}  // namespace
