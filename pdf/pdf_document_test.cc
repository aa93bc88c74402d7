// SPDX-License-Identifier: MIT
#include "pdf/pdf_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/pdf_job_file.h"
#include "platform/cp437.h"
#include "tests/kit/pdf_text.h"
#include "tests/kit/test_support.h"

namespace {

// What the printer is told, one piece at a time.
enum class Step { kText, kLineEnd, kFormFeed, kCompressedOn, kCompressedOff };
// One call to the printer functions. The text is code page 437 and is read for kText alone; the
// other kinds leave it empty.
struct Piece {
  Step kind = Step::kText;
  std::string text;
};

Piece Text(std::string text) { return {Step::kText, std::move(text)}; }
const Piece kLineEnd{Step::kLineEnd, ""};
const Piece kFormFeed{Step::kFormFeed, ""};
const Piece kCompressedOn{Step::kCompressedOn, ""};
const Piece kCompressedOff{Step::kCompressedOff, ""};

// Builds the expected text from the same job without going through a PDF. The compression steps
// write nothing here, since they change the width of characters and not the text.
std::string Utf8Form(const std::vector<Piece>& job) {
  std::string text;
  for (const Piece& piece : job) {
    if (piece.kind == Step::kText) AppendUtf8Text(text, piece.text);
    if (piece.kind == Step::kLineEnd) AppendUtf8LineEnd(text);
    if (piece.kind == Step::kFormFeed) AppendUtf8FormFeed(text);
  }
  return text;
}

// The job's document, through `document`: its bytes, or nothing when it
// could not be made.
std::string MakePdfDocument(const std::vector<Piece>& job,
                            const PdfLayout& layout, PdfDocument& document) {
  // Begun without a writer, because EndPdfDocument gives nothing for a document that has one. When
  // the font or a library is missing, the document has no drawing, the calls below return at once
  // and the result is empty.
  BeginPdfDocument(document, layout);
  for (const Piece& piece : job) {
    switch (piece.kind) {
      case Step::kText:
        PdfText(document, piece.text);
        break;
      case Step::kLineEnd:
        PdfLineEnd(document);
        break;
      case Step::kFormFeed:
        PdfFormFeed(document);
        break;
      case Step::kCompressedOn:
      case Step::kCompressedOff:
        PdfCompressed(document, piece.kind == Step::kCompressedOn);
        break;
    }
  }
  // Drops the drawing but leaves pageCount as it is, so that callers can check it afterwards
  // through `document`.
  return EndPdfDocument(document);
}

// The lines of a tool's output.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the end of the output adds no empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// For the tests that read the finished PDF back with the poppler tools. Those that look only at
// the bytes, the page count or the error messages are in PdfPagesTest and run without the tools.
class PdfDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HavePdfTools()) {
      GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed";
    }
  }
};

// Two printed worksheets as the printer is told them: top margins, names
// with accented letters, a box, a control byte from the database, a page
// that stays empty, and each worksheet's form-feed line.
const std::vector<Piece> kTwoWorksheets = {
    kLineEnd, kLineEnd, Text("RESEARCH WORKSHEET"), kLineEnd,
    Text("\xc9\xcd\xcd\xcd\xcd\xbb"), kLineEnd,
    Text("\xba"), Text(" M\x9aLLER, Anna \x01"), Text(" \xba"), kLineEnd,
    Text("\xc8\xcd\xcd\xcd\xcd\xbc"), kLineEnd, kLineEnd,
    Text("Born:    12 Mar 1850  Z\x81rich"), kLineEnd,
    Text("    Child: M\x9aLLER, Hans"), kLineEnd,
    kCompressedOn, kCompressedOff, kFormFeed, kLineEnd,
    kLineEnd, kLineEnd, kFormFeed, kLineEnd,
    kLineEnd, kLineEnd, Text("RESEARCH WORKSHEET"), kLineEnd,
    Text("Father:  WEBER, Johann Friedrich   \xb3 RIN 1"), kLineEnd,
    kCompressedOff, kFormFeed, kLineEnd,
};

TEST_F(PdfDocumentTest, PagesHoldTheTextFormLineByLineAndOnePagePerFormFeed) {
  PdfDocument document;
  std::string pdf = MakePdfDocument(kTwoWorksheets, PdfLayout(), document);
  ASSERT_FALSE(pdf.empty());
  // One page for each of the three form feeds, the empty second page included. The line end after
  // the last form feed brings no text, so it adds no fourth page.
  EXPECT_EQ(document.pageCount, 3);
  // The blanks are pdfinfo's own column padding and must match exactly; the newline keeps 3 from
  // matching the start of a longer number.
  EXPECT_NE(PdfInfo(pdf).find("Pages:           3\n"),
            std::string::npos);
  // The width of a character in normal printing: each column of the page is
  // a column of the text.
  std::vector<std::vector<std::string>> printed =
      PagesOf(PdfText(pdf, "-fixed 7.2"));
  std::vector<std::vector<std::string>> expected =
      PagesOf(Utf8Form(kTwoWorksheets));
  ASSERT_EQ(expected.size(), 3u);
  // Index 2 is the third line with text, after the heading and the top of the box: the blank lines
  // of the top margin are not in the list. Byte 0x01 comes out as the face the PC screen shows,
  // U+263A.
  EXPECT_EQ(expected[0][2], "\u2551 M\u00dcLLER, Anna \u263a \u2551");
  EXPECT_TRUE(expected[1].empty());
  // The literal checks above come first so that an expected text that is itself wrong does not
  // pass by agreeing with the printed one.
  EXPECT_EQ(printed, expected);
  const std::string fontList = PdfFonts(pdf);
  if (!fontList.empty() && PdfFontFound()) {
    // Two heading lines, then a line a font.
    std::vector<std::string> fonts = Lines(fontList);
    ASSERT_GE(fonts.size(), 3u);
    for (size_t i = 2; i < fonts.size(); ++i) {
      if (fonts[i].empty()) continue;
      EXPECT_NE(fonts[i].find("DejaVuSansMono"), std::string::npos);
      // The columns of pdffonts for embedded, subset and with a Unicode map. Without the map the
      // text could not be reliably searched or copied.
      EXPECT_NE(fonts[i].find(" yes yes yes "), std::string::npos) << fonts[i];
    }
  }
}

TEST_F(PdfDocumentTest, CompressedLinesHoldWhatNormalPrintingContinues) {
  std::string line;
  // The numbered words all differ, so a piece lost, repeated or out of order at the line break
  // shows up in the comparison.
  for (int word = 0; line.size() < 130; ++word) {
    line += "W" + std::to_string(word) + "-Z\x81rich ";
  }
  // Longer than the 80 characters of a normal line but within a compressed one: 576 points at 4.2
  // points a character hold 137.
  line.resize(130);
  std::vector<Piece> job = {Text(line), kLineEnd,       kCompressedOn,
                            Text(line), kCompressedOff, kLineEnd};
  PdfDocument document;
  // The page mixes two character widths, so no single -fixed width suits it; -layout is used, and
  // both sides pass through Squeezed before they are compared.
  std::vector<std::vector<std::string>> printed =
      PagesOf(PdfText(MakePdfDocument(job, PdfLayout(), document), "-layout"));
  ASSERT_EQ(printed.size(), 1u);
  for (std::string& text : printed[0]) text = Squeezed(text);
  std::string utf8 = Cp437ToUtf8(line);
  // Normal printing fits 80 characters on the line, as the printer
  // continues a longer line; compressed printing holds all 130.
  std::vector<std::string> expected = {
      Squeezed(Cp437ToUtf8(line.substr(0, 80))),
      Squeezed(Cp437ToUtf8(line.substr(80))), Squeezed(Cp437ToUtf8(line))};
  // Three lines: the first 80 characters, the 50 left over, then all 130 on the compressed line.
  EXPECT_EQ(printed[0], expected);
}

TEST_F(PdfDocumentTest, LinesPastThePageLengthGoOnTheNextPage) {
  std::vector<Piece> job;
  std::vector<std::string> lines;
  for (int line = 1; line <= 25; ++line) {
    lines.push_back("line " + std::to_string(line));
    job.push_back(Text(lines.back()));
    job.push_back(kLineEnd);
  }
  job.push_back(kFormFeed);
  job.push_back(kLineEnd);
  PdfLayout layout;
  // Less than the 70 lines A4 holds, so it is taken as it stands and 25 lines make pages of 10, 10
  // and 5.
  layout.pageLines = 10;
  PdfDocument document;
  std::string pdf = MakePdfDocument(job, layout, document);
  EXPECT_EQ(document.pageCount, 3);
  std::vector<std::vector<std::string>> printed =
      PagesOf(PdfText(pdf, "-fixed 7.2"));
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(printed[0], std::vector<std::string>(lines.begin(),
                                                 lines.begin() + 10));
  EXPECT_EQ(printed[2], std::vector<std::string>(lines.begin() + 20,
                                                 lines.end()));
}

TEST(PdfPagesTest, TheFontHasEveryGlyphOfTheCodePage) {
  if (!HostFileExists(PdfFontFile())) {
    GTEST_SKIP() << PdfFontFile() << " (fonts-dejavu-core) is not there";
  }
  // Once the file exists, a font that is not accepted is a failure and no reason to skip.
  EXPECT_TRUE(PdfFontFound());
}

// $LINDEN_PDF_FONT names `path` for one test.
class ScopedFontFile {
 public:
  // Changes the environment of the whole process, so the object must live as long as the calls
  // that are to see the path.
  explicit ScopedFontFile(const std::string& path) {
    if (const char* value = std::getenv("LINDEN_PDF_FONT")) previous_ = value;
    ::setenv("LINDEN_PDF_FONT", path.c_str(), 1);
  }
  ~ScopedFontFile() {
    if (previous_.empty()) {
      ::unsetenv("LINDEN_PDF_FONT");
    } else {
      ::setenv("LINDEN_PDF_FONT", previous_.c_str(), 1);
    }
  }

 private:
  // Empty when the variable was unset or set to nothing; the destructor unsets it in both cases.
  std::string previous_;
};

// A font file that is missing, unreadable, not a font or another font
// fails the document, named, instead of another font being embedded.
TEST(PdfPagesTest, AFontThatIsNotTheOneAskedForFailsTheDocument) {
  if (!HostFileExists(PdfFontFile())) {
    GTEST_SKIP() << PdfFontFile() << " (fonts-dejavu-core) is not there";
  }
  TempDirectory temp;
  // Can be read, but holds no font, so it gets past opening and fails when the font is parsed.
  WriteHostFile(temp.File("garbage.ttf"), std::string(4096, 'G'));
  // The chmod below takes all permissions away: the file exists, yet opening it is refused.
  WriteHostFile(temp.File("unreadable.ttf"), "");
  ::chmod(temp.File("unreadable.ttf").c_str(), 0);
  // A real font that loads without error and can be told from the right one only by its name.
  const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const struct {
    std::string file;
    std::string problem;
  } cases[] = {
      {temp.File("missing.ttf"), "cannot read the font " +
                                     temp.File("missing.ttf") +
                                     ": No such file or directory"},
      {temp.File("unreadable.ttf"), "cannot read the font " +
                                        temp.File("unreadable.ttf") +
                                        ": Permission denied"},
      {temp.File("garbage.ttf"), "cannot read the font " +
                                     temp.File("garbage.ttf") +
                                     ": not a font file"},
      {sans, "the font " + sans +
                 " is not DejaVu Sans Mono (it is \"DejaVu Sans Book\")"},
  };
  for (const auto& c : cases) {
    // Root reads a file of mode 0; another font may not be installed.
    if (c.problem.ends_with("Permission denied") && ::geteuid() == 0) continue;
    if (!HostFileExists(c.file) && c.file == sans) continue;
    // Lasts for one pass of the loop: the variable is put back before the next case, and before
    // the checks after the loop that expect the usual font.
    ScopedFontFile named(c.file);
    EXPECT_EQ(PdfFontProblem(), c.problem);
    EXPECT_EQ(PdfUnavailable(), c.problem);
    PdfDocument document;
    // Without a font BeginPdfDocument makes no drawing, and EndPdfDocument then returns an empty
    // string.
    EXPECT_EQ(MakePdfDocument({Text("Worksheet")}, PdfLayout{}, document), "")
        << c.file;
  }
  // The font asked for serves again.
  EXPECT_EQ(PdfFontProblem(), "");
  PdfDocument document;
  EXPECT_NE(MakePdfDocument({Text("Worksheet")}, PdfLayout{}, document), "");
}

TEST(PdfPagesTest, AMissingLibraryIsNamed) {
  // Without arguments the program's own libraries are looked up. The rest of the test means
  // nothing if these are missing, hence the ASSERT.
  ASSERT_EQ(PdfLibrariesMissing(), "");
  EXPECT_EQ(PdfLibrariesMissing("libcairo.so.2", "libfreetype.so.6"), "");
  const struct {
    const char* cairo;
    const char* freetype;
    const char* named;
  } cases[] = {
      {"liblinden-no-cairo.so.2", "libfreetype.so.6",
       "liblinden-no-cairo.so.2"},
      {"libcairo.so.2", "liblinden-no-freetype.so.6",
       "liblinden-no-freetype.so.6"},
      // A library without the functions.
      {"libc.so.6", "libfreetype.so.6", "cairo_create"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(PdfLibrariesMissing(c.cairo, c.freetype).find(c.named),
              std::string::npos)
        << c.cairo << ", " << c.freetype;
  }
  // The program's own libraries are still there.
  PdfDocument document;
  // Looking for libraries under other names must not disturb the functions already found, so a
  // document can still be made.
  EXPECT_FALSE(MakePdfDocument({Text("A")}, PdfLayout{}, document).empty());
}

TEST(PdfPagesTest, PagesFollowFormFeedsAndThePaper) {
  // A4 is 297 mm or 841.89 points high, which at 12 points a line is 70.16, cut to 70. Letter is
  // 792 points, exactly 66.
  EXPECT_EQ(PaperLines(PaperSize::kA4), 70);
  EXPECT_EQ(PaperLines(PaperSize::kLetter), 66);
  const struct {
    const char* name;
    PaperSize paper;
    // 0 and 99 both mean as many lines as the paper holds: one is below 1, the other above 70.
    int32_t pageLines;
    int textLines;
    // Comes after the text lines, each of which has its own line end. With 70 lines on A4 the
    // place is already past the page, but only text turns it, so the form feed ends page 1 and no
    // empty page follows.
    std::vector<Piece> tail;
    // Counts a last page without a form feed when it holds text, and the single empty page of a
    // job that printed nothing.
    int32_t pages;
  } cases[] = {
      {"nothing printed: one empty page", PaperSize::kA4, 66, 0, {}, 1},
      {"two form feeds: two pages", PaperSize::kA4, 66, 0,
       {kFormFeed, kLineEnd, kFormFeed, kLineEnd, kLineEnd}, 2},
      {"text after the last form feed: a page", PaperSize::kA4, 66, 1,
       {kFormFeed, kLineEnd, Text("x")}, 2},
      {"70 lines fit A4", PaperSize::kA4, 99, 70, {kFormFeed}, 1},
      {"71 lines do not", PaperSize::kA4, 99, 71, {kFormFeed}, 2},
      {"67 lines do not fit Letter", PaperSize::kLetter, 0, 67, {}, 2},
      {"a page length of 66 on A4", PaperSize::kA4, 66, 67, {kFormFeed}, 2},
  };
  for (const auto& c : cases) {
    std::vector<Piece> job;
    for (int line = 0; line < c.textLines; ++line) {
      job.push_back(Text("text"));
      job.push_back(kLineEnd);
    }
    job.insert(job.end(), c.tail.begin(), c.tail.end());
    PdfLayout layout;
    layout.paper = c.paper;
    layout.pageLines = c.pageLines;
    PdfDocument document;
    EXPECT_FALSE(MakePdfDocument(job, layout, document).empty()) << c.name;
    EXPECT_EQ(document.pageCount, c.pages) << c.name;
  }
}

TEST(PdfJobFileTest, EachJobGetsTheNextNumberBesidePath) {
  TempDirectory temp;
  const std::string path = temp.File("printed.prn");
  std::string job;
  int descriptor = CreatePdfJobFile(path, job);
  ASSERT_GE(descriptor, 0);
  ::close(descriptor);
  EXPECT_EQ(job, temp.File("printed-0001.pdf"));
  // Numbers go on from the highest job there; other files do not count.
  for (const char* other : {"printed-0007.pdf", "printed-12x.pdf",
                            "other-0050.pdf", "printed-0020.txt"}) {
    WriteHostFile(temp.File(other), "");
  }
  descriptor = CreatePdfJobFile(path, job);
  ASSERT_GE(descriptor, 0);
  ::close(descriptor);
  // Only printed-0007.pdf counts: the others have a letter among the digits, another stem or
  // another suffix.
  EXPECT_EQ(job, temp.File("printed-0008.pdf"));
  // Four digits are a minimum, so larger numbers are written in full; a path without an extension
  // keeps its whole name.
  EXPECT_EQ(PdfJobPath(temp.File("jobs"), 12345),
            temp.File("jobs-12345.pdf"));
  // Only the last dot of the file name starts the extension; dots in the directory and earlier in
  // the name stay.
  EXPECT_EQ(PdfJobPath("/srv/print.out/list.d.prn", 2),
            "/srv/print.out/list.d-0002.pdf");
  // The directory cannot be opened, so no number is looked for and no file is made.
  EXPECT_LT(CreatePdfJobFile(temp.File("missing/printed.prn"), job), 0);
}

}  // namespace
