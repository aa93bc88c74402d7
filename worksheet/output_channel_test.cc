// SPDX-License-Identifier: MIT
#include "worksheet/output_channel.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"
#include "ui/console.h"

namespace {

using Body = std::function<void(WorksheetOutput&)>;

// Takes `budget` bytes in all, then reports the disk full.
class FillingFileSystem : public PosixFileSystem {
 public:
  // previous_ takes the file system in force before InstallFileSystem replaces it, so the
  // destructor can put the same one back. The object must therefore outlive everything that writes
  // through it, and nested ones must go in reverse order.
  explicit FillingFileSystem(int64_t budget)
      : budget_(budget), previous_(InstalledFileSystem()) {
    InstallFileSystem(this);
  }
  ~FillingFileSystem() override { InstallFileSystem(previous_); }

  // A write that fits is charged in full and passed on. One that does not fit is cut to the bytes
  // left, so the file receives a partial write together with the error, as on a disk that fills in
  // the middle of a line.
  int16_t WriteBytes(FileHandle file, std::string_view bytes,
                     int64_t& written) override {
    if (static_cast<int64_t>(bytes.size()) <= budget_) {
      budget_ -= static_cast<int64_t>(bytes.size());
      return PosixFileSystem::WriteBytes(file, bytes, written);
    }
    // The base call's own result is dropped in favour of the disk-full error, but `written` still
    // goes through it, so the caller can learn how much of the piece went out.
    PosixFileSystem::WriteBytes(file, bytes.substr(0, budget_), written);
    // With nothing left, each later write that holds any bytes fails as well, while an empty one
    // still passes.
    budget_ = 0;
    return kErrorDiskFull;
  }

 private:
  int64_t budget_;
  FileSystem* previous_;
};

class OutputChannelTest : public ::testing::Test {
 protected:
  // One worksheet's channel: open, the body, close; the printed bytes.
  std::string Print(const RunSettings& settings, const Body& body) {
    // The printer double gathers bytes over the whole test. Remembering where this worksheet
    // starts lets a test print several and compare each one alone.
    size_t start = printer.received.size();
    WorksheetOutput output;
    OpenWorksheetOutput(output, settings, "Title");
    body(output);
    // Closing belongs to the captured bytes: the compressed-off codes and the last form-feed line
    // are sent here, which is why each expected text ends in <FF> and a line end.
    CloseWorksheetOutput(output);
    return ShowBytes(printer.received.substr(start));
  }

  RunSettings FileSettings(const std::string& name) {
    RunSettings settings = SettingsFor(OutputFile);
    settings.outputFileName = PadPathField(dir.File(name));
    return settings;
  }

  HeadlessPlatform platform;
  // GoogleTest builds a new fixture for each test, so a test starts with a new printer. Within one
  // test its line width, job count and queued failures carry over from one Print to the next.
  PrinterDouble printer;
  TempDirectory dir;
};

// Both ends are included; the result is empty when first is greater than last.
std::string NumberedLines(int first, int last) {
  std::string lines;
  for (int i = first; i <= last; ++i) lines += std::to_string(i) + "\n";
  return lines;
}

// CompressedOn ends no line, so <SI> stands directly before the small print. The test never
// switches compression off: <DC2> comes from the close, ahead of the form feed.
TEST_F(OutputChannelTest, PrintedWorksheetHasTopMarginCodesAndFinalFormFeed) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.compressed = kTrue;
  std::string printed = Print(settings, [](WorksheetOutput& output) {
    PutLine(output, "Heading");
    CompressedOn(output);
    PutLine(output, "small print");
  });
  EXPECT_EQ(printed, EmptyLines(6) + "Heading\n<SI>small print\n<DC2><FF>\n");
  EXPECT_EQ(printer.jobs, 1);
}

// The counts say how many of the five codes are to be sent; expected is the whole job with no top
// margin.
struct CodesCase {
  int16_t compressed;
  int16_t onCount;
  std::array<uint8_t, 5> onCodes;
  int16_t offCount;
  std::array<uint8_t, 5> offCodes;
  std::string expected;
};

// Counts outside the array are bounded: 7 sends all five codes and -3 sends none. With compressed
// off, nothing is sent whatever the counts are.
TEST_F(OutputChannelTest, CodesAreSentAsCountedAndOnlyWhenCompressed) {
  const std::array<uint8_t, 5> on = {27, 15, 1, 2, 3};
  const std::array<uint8_t, 5> off = {27, 18, 4, 5, 6};
  const std::vector<CodesCase> cases = {
      {kFalse, 2, on, 2, off, "x\n<FF>\n"},
      {kTrue, 0, on, 1, off, "x\n<ESC><FF>\n"},
      {kTrue, 2, on, 0, off, "<ESC><SI>x\n<FF>\n"},
      {kTrue, 2, on, 2, off, "<ESC><SI>x\n<ESC><DC2><FF>\n"},
      {kTrue, 7, on, -3, off, "<ESC><SI><01><02><03>x\n<FF>\n"},
  };
  for (const CodesCase& c : cases) {
    RunSettings settings = SettingsFor(OutputPrinter);
    settings.topMargin = 0;
    settings.compressed = c.compressed;
    settings.compressOnCount = c.onCount;
    settings.compressOnCodes = c.onCodes;
    settings.compressOffCount = c.offCount;
    settings.compressOffCodes = c.offCodes;
    std::string printed = Print(settings, [](WorksheetOutput& output) {
      CompressedOn(output);
      PutLine(output, "x");
    });
    EXPECT_EQ(printed, c.expected) << "on count " << c.onCount;
  }
}

TEST_F(OutputChannelTest, DefaultsBreakThePageAtSixtyCountedLines) {
  RunSettings settings = SettingsFor(OutputPrinter);
  int16_t countAfterBreak = 0;
  std::string printed = Print(settings, [&](WorksheetOutput& output) {
    for (int i = 1; i <= 54; ++i) {
      PutLine(output, std::to_string(i));
      CheckPage(output);
    }
    // After the break the count is 6 and not 0, because the new page's margin is already counted,
    // while the form-feed line is not.
    countAfterBreak = output.pageLineCount;
    PutLine(output, "55");
  });
  EXPECT_EQ(printed, EmptyLines(6) + NumberedLines(1, 54) + "<FF>\n" +
                         EmptyLines(6) + "55\n<FF>\n");
  EXPECT_EQ(countAfterBreak, 6);
}

struct PageCase {
  int16_t topMargin;
  int16_t bottomMargin;
  int16_t paperHeight;
  std::string expected;  // for lines 1-5, each followed by a check
};

TEST_F(OutputChannelTest, PageBreaksFollowOddMarginsAndHeights) {
  const std::vector<PageCase> cases = {
      // No top margin: the break is the form-feed line alone, count 0.
      {0, 0, 2, "1\n2\n<FF>\n3\n4\n<FF>\n5\n<FF>\n"},
      {1, 0, 3, "\n1\n2\n<FF>\n\n3\n4\n<FF>\n\n5\n<FF>\n"},
      // A limit at or below the top margin breaks at every check.
      {2, 3, 4, "\n\n1\n<FF>\n\n\n2\n<FF>\n\n\n3\n<FF>\n\n\n4\n<FF>\n\n\n"
                "5\n<FF>\n\n\n<FF>\n"},
      // A page higher than the worksheet is never broken.
      {0, 0, 999, "1\n2\n3\n4\n5\n<FF>\n"},
  };
  for (const PageCase& c : cases) {
    RunSettings settings = SettingsFor(OutputPrinter);
    settings.topMargin = c.topMargin;
    settings.bottomMargin = c.bottomMargin;
    settings.paperHeight = c.paperHeight;
    std::string printed = Print(settings, [](WorksheetOutput& output) {
      // A check follows the fifth line too. Where it breaks the page, the close still adds its own
      // form feed, so the last page holds the top margin alone, as in the {2, 3, 4} case.
      for (int i = 1; i <= 5; ++i) {
        PutLine(output, std::to_string(i));
        CheckPage(output);
      }
    });
    EXPECT_EQ(printed, c.expected) << "top " << c.topMargin << " bottom "
                                   << c.bottomMargin << " height "
                                   << c.paperHeight;
  }
}

TEST_F(OutputChannelTest, PutTextIsNotCountedAndTopMarginIsCounted) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.topMargin = 3;
  std::vector<int16_t> counts;
  Print(settings, [&](WorksheetOutput& output) {
    counts.push_back(output.pageLineCount);
    PutText(output, "abc");
    counts.push_back(output.pageLineCount);
    // An empty PutLine ends the line that PutText began, and it is this line end that raises the
    // count from 3 to 4.
    PutLine(output, "");
    counts.push_back(output.pageLineCount);
  });
  EXPECT_EQ(counts, (std::vector<int16_t>{3, 3, 4}));
}

// The width is 12 - 2 = 10, so the 25 characters print as rows of 10, 10 and 5. Exactly ten
// characters leave no empty row behind, since a line goes on only when another character follows.
// The column also carries over between PutText calls: 6 + 6 characters break after the tenth.
TEST_F(OutputChannelTest, LongPrintedLinesGoOnAtTheWidthUncounted) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.topMargin = 0;
  settings.paperWidth = 12;
  settings.rightMargin = 2;
  int16_t count = 0;
  std::string printed = Print(settings, [&](WorksheetOutput& output) {
    SetPrinterLineWidth(output);
    PutLine(output, "0123456789abcdefghijKLMNO");
    PutLine(output, "0123456789");
    PutText(output, "012345");
    PutText(output, "6789ab");
    PutLine(output, "");
    count = output.pageLineCount;
  });
  EXPECT_EQ(printed,
            "0123456789\nabcdefghij\nKLMNO\n"
            "0123456789\n"
            "0123456789\nab\n"
            "<FF>\n");
  // Six rows are printed, but only the three PutLine calls count.
  EXPECT_EQ(count, 3);
}

// Every byte of a text takes a column, control bytes included, and so
// does the form feed; the printer codes take none and never break a line.
TEST_F(OutputChannelTest, TextAndFormFeedTakeColumnsPrinterCodesNone) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.topMargin = 0;
  settings.paperWidth = 4;
  settings.compressed = kTrue;
  std::string printed = Print(settings, [&](WorksheetOutput& output) {
    SetPrinterLineWidth(output);
    // The literal is split because a hex escape takes every hex digit that follows it, and b, c
    // and d are hex digits. The five bytes fill four columns with a, ESC, b and c, and d goes on
    // to the next line.
    PutLine(output, "a\x1b" "bcd");
    PutText(output, "ab");
    CompressedOn(output);
    // The four letters fill the line exactly, as <SI> takes no column. At the close <DC2> still
    // fits, but the form feed needs a fifth column, hence the line end before <FF>.
    PutText(output, "cd");
  });
  EXPECT_EQ(printed, "a<ESC>bc\nd\nab<SI>cd<DC2>\n<FF>\n");
}

TEST_F(OutputChannelTest, LineWidthOutsideOneTo255IsBounded) {
  struct WidthCase {
    int16_t paperWidth;
    int16_t rightMargin;
    int32_t width;
  };
  // 10 - 10 gives 0 and so falls back to 80. It follows the case that leaves the printer at 1,
  // which shows that 80 is really set and not left over.
  const std::vector<WidthCase> cases = {
      {80, 0, 80}, {132, 12, 120}, {255, 0, 255}, {999, 0, 255},
      {1, 0, 1},   {10, 10, 80},   {5, 20, 80},   {-5, 0, 80},
  };
  for (const WidthCase& c : cases) {
    RunSettings settings = SettingsFor(OutputPrinter);
    settings.paperWidth = c.paperWidth;
    settings.rightMargin = c.rightMargin;
    Print(settings, [](WorksheetOutput& output) {
      SetPrinterLineWidth(output);
    });
    EXPECT_EQ(printer.lineWidth, c.width)
        << c.paperWidth << " - " << c.rightMargin;
  }
}

TEST_F(OutputChannelTest, LineWidthStaysFromOneWorksheetToTheNext) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.topMargin = 0;
  std::string line(90, 'x');
  auto printLine = [&](WorksheetOutput& output) { PutLine(output, line); };
  EXPECT_EQ(Print(settings, printLine),
            std::string(80, 'x') + "\n" + std::string(10, 'x') + "\n<FF>\n");
  settings.paperWidth = 100;
  Print(settings, [](WorksheetOutput& output) {
    SetPrinterLineWidth(output);
  });
  // Changing the setting alone has no effect: without a call of SetPrinterLineWidth the printer
  // stays at 100, and the 90 characters fit on one line. The first print broke them at the initial
  // 80.
  settings.paperWidth = 80;
  EXPECT_EQ(Print(settings, printLine), line + "\n<FF>\n");
}

TEST_F(OutputChannelTest, OtherTargetsIgnoreThePrinterOperations) {
  RunSettings settings = SettingsFor(OutputScreen);
  // Compressed printing is on so that CompressedOn and CompressedOff are ignored because of the
  // target, not because of this setting.
  settings.compressed = kTrue;
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, "Title");
  SetPrinterLineWidth(output);
  CompressedOn(output);
  CheckPage(output);
  CompressedOff(output);
  CloseWorksheetOutput(output);
  EXPECT_EQ(printer.received, "");
  EXPECT_EQ(printer.jobs, 0);
}

TEST_F(OutputChannelTest, PrinterFailuresResendOnlyWhatWasNotTaken) {
  RunSettings settings = SettingsFor(OutputPrinter);
  settings.compressed = kTrue;
  settings.topMargin = 1;
  const Body body = [](WorksheetOutput& output) {
    PutLine(output, "first line");
    CompressedOn(output);
    PutText(output, "some text");
    PutLine(output, " and more");
  };
  // A run without failures gives the reference. Bytes sent twice after a retry, or lost by it,
  // would make a later run differ from it.
  const std::string clean = Print(settings, body);
  const std::vector<std::vector<PrinterFailure>> cases = {
      {{kErrorDeviceTimeout, 0}},
      {{kErrorOutOfPaper, 4}},
      {{kErrorDeviceTimeout, 1}, {kErrorDeviceTimeout, 2},
       {kErrorOutOfPaper, 3}},
      {{kErrorOutOfPaper, 1000}},
  };
  for (const auto& failures : cases) {
    printer.sendFailures.assign(failures.begin(), failures.end());
    // Each failure waits for one key. Too few keys would end the test with ScriptExhausted, and a
    // key left over would mean that a failure was not reported.
    for (size_t i = 0; i < failures.size(); ++i) {
      platform.console.AddKeys({' '});
    }
    EXPECT_EQ(Print(settings, body), clean) << failures.size() << " failures";
    EXPECT_EQ(platform.console.KeysLeft(), 0u);
    EXPECT_TRUE(printer.sendFailures.empty());
  }
}

// The top margin is the first thing sent, so the failure already strikes in the open. No key is
// queued: the wait throws ScriptExhausted and leaves the message on the screen to be read.
TEST_F(OutputChannelTest, TimeOutShowsTheMessageAndWaitsForAKey) {
  RunSettings settings = SettingsFor(OutputPrinter);
  printer.sendFailures.push_back({kErrorDeviceTimeout, 0});
  WorksheetOutput output;
  EXPECT_THROW(OpenWorksheetOutput(output, settings, "Title"),
               ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1),
            "The printer is not on.  Turn it on and hit any key to continue.");
}

TEST_F(OutputChannelTest, FailedJobEndIsRetriedAfterAKey) {
  RunSettings settings = SettingsFor(OutputPrinter);
  // Two attempts to end the job fail and the third succeeds. Only the successful one counts as a
  // job, and each failure uses up one key.
  printer.jobFailures = {kErrorOutOfPaper, kErrorDeviceTimeout};
  platform.console.AddKeys({' ', ' '});
  Print(settings, [](WorksheetOutput&) {});
  EXPECT_EQ(printer.jobs, 1);
  EXPECT_EQ(platform.console.KeysLeft(), 0u);
}

// The fatal screen waits for a key before the run ends; with no key left
// the test sees that screen.
TEST_F(OutputChannelTest, DeviceFaultOnThePrinterIsFatal) {
  RunSettings settings = SettingsFor(OutputPrinter);
  printer.sendFailures.push_back({kErrorDeviceFault, 0});
  // Unlike a time-out or missing paper, a device fault is not retried. The second half queues a
  // key, so the fatal screen is passed and the run ends with ProgramEnded.
  EXPECT_THROW(Print(settings, [](WorksheetOutput&) {}), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  25  has occurred.");
  platform.console.AddKeys({' '});
  printer.sendFailures.push_back({kErrorDeviceFault, 0});
  EXPECT_THROW(Print(settings, [](WorksheetOutput&) {}), ProgramEnded);
}

TEST_F(OutputChannelTest, FileIsAppendedWithCrLfAndBytesAsTheyAre) {
  WriteHostFile(dir.File("OUT.DAT"), "before\r\n");
  RunSettings settings = FileSettings("OUT.DAT");
  // The length is given because the text holds a zero byte, at which a plain literal would end
  // after "a".
  const std::string odd("a\0\x01\x1a\xff\x82 z", 8);
  // The second round opens the file again, which shows that neither the older content nor the
  // first worksheet is overwritten. CheckPage in mid-line must add nothing to a file.
  for (int worksheet = 0; worksheet < 2; ++worksheet) {
    WorksheetOutput output;
    OpenWorksheetOutput(output, settings, "Title");
    PutLine(output, odd);
    PutText(output, "text");
    CheckPage(output);
    PutLine(output, "");
    CloseWorksheetOutput(output);
  }
  const std::string sheet = odd + "\r\ntext\r\n";
  EXPECT_EQ(ReadHostFile(dir.File("OUT.DAT")), "before\r\n" + sheet + sheet);
  EXPECT_EQ(printer.received, "");
}

// The title starts at column (80 - length) / 2 + 1, rounded down: 17 characters give 31 + 1 = 32,
// and 79 or 80 characters give 1.
TEST_F(OutputChannelTest, FileTargetShowsTheFileAndTheCentredTitle) {
  struct TitleCase {
    std::string title;
    int column;
  };
  const std::vector<TitleCase> cases = {
      {"Worksheet for Ann", 32},
      {std::string(79, 'T'), 1},
      {std::string(80, 'T'), 1},
  };
  RunSettings settings = FileSettings("out.dat");
  for (const TitleCase& c : cases) {
    WorksheetOutput output;
    OpenWorksheetOutput(output, settings, c.title);
    CloseWorksheetOutput(output);
    std::string file = dir.File("OUT.DAT");
    for (char& ch : file) ch = static_cast<char>(std::toupper(ch));
    // The path is shown in capitals. The 22 blanks and the 17 characters of the notice take 39
    // columns, so at most 41 characters of the path fit in the row.
    EXPECT_EQ(ScreenRowUtf8(10), std::string(22, ' ') + "Writing to file: " +
                                     file.substr(0, 80 - 39));
    EXPECT_EQ(ScreenRowUtf8(15), std::string(c.column - 1, ' ') + c.title);
    EXPECT_EQ(ScreenAttributeAt(15, c.column), 0x4E);
    EXPECT_EQ(ScreenAttributeAt(10, 23), 0x4E);
  }
}

TEST_F(OutputChannelTest, OverlongTitleOfFileTargetIsCutToTheRow) {
  RunSettings settings = FileSettings("OUT.DAT");
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, std::string(80, 'T') + "tail");
  CloseWorksheetOutput(output);
  // Row 16 must stay empty: the four characters beyond column 80 are dropped and do not wrap.
  EXPECT_EQ(ScreenRowUtf8(15), std::string(80, 'T'));
  EXPECT_EQ(ScreenRowUtf8(16), "");
}

TEST_F(OutputChannelTest, OutputFileThatCannotBeOpenedIsFatal) {
  RunSettings settings = FileSettings("NO-SUCH-DIR/OUT.DAT");
  WorksheetOutput output;
  EXPECT_THROW(OpenWorksheetOutput(output, settings, "Title"),
               ScriptExhausted);
  // rfind from position 0 tests for a prefix, so any error number is accepted here.
  EXPECT_EQ(ScreenRowUtf8(1).rfind("Error number ", 0), 0u) << ScreenDump();
  EXPECT_FALSE(HostFileExists(dir.File("NO-SUCH-DIR")));
}

// The name was sound when it was chosen; by the worksheet it leads to a
// file of the database, or is a link: the open fails on the fatal screen
// and nothing is written.
TEST_F(OutputChannelTest, OutputFileThatNowLeadsIntoTheDatabaseIsFatal) {
  WriteHostFile(dir.File("INDIV2.DAT"), "records");
  WriteHostFile(dir.File("ELSEWHERE.TXT"), "kept");
  // A symbolic link gives error 75 with either target, while the hard link to the database file
  // gives 70.
  const struct {
    const char* target;
    bool hardLink;
    const char* screen;
  } cases[] = {
      {"INDIV2.DAT", true, "Error number  70  has occurred."},
      {"INDIV2.DAT", false, "Error number  75  has occurred."},
      {"ELSEWHERE.TXT", false, "Error number  75  has occurred."},
  };
  RunSettings settings = FileSettings("OUT.DAT");
  settings.databaseDir = PadPathField(dir.Prefix());
  for (const auto& c : cases) {
    const std::string target = dir.File(c.target);
    const std::string out = dir.File("OUT.DAT");
    // ASSERT stops the test if the link cannot be made; otherwise OUT.DAT would simply be created
    // as an ordinary file.
    ASSERT_EQ(c.hardLink ? ::link(target.c_str(), out.c_str())
                         : ::symlink(target.c_str(), out.c_str()),
              0);
    WorksheetOutput output;
    EXPECT_THROW(OpenWorksheetOutput(output, settings, "Title"),
                 ScriptExhausted);
    EXPECT_EQ(ScreenRowUtf8(1), c.screen) << c.target;
    ::unlink(out.c_str());
  }
  EXPECT_EQ(ReadHostFile(dir.File("INDIV2.DAT")), "records");
  EXPECT_EQ(ReadHostFile(dir.File("ELSEWHERE.TXT")), "kept");
}

TEST_F(OutputChannelTest, FullDiskIsFatalAndKeepsWhatWasWritten) {
  FillingFileSystem filling(10);
  RunSettings settings = FileSettings("OUT.DAT");
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, "Title");
  // Six characters and CR LF use 8 of the 10 bytes. Of the next line only "ab" fits before the
  // error.
  PutLine(output, "123456");
  EXPECT_THROW(PutLine(output, "abcdef"), ScriptExhausted);
  // The exception left the worksheet open, so the device is given up by hand before the file is
  // read back.
  output.deviceSink.reset();
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  61  has occurred.");
  EXPECT_EQ(ReadHostFile(dir.File("OUT.DAT")), "123456\r\nab");
}

TEST_F(OutputChannelTest, ScreenTargetClearsAndWritesFromTheTop) {
  // Text far below the worksheet's own lines shows whether the open clears the whole screen.
  MoveCursor(20, 5);
  WriteText("old text");
  RunSettings settings = SettingsFor(OutputScreen);
  WorksheetOutput output;
  OpenWorksheetOutput(output, settings, "Title");
  PutLine(output, "first");
  PutText(output, "a\x01");
  PutLine(output, "b");
  // The 85 characters wrap at column 80 and take rows 3 and 4, which puts "last" on row 5.
  PutLine(output, std::string(85, 'w'));
  PutLine(output, "last");
  CloseWorksheetOutput(output);
  EXPECT_EQ(ScreenRowUtf8(1), "first");
  EXPECT_EQ(ScreenRowUtf8(2), "a☺b");
  EXPECT_EQ(ScreenRowUtf8(3), std::string(80, 'w'));
  EXPECT_EQ(ScreenRowUtf8(4), "wwwww");
  EXPECT_EQ(ScreenRowUtf8(5), "last");
  EXPECT_EQ(ScreenRowUtf8(20), "");
}

}  // namespace
