// SPDX-License-Identifier: MIT
// The same hostile worksheets through every output form of both programs,
// compared with each other: the program's output file (code page 437 and
// UTF-8) and printer (raw, text and PDF) against linden-sheet's streams
// (cp437, utf8, printer, printer utf8, pdf, a terminal). Names, places and
// notes hold control bytes, CR LF pairs, form feeds and bytes 128-255; the
// compressed-printing codes hold 13 and 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/pdf_library.h"
#include "platform/cp437.h"
#include "sheet/sheet_command.h"
#include "shell/config_file.h"
#include "tests/kit/pdf_text.h"
#include "tests/kit/test_support.h"
#include "tests/kit/worksheet_fixture.h"

namespace {

DatabasePlan HostileFamily() {
  const std::array<std::string, 4> town = {"Town\x0c", "Z\x81rich\r\nX",
                                           "\x1b[2J\xc9\xcd", "\xff\x80\x07"};
  DatabasePlan plan;
  IndividualPlan father = Person(1, "Jo\rhn\n", "Ab\r\nCd");
  father.birth = Event("12 Mar 1850", town);
  father.notes = "Line \x0c one\r\nline \x81two\x0c\r\n\x1b\x0f\x12 end";
  IndividualPlan mother = Person(2, "M\x84ry\x0c", "\xe1\r\n\x9a", 'F');
  mother.birth = Event("1 Jan 1855", town);
  plan.individuals = {father, mother, Person(3, "Kid\x01\x0d\x0a", "Ab\r\nCd")};
  plan.marriages = {Couple(1, 1, 2, {3})};
  plan.marriages[0].marriage = Event("5 Jun 1873", town);
  return plan;
}

// Compressed printing on with ESC CR LF, off with CR LF; notes printed.
constexpr const char* kConfig =
    "C\r\n 3 \r\n\\027\\013\\010\\   \\   \r\n 2 \r\n"
    "\\013\\010\\   \\   \\   \r\n 2 \r\n 6 \r\n 0 \r\n 0 \r\n"
    " 40 \r\n 80 \r\nY\r\n";

std::string WithoutCreationDate(std::string pdf) {
  const size_t start = pdf.find("/CreationDate (");
  if (start != std::string::npos) {
    pdf.erase(start, pdf.find(')', start) + 1 - start);
  }
  return pdf;
}

class SheetFormsTest : public WorksheetFixture {
 protected:
  void SetUp() override {
    WorksheetFixture::SetUp();
    Build(HostileFamily());
    WriteHostFile(dir.File("LINDEN.CFG"), kConfig);
    WriteHostFile(dir.File("linden.conf"), "paper = a4\n");
    ::setenv("LINDEN_CONFIG", dir.File("linden.conf").c_str(), 1);
    LoadConfigFile(dir.Prefix(), settings);
  }
  void TearDown() override { ::unsetenv("LINDEN_CONFIG"); }

  // The program's output file for the worksheets of `rins`.
  std::string ProgramFile(FileEncoding encoding,
                          const std::vector<int32_t>& rins) {
    OutputForms forms;
    forms.fileEncoding = encoding;
    ScopedOutputForms installed(forms);
    std::remove(OutputPath().c_str());
    settings.outputTarget = OutputFile;
    for (int32_t rin : rins) WriteOneWorksheet(rin, individual, marriage, settings);
    return ReadHostFile(OutputPath());
  }
  // What the program's printer takes for the worksheets of `rins`.
  std::string ProgramPrinter(PrinterFormat format,
                             const std::vector<int32_t>& rins) {
    OutputForms forms;
    forms.printerFormat = format;
    forms.paper = PaperSize::kA4;
    ScopedOutputForms installed(forms);
    printer.lineWidth = 80;
    printer.received.clear();
    settings.outputTarget = OutputPrinter;
    for (int32_t rin : rins) WriteOneWorksheet(rin, individual, marriage, settings);
    return printer.received;
  }
  // linden-sheet's standard output.
  std::string Sheet(std::vector<std::string> arguments, bool terminal = false) {
    arguments.push_back(dir.path());
    arguments.push_back("1");
    arguments.push_back("2");
    std::ostringstream out, err;
    EXPECT_EQ(RunSheet(arguments, {out, err, terminal}), 0) << err.str();
    return out.str();
  }
};

TEST_F(SheetFormsTest, EveryFormOfBothProgramsSaysTheSame) {
  const std::vector<int32_t> rins = {1, 2};
  const std::string cp437 = ProgramFile(FileEncoding::kCp437, rins);
  const std::string utf8 = ProgramFile(FileEncoding::kUtf8, rins);
  const std::string raw = ProgramPrinter(PrinterFormat::kRaw, rins);
  const std::string text = ProgramPrinter(PrinterFormat::kText, rins);
  ASSERT_NE(raw.find("\x1b\r\n"), std::string::npos);
  ASSERT_NE(cp437.find("AB\r\nCD"), std::string::npos);

  // The program's UTF-8 forms: every CR, LF and FF of the data a glyph.
  EXPECT_NE(utf8.find("AB\u266a\u25d9CD"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("Town\u2640"), std::string::npos);
  EXPECT_EQ(utf8.find('\r'), std::string::npos);
  EXPECT_EQ(text.find_first_of("\r\x1b"), std::string::npos);

  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool terminal;
    std::string expected;
  } cases[] = {
      {"cp437", {}, false, cp437},
      {"printer", {"--printer"}, false, raw},
      {"printer utf8", {"--printer", "--format", "utf8"}, false, text},
      {"printer on a terminal", {"--printer"}, true, text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowBytes(Sheet(c.arguments, c.terminal)), ShowBytes(c.expected))
        << c.name;
  }
  // linden-sheet's UTF-8 keeps the file's CR LF line ends, and only those.
  for (bool terminal : {false, true}) {
    std::string sheet = Sheet(terminal ? std::vector<std::string>{}
                                       : std::vector<std::string>{"--utf8"},
                              terminal);
    size_t at = 0;
    while ((at = sheet.find("\r\n", at)) != std::string::npos) {
      sheet.erase(at, 1);
      ++at;
    }
    EXPECT_EQ(sheet, utf8) << (terminal ? "terminal" : "utf8");
  }
}

// The rows a screen of 80 columns shows for UTF-8 lines (LF line ends):
// each line from the start of a row, continued on the next after 80
// characters.
std::vector<std::string> ScreenRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string row;
    int glyphs = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const bool lead = (static_cast<uint8_t>(line[i]) & 0xc0) != 0x80;
      if (lead && glyphs == 80) {
        rows.push_back(row);
        row.clear();
        glyphs = 0;
      }
      if (lead) ++glyphs;
      row.push_back(line[i]);
    }
    rows.push_back(row);
  }
  return rows;
}

// The screen shows the file's UTF-8 lines: the last rows of the worksheet
// stay on it, the glyphs of the data as the file has them.
TEST_F(SheetFormsTest, TheScreenShowsTheFilesGlyphs) {
  const std::string utf8 = ProgramFile(FileEncoding::kUtf8, {1});
  settings.outputTarget = OutputScreen;
  WriteOneWorksheet(1, individual, marriage, settings);
  std::vector<std::string> rows = ScreenRows(utf8);
  ASSERT_GE(rows.size(), 24u);
  rows.erase(rows.begin(), rows.end() - 24);
  std::vector<std::string> shown;
  for (int row = 1; row <= 24; ++row) shown.push_back(ScreenRowUtf8(row));
  auto trimmed = [](std::vector<std::string> lines) {
    for (std::string& line : lines) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
    }
    return lines;
  };
  EXPECT_EQ(trimmed(shown), trimmed(rows));
}

TEST_F(SheetFormsTest, BothPdfsAreTheTextPrintersPages) {
  const std::string pdf = ProgramPrinter(PrinterFormat::kPdf, {1});
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << PdfUnavailable();
  std::ostringstream out, err;
  ASSERT_EQ(RunSheet({"--format", "pdf", dir.path(), "1"}, {out, err, false}),
            0)
      << err.str();
  EXPECT_EQ(WithoutCreationDate(out.str()), WithoutCreationDate(pdf));
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is needed";
  const std::string text = ProgramPrinter(PrinterFormat::kText, {1});
  size_t feeds = 0;
  for (size_t at = text.find("\f\n"); at != std::string::npos;
       at = text.find("\f\n", at + 1)) {
    ++feeds;
  }
  EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(feeds));
}

// A font that is not DejaVu Sans Mono fails the PDF, the file named.
TEST_F(SheetFormsTest, APdfWithoutItsFontFailsNamingTheFile) {
  const std::string missing = dir.File("none.ttf");
  ::setenv("LINDEN_PDF_FONT", missing.c_str(), 1);
  std::ostringstream out, err;
  EXPECT_EQ(RunSheet({"--format", "pdf", dir.path(), "1"}, {out, err, false}),
            1);
  ::unsetenv("LINDEN_PDF_FONT");
  EXPECT_EQ(err.str(), "linden-sheet: cannot write the worksheets to "
                       "standard output: cannot read the font " + missing +
                       ": No such file or directory\n");
}

}  // namespace
