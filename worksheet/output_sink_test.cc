// SPDX-License-Identifier: MIT
#include "worksheet/output_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "database/database_view.h"
#include "tests/kit/worksheet_fixture.h"

namespace {

// Every event as a short text: T(text) E C+(codes) C-(codes) F | B Z.
class RecordingSink : public OutputSink {
 public:
  std::vector<std::string> events;
  void BeginWorksheet(std::string_view title) override {
    events.push_back("B(" + std::string(title) + ")");
  }
  void Text(std::string_view text) override {
    events.push_back("T(" + std::string(text) + ")");
  }
  void LineEnd() override { events.push_back("E"); }
  void PrinterCodes(bool on, std::string_view codes) override {
    events.push_back(std::string(on ? "C+(" : "C-(") + std::string(codes) +
                     ")");
  }
  void FormFeed() override { events.push_back("F"); }
  void Flush() override { events.push_back("|"); }
  void EndWorksheet() override { events.push_back("Z"); }
};

class OutputSinkTest : public WorksheetFixture {
 protected:
  void SetUp() override {
    WorksheetFixture::SetUp();
    DatabasePlan plan;
    IndividualPlan father = Person(1, "Johann Georg", "Weber");
    // The 300 characters are longer than a printed line of 100, so this note forces breaks inside
    // a line as well as the one its newline asks for.
    father.notes = std::string(300, 'n') + "\nsecond line\n";
    plan.individuals = {father, Person(2, "Anna", "Roth", 'F'),
                        Person(3, "Paul", "Weber"), Person(4, "Eva", "Weber", 'F')};
    // RINs 1 and 2 get worksheets with a spouse and two children, 3 and 4 worksheets with both
    // parents, so the four take different paths through the writer.
    plan.marriages = {Couple(1, 1, 2, {3, 4})};
    Build(plan);
    settings.printNotes = kTrue;
  }

  // The worksheets of every RIN through one view into `sink`.
  void WriteAll(OutputSink& sink) {
    DatabaseView view(dir.Prefix());
    for (int32_t rin = 1; rin <= 4; ++rin) {
      // The sink is not null, so the target in the settings decides only the layout, and the bytes
      // of the four worksheets gather in the sink in RIN order.
      WorksheetWriter(rin, individual, marriage, settings, view, &sink);
    }
  }
};

// The printer codes, the form feed and the printer's line ends reach the
// sink as events of their own, never inside a text.
TEST_F(OutputSinkTest, PrinterCodesFormFeedsAndLineEndsAreEvents) {
  settings.outputTarget = OutputPrinter;
  settings.compressed = kTrue;
  // Only the first two bytes are codes, as the count is 2; the 255s would turn up in the recorded
  // event if the count were ignored.
  settings.compressOnCodes = {27, 15, 255, 255, 255};
  settings.compressOnCount = 2;
  settings.paperWidth = 100;
  settings.topMargin = 1;
  RecordingSink sink;
  DatabaseView view(dir.Prefix());
  WorksheetWriter(1, individual, marriage, settings, view, &sink);
  const std::vector<std::string>& e = sink.events;
  // Ends the test when too little was recorded, since fixed positions are read next.
  ASSERT_GE(e.size(), 8u);
  EXPECT_EQ(e[0], "B(Worksheet for Johann Georg WEBER)");
  // The top margin of 1 gives the single line end, and a flush comes before the heading. The title
  // has 32 characters, so (80 - 32) / 2 = 24 blanks centre it.
  EXPECT_EQ((std::vector<std::string>(e.begin() + 1, e.begin() + 4)),
            (std::vector<std::string>{"E", "|", "T(" + std::string(24, ' ') +
                                                "Worksheet for Johann Georg "
                                                "WEBER)"}));
  int on = 0, off = 0, feeds = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i] == "C+(\x1b\x0f)") ++on;
    if (e[i] == "C-(\x12)") ++off;
    if (e[i] == "F") {
      ++feeds;
      EXPECT_EQ(e[i + 1], "E");
    }
    if (e[i][0] == 'T') {
      EXPECT_EQ(e[i].find_first_of("\r\n\f\x0f\x12\x1b"), std::string::npos)
          << e[i];
    }
  }
  // Compressed printing goes on before the birth and again after the parents; it goes off for the
  // parents and once more by the end of the worksheet.
  EXPECT_EQ(on, 2);
  EXPECT_EQ(off, 2);
  EXPECT_EQ(feeds, 1);
  // The note of 300 characters goes on at the width of 100.
  const std::string note(100, 'n');
  int pieces = 0;
  for (size_t i = 0; i + 1 < e.size(); ++i) {
    // A piece counts only when its line end is the very next event, so the loop stops one short of
    // the last event to keep e[i + 1] in range.
    if (e[i] == "T(" + note + ")" && e[i + 1] == "E") ++pieces;
  }
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(e.back(), "Z");
}

// Whatever the settings, a memory sink takes the bytes the printer and
// the output file take.
TEST_F(OutputSinkTest, AMemorySinkTakesWhatTheDevicesTake) {
  struct Case {
    int16_t compressed;
    int16_t topMargin;
    int16_t paperHeight;
    int16_t rightMargin;
  };
  for (Case c : {Case{kFalse, 6, 66, 0}, Case{kTrue, 0, 20, 0},
                 Case{kTrue, 2, 12, 60}, Case{kFalse, 0, 8, 75}}) {
    // The page length differs in each case (66, 20, 12, 8), so it is enough to name the failing
    // one.
    SCOPED_TRACE(std::to_string(c.paperHeight));
    settings.compressed = c.compressed;
    settings.topMargin = c.topMargin;
    settings.paperHeight = c.paperHeight;
    settings.rightMargin = c.rightMargin;

    settings.outputTarget = OutputPrinter;
    // An earlier case can leave another line width and its bytes in the printer, so both are put
    // back before the four worksheets are printed.
    printer.lineWidth = 80;
    printer.received.clear();
    for (int32_t rin = 1; rin <= 4; ++rin) {
      WriteOneWorksheet(rin, individual, marriage, settings);
    }
    MemorySink printed;
    WriteAll(printed);
    EXPECT_EQ(ShowBytes(printed.bytes), ShowBytes(printer.received));

    settings.outputTarget = OutputFile;
    // Worksheets are added to the end of an existing file, so the file of the case before has to
    // go first.
    std::remove(OutputPath().c_str());
    for (int32_t rin = 1; rin <= 4; ++rin) {
      WriteOneWorksheet(rin, individual, marriage, settings);
    }
    MemorySink written;
    WriteAll(written);
    EXPECT_EQ(ShowBytes(written.bytes), ShowBytes(ReadHostFile(OutputPath())));
  }
}

}  // namespace
