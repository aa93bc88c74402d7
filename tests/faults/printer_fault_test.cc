// SPDX-License-Identifier: MIT
// A printer that fails in the middle of a worksheet: after time-outs and
// paper outs, partial takes included, and the user's key for each, the
// printer has every byte of the worksheet once, in order (a PDF job too). The message shows
// at row 1 over whatever was on the screen, the title screen follows it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_printer.h"
#include "platform/printer_devices.h"
#include "shell/config_file.h"
#include "shell/error_handler.h"
#include "tests/faults/fault_injection.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"

namespace {

const std::string kNotOn =
    "The printer is not on.  Turn it on and hit any key to continue.";
const std::string kNoPaper =
    "The printer is out of paper.  Fill it with paper and hit any key to "
    "continue.";

struct PrinterCase {
  const char* name;
  int atSend;  // sends that succeed first; below 0: counted from the end
  std::vector<PrinterFailure> failures;  // then these, one per send
  std::vector<int16_t> jobFailures;      // the job end fails with these
  bool compressed = false;               // printing with the printer codes
};

const PrinterCase kPrinterCases[] = {
    {"TimeOutThenPaperOutInTheMiddle", 12, {{24, 5}, {27, 0}}, {}},
    {"PartialTakesOneAfterAnother", 20, {{24, 3}, {24, 1}, {27, 2}}, {}},
    {"FailsAtTheFirstByte", 0, {{27, 0}}, {}},
    {"FailsOnTheFormFeed", -1, {{24, 0}, {27, 1}}, {}},
    {"FailsAtTheEndOfTheJob", 0, {}, {24, 27, 24}},
    // Six top-margin lines, the heading and the identity line, then the
    // compressed-printing code.
    {"FailsOnThePrinterCode", 8, {{24, 0}, {27, 0}}, {}, true},
};

class PrinterFaultTest : public ::testing::TestWithParam<PrinterCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
    if (GetParam().compressed) {
      RunSettings settings;
      settings.compressed = kTrue;
      SaveConfigFile(dir.Prefix(), settings);
    }
    PrinterDouble healthy;
    RunPrintingRin1(0);
    reference = healthy.received;
    referenceSends = healthy.sends;
    console.waits.clear();
  }

  // Printer, proceed, the worksheet of RIN 1, a key for each printer
  // message, the pause and the end.
  void RunPrintingRin1(size_t messages) {
    console.AddKeys({'2', '0', '1'});
    console.AddText("1\rY");
    for (size_t i = 0; i < messages; ++i) console.AddKeys({'k'});
    console.AddKeys({' ', '0'});
    std::string failure;
    ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    EXPECT_EQ(console.KeysLeft(), 0u);
  }

  void Arm(PrinterDouble& printer, const PrinterCase& c) {
    const int successes = c.atSend >= 0 ? c.atSend : referenceSends + c.atSend;
    for (int i = 0; i < successes; ++i) {
      printer.sendFailures.push_back({0, std::string::npos});
    }
    for (const PrinterFailure& failure : c.failures) {
      printer.sendFailures.push_back(failure);
    }
    for (int16_t error : c.jobFailures) printer.jobFailures.push_back(error);
  }

  HeadlessPlatform platform;
  SnapshotConsole console;
  TempDirectory dir;
  std::string reference;
  int referenceSends = 0;
};

TEST_P(PrinterFaultTest, RetriesLoseAndDoubleNoByte) {
  const PrinterCase& c = GetParam();
  PrinterDouble printer;
  Arm(printer, c);
  RunPrintingRin1(c.failures.size() + c.jobFailures.size());
  EXPECT_TRUE(printer.sendFailures.empty());
  EXPECT_EQ(printer.received, reference);
  EXPECT_EQ(printer.jobs, 1);
  if (c.compressed) {
    EXPECT_NE(reference.find('\x0f'), std::string::npos);
  }
}

TEST_P(PrinterFaultTest, MessageAtTheTopThenTheTitleScreen) {
  const PrinterCase& c = GetParam();
  PrinterDouble printer;
  Arm(printer, c);
  RunPrintingRin1(c.failures.size() + c.jobFailures.size());
  std::vector<int16_t> errors;
  for (const PrinterFailure& failure : c.failures) {
    errors.push_back(failure.error);
  }
  errors.insert(errors.end(), c.jobFailures.begin(), c.jobFailures.end());
  // The waits: three menus, the RIN and Enter, the question, one per
  // message, the pause and the menu again.
  ASSERT_EQ(console.waits.size(), errors.size() + 8);
  const size_t firstMessage = console.waits.size() - errors.size() - 2;
  for (size_t i = 0; i < errors.size(); ++i) {
    const std::string& screen = console.waits[firstMessage + i];
    // Written over what was there: the rest of the row stays.
    EXPECT_EQ(DumpRow(screen, 1).rfind(errors[i] == 24 ? kNotOn : kNoPaper, 0),
              0u)
        << i << "\n"
        << screen;
    if (i == 0) {
      // Over the summary the worksheet was asked from.
      EXPECT_EQ(DumpRow(screen, 3).rfind("Surname: ", 0), 0u) << screen;
    } else {
      EXPECT_NE(DumpRow(screen, 6).find("* Linden *"), std::string::npos)
          << screen;
    }
  }
  const std::string& pause = console.waits[console.waits.size() - 2];
  EXPECT_NE(DumpRow(pause, 6).find("* Linden *"), std::string::npos) << pause;
  EXPECT_NE(DumpRow(pause, 24).find("Hit <Enter>"), std::string::npos);
  EXPECT_EQ(DumpRow(pause, 1).find("printer"), std::string::npos) << pause;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterFaultTest,
                         ::testing::ValuesIn(kPrinterCases),
                         [](const ::testing::TestParamInfo<PrinterCase>& info) {
                           return std::string(info.param.name);
                         });

// A device fault is no condition the user can put right: the fatal screen,
// and nothing more is printed.
TEST(PrinterDeviceFaultTest, DeviceFaultEndsTheRun) {
  HeadlessPlatform platform;
  SnapshotConsole console;
  TempDirectory dir;
  std::string error;
  ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
  PrinterDouble printer;
  for (int i = 0; i < 8; ++i) {
    printer.sendFailures.push_back({0, std::string::npos});
  }
  printer.sendFailures.push_back({kErrorDeviceFault, 4});
  console.AddKeys({'2', '0', '1'});
  console.AddText("1\rYk");
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  EXPECT_EQ(DumpRow(console.waits.back(), 1),
            "Error number  25  has occurred.");
  EXPECT_EQ(printer.sends, 9);
  EXPECT_EQ(printer.jobs, 0);
}

// A print command that ends well but without reading the whole worksheet
// (it closes its input early) has not printed it: the printer message, and
// after the key the same worksheet goes to the command again, whole.
TEST(PrintCommandFaultTest, CommandThatStopsReadingEarlyGetsTheRetry) {
  HeadlessPlatform platform;
  SnapshotConsole console;
  TempDirectory dir;
  std::string error;
  ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
  // Printer, proceed, the worksheet of RIN 1, a key for each printer
  // message, the pause and the end.
  auto printRin1 = [&](size_t messages) {
    console.waits.clear();
    console.AddKeys({'2', '0', '1'});
    console.AddText("1\rY");
    for (size_t i = 0; i < messages; ++i) console.AddKeys({'k'});
    console.AddKeys({' ', '0'});
    std::string failure;
    ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    EXPECT_EQ(console.KeysLeft(), 0u);
  };
  std::string reference;
  {
    PrinterDouble healthy;
    printRin1(0);
    reference = healthy.received;
  }
  const std::string out = dir.File("printed.prn");
  const std::string mark = dir.File("mark");
  PrinterTarget target;
  target.kind = PrinterKind::kCommand;
  // Reads ten bytes the first time, the whole job the second.
  target.target = "if [ -e '" + mark + "' ]; then cat >>'" + out +
                  "'; else head -c 10 >/dev/null; touch '" + mark + "'; fi";
  std::unique_ptr<PrinterDevice> command = MakePrinterDevice(target);
  PrinterDevice* previous = InstalledPrinter();
  InstallPrinter(command.get());
  printRin1(1);
  InstallPrinter(previous);
  ASSERT_GE(console.waits.size(), 3u);
  const std::string& message = console.waits[console.waits.size() - 3];
  EXPECT_EQ(DumpRow(message, 1).rfind(kNotOn, 0), 0u) << message;
  EXPECT_TRUE(HostFileExists(mark));
  EXPECT_EQ(ReadHostFile(out), reference);
}

// PDF jobs under the same rules: the printer messages, and after the key
// the device is sent what it did not take, the command the whole document
// again. Documents differ only in the second they were made.
class PdfJobFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
    PrinterDouble healthy;
    PrintRin1(0);
    reference = healthy.received;
    ASSERT_EQ(reference.rfind("%PDF-", 0), 0u);
  }

  // Printer, proceed, the worksheet of RIN 1, a key for each printer
  // message, the pause and the end.
  void PrintRin1(size_t messages) {
    console.waits.clear();
    console.AddKeys({'2', '0', '1'});
    console.AddText("1\rY");
    for (size_t i = 0; i < messages; ++i) console.AddKeys({'k'});
    console.AddKeys({' ', '0'});
    std::string failure;
    ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    EXPECT_EQ(console.KeysLeft(), 0u);
  }

  // The screen of the first printer message.
  std::string FirstMessage() const {
    return FirstScreenShowing(console.waits, "The printer is");
  }

  static std::string WithoutCreationDate(std::string pdf) {
    const size_t start = pdf.find("/CreationDate (");
    if (start != std::string::npos) {
      pdf.erase(start, pdf.find(')', start) + 1 - start);
    }
    return pdf;
  }

  HeadlessPlatform platform;
  SnapshotConsole console;
  TempDirectory dir;
  ScopedOutputForms forms{OutputForms{PrinterFormat::kPdf}};
  std::string reference;
};

TEST_F(PdfJobFaultTest, DeviceThatStopsGetsTheRestOfTheDocument) {
  PrinterDouble printer;
  printer.sendFailures = {{kErrorDeviceTimeout, 700}, {kErrorOutOfPaper, 0}};
  PrintRin1(2);
  EXPECT_EQ(DumpRow(FirstMessage(), 1).rfind(kNotOn, 0), 0u)
      << FirstMessage();
  EXPECT_EQ(printer.sends, 3);
  EXPECT_EQ(printer.jobs, 1);
  EXPECT_EQ(WithoutCreationDate(printer.received),
            WithoutCreationDate(reference));
}

TEST_F(PdfJobFaultTest, RefusedCommandIsHandedTheWholeDocumentAgain) {
  const std::string out = dir.File("job.pdf");
  const std::string mark = dir.File("mark");
  PrinterTarget target;
  target.kind = PrinterKind::kCommand;
  target.format = PrinterFormat::kPdf;
  // Reads ten bytes and fails the first time, takes the job the second.
  target.target = "if [ -e '" + mark + "' ]; then cat >'" + out +
                  "'; else head -c 10 >/dev/null; touch '" + mark +
                  "'; exit 1; fi";
  std::unique_ptr<PrinterDevice> command = MakePrinterDevice(target);
  PrinterDevice* previous = InstalledPrinter();
  InstallPrinter(command.get());
  PrintRin1(1);
  InstallPrinter(previous);
  EXPECT_EQ(DumpRow(FirstMessage(), 1).rfind(kNotOn, 0), 0u)
      << FirstMessage();
  EXPECT_TRUE(HostFileExists(mark));
  EXPECT_EQ(WithoutCreationDate(ReadHostFile(out)),
            WithoutCreationDate(reference));
}


std::string SmallLetters(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// `printer = file` naming a database file, by its name in any case or a
// hard link: error 70 before a byte is printed or a file is made, the
// database as it was. (A database of small file names read through a
// printer file of capitals once left an empty NOTES2.DAT, which was then
// read in place of notes2.dat.)
TEST(PrinterFileFaultTest, APrinterFileOfTheDatabaseEndsTheRunUntouched) {
  const struct {
    const char* file;  // in the database directory
    PrinterFormat format;
    bool smallNames;  // the database's files renamed to small letters
  } cases[] = {
      {"INDIV2.DAT", PrinterFormat::kRaw, false},
      {"HARD.PRN", PrinterFormat::kText, false},
      {"NOTES2.DAT", PrinterFormat::kRaw, true},
      {"notes2.dat", PrinterFormat::kRaw, false},
      {"Marr2.Dat", PrinterFormat::kText, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    HeadlessPlatform platform;
    SnapshotConsole console;
    TempDirectory dir;
    std::string error;
    ASSERT_TRUE(BuildHostileFamily(dir.path(), {}, error)) << error;
    if (c.smallNames) {
      for (const char* name :
           {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT", "NOTES2.DAT"}) {
        std::filesystem::rename(dir.File(name), dir.File(SmallLetters(name)));
      }
    }
    std::filesystem::create_hard_link(
        dir.File(c.smallNames ? "indiv2.dat" : "INDIV2.DAT"),
        dir.File("HARD.PRN"));
    const std::map<std::string, uint64_t> before = DirectoryChecksums(dir.path());
    PrinterTarget target;
    target.kind = PrinterKind::kFile;
    target.format = c.format;
    target.target = dir.File(c.file);
    std::unique_ptr<PrinterDevice> file = MakeHostPrinter(target);
    PrinterDevice* previous = InstalledPrinter();
    InstallPrinter(file.get());
    console.AddKeys({'2', '0', '1'});
    console.AddText("1\rYk");
    std::string failure;
    EXPECT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
    InstallPrinter(previous);
    ASSERT_FALSE(console.waits.empty());
    EXPECT_EQ(DumpRow(console.waits.back(), 1),
              "Error number  70  has occurred.");
    EXPECT_EQ(DirectoryChecksums(dir.path()), before);
  }
}

}  // namespace
