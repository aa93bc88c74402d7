// SPDX-License-Identifier: MIT
// The printer formats and the output file's encoding, through the whole
// worksheet: a UTF-8 output file, a text printer and a PDF printer show
// what the program's own bytes say, glyph for glyph and page for page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_view.h"
#include "platform/cp437.h"
#include "tests/kit/pdf_text.h"
#include "tests/kit/worksheet_fixture.h"
#include "worksheet/device_sinks.h"

namespace {

// Jürg☺ ╔═╗ MÜLLER of Zürich (a control byte and box glyphs in his names),
// his wife Françoise and thirty children, enough for a second page.
DatabasePlan AccentedFamily() {
  const std::array<std::string, 4> zurich = {"Z\x81rich", "Z\x81rich",
                                             "Z\x81rich", "Schweiz"};
  DatabasePlan plan;
  IndividualPlan jurg = Person(1, "J\x81rg\x01", "M\x9aLLER");
  jurg.given2 = "\xc9\xcd\xbb";
  jurg.birth = Event("12 Mar 1850", zurich);
  plan.individuals.push_back(jurg);
  IndividualPlan wife = Person(2, "Fran\x87oise", "Dubois", 'F');
  wife.given2 = "Marie-Th\x82r\x8ase";
  plan.individuals.push_back(wife);
  std::vector<int32_t> children;
  for (int32_t rin = 3; rin <= 32; ++rin) {
    plan.individuals.push_back(
        Person(rin, "Kind" + std::to_string(rin), "M\x9aLLER"));
    children.push_back(rin);
  }
  plan.marriages = {Couple(1, 1, 2, children)};
  plan.marriages[0].marriage = Event("5 Jun 1873", zurich);
  return plan;
}

// The program's own bytes in the UTF-8 form: each line (the text between
// CR LF) through the glyph table, LF line ends, a form-feed line kept as
// byte 12, the printer codes left out.
std::string Utf8Form(std::string_view bytes, std::string_view codes) {
  std::string text;
  for (;;) {
    const size_t end = bytes.find("\r\n");
    std::string line(bytes.substr(0, end));
    std::erase_if(
        line, [&](char c) { return codes.find(c) != std::string_view::npos; });
    text += line == "\f" ? "\f" : Cp437ToUtf8(line);
    if (end == std::string_view::npos) return text;
    text += '\n';
    bytes.remove_prefix(end + 2);
  }
}

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The lines of a text without the empty ones, blanks squeezed: what
// pdftotext -layout gives of lines in both pitches.
std::vector<std::string> SqueezedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& page : PagesOf(text)) {
    for (const std::string& line : page) {
      if (!Squeezed(line).empty()) lines.push_back(Squeezed(line));
    }
  }
  return lines;
}

// The characters of a UTF-8 line.
size_t Glyphs(std::string_view line) {
  size_t glyphs = 0;
  for (char c : line) {
    if ((static_cast<uint8_t>(c) & 0xc0) != 0x80) ++glyphs;
  }
  return glyphs;
}

const std::string kCodes = "\x0f\x12";  // the default printer codes

class OutputFormsTest : public WorksheetFixture {
 protected:
  void SetUp() override {
    WorksheetFixture::SetUp();
    Build(AccentedFamily());
  }

  // The output file's bytes for the worksheet of RIN 1 in the encoding.
  std::string FileBytes(FileEncoding encoding) {
    OutputForms forms;
    forms.fileEncoding = encoding;
    ScopedOutputForms installed(forms);
    std::remove(OutputPath().c_str());
    settings.outputTarget = OutputFile;
    WriteOneWorksheet(1, individual, marriage, settings);
    return ReadHostFile(OutputPath());
  }

  // What the printer takes for the worksheet of RIN 1 in the format: one
  // job.
  std::string Printed(PrinterFormat format, PaperSize paper = PaperSize::kA4) {
    OutputForms forms;
    forms.printerFormat = format;
    forms.paper = paper;
    ScopedOutputForms installed(forms);
    printer.lineWidth = 80;
    const size_t start = printer.received.size();
    const int jobs = printer.jobs;
    settings.outputTarget = OutputPrinter;
    WriteOneWorksheet(1, individual, marriage, settings);
    EXPECT_EQ(printer.jobs, jobs + 1);
    return printer.received.substr(start);
  }
};

TEST_F(OutputFormsTest, Utf8FileHoldsTheFileTargetsLinesInGlyphs) {
  const std::string cp437 = FileBytes(FileEncoding::kCp437);
  const std::string utf8 = FileBytes(FileEncoding::kUtf8);
  EXPECT_EQ(utf8, Utf8Form(cp437, ""));
  EXPECT_NE(utf8.find("Worksheet for J\u00fcrg\u263a \u2554\u2550\u2557 "
                      "M\u00dcLLER\n"),
            std::string::npos)
      << utf8;
  EXPECT_NE(utf8.find(" at Z\u00fcrich, Z\u00fcrich,"), std::string::npos);
  EXPECT_NE(utf8.find("Fran\u00e7oise Marie-Th\u00e9r\u00e8se"),
            std::string::npos);
  EXPECT_EQ(utf8.find('\r'), std::string::npos);
  EXPECT_EQ(utf8.find('\x01'), std::string::npos);
}

// A batch writes to the file through one device for all its worksheets:
// in the file's encoding too.
TEST_F(OutputFormsTest, Utf8BatchHoldsEachWorksheetInGlyphs) {
  auto batch = [&](FileEncoding encoding) {
    OutputForms forms;
    forms.fileEncoding = encoding;
    ScopedOutputForms installed(forms);
    std::remove(OutputPath().c_str());
    settings.outputTarget = OutputFile;
    DatabaseView view(dir.Prefix());
    BatchOutput output(settings);
    for (int32_t rin : {1, 2, 1}) {
      WorksheetWriter(rin, individual, marriage, settings, view, output.sink());
    }
    output.Finish();
    CloseDatabaseView(view);
    return ReadHostFile(OutputPath());
  };
  const std::string cp437 = batch(FileEncoding::kCp437);
  EXPECT_EQ(Count(cp437, "Worksheet for"), 3u);
  EXPECT_EQ(batch(FileEncoding::kUtf8), Utf8Form(cp437, ""));
}

TEST_F(OutputFormsTest, TextPrinterGetsTheLinesAndPagesWithoutTheCodes) {
  settings.compressed = kTrue;
  const std::string raw = Printed(PrinterFormat::kRaw);
  ASSERT_NE(raw.find('\x0f'), std::string::npos);
  ASSERT_GE(Count(raw, "\f\r\n"), 2u);
  const std::string text = Printed(PrinterFormat::kText);
  EXPECT_EQ(text, Utf8Form(raw, kCodes));
  EXPECT_EQ(Count(text, "\f\n"), Count(raw, "\f\r\n"));
  const std::string heading = std::string(6, '\n') + std::string(25, ' ') +
                              "Worksheet for J\u00fcrg\u263a "
                              "\u2554\u2550\u2557 M\u00dcLLER\n";
  EXPECT_EQ(text.rfind(heading, 0), 0u) << text;
  for (char c : text) {
    if (c != '\n' && c != '\f') {
      EXPECT_GE(static_cast<uint8_t>(c), 0x20);
    }
  }
}

TEST_F(OutputFormsTest, PdfJobIsTheTextFormPageByPage) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is needed";
  const std::string raw = Printed(PrinterFormat::kRaw);
  const std::string text = Printed(PrinterFormat::kText);
  const std::string pdf = Printed(PrinterFormat::kPdf, PaperSize::kLetter);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // A column every 10th of an inch: the page's columns are the text's.
  const TextPages pages = PagesOf(PdfText(pdf, "-fixed 7.2"));
  EXPECT_EQ(pages, PagesOf(text));
  EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(Count(raw, "\f\r\n")));
  EXPECT_GE(pages.size(), 2u);
  const std::string info = PdfInfo(pdf);
  EXPECT_NE(info.find("Title:           Worksheet for J\u00fcrg\u263a"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("(letter)"), std::string::npos) << info;
}

// With the printer's width at 132 the channel keeps the compressed lines
// whole; compressed printing holds them on the page, where normal printing
// goes on on the next line after 80 characters. The PDF follows the codes
// the printer is sent: without a compressed-on code it prints normally.
TEST_F(OutputFormsTest, CompressedPdfPagesHoldTheLongerLines) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is needed";
  settings.compressed = kTrue;
  settings.paperWidth = 132;
  const std::vector<std::string> lines =
      SqueezedLines(Printed(PrinterFormat::kText));
  size_t longest = 0;
  for (const std::string& line : lines) {
    longest = std::max(longest, Glyphs(line));
  }
  ASSERT_GT(longest, 90u);
  EXPECT_EQ(SqueezedLines(PdfText(Printed(PrinterFormat::kPdf), "-layout")),
            lines);

  settings.compressOnCount = 0;
  const std::vector<std::string> normal =
      SqueezedLines(PdfText(Printed(PrinterFormat::kPdf), "-layout"));
  EXPECT_GT(normal.size(), lines.size());
  for (const std::string& line : normal) {
    EXPECT_LE(Glyphs(line), 80u) << line;
  }
}

}  // namespace
