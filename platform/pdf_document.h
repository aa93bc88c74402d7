// Printed pages as a PDF document, made from what the printer is told: the
// text of each printed line, line ends, form feeds and the switch between
// normal and compressed printing. One document is one print job.
//
// The pages show what a printer on continuous forms would print from the
// same stream. Lines are 1/6 inch apart; normal printing is 10 characters to
// the inch, compressed printing 120/7 (about 17). Characters are DejaVu Sans
// Mono, embedded, every byte drawn as its code-page-437 glyph (control bytes
// as the PC screen shows them; blanks and byte 0 leave their place empty).
// The printable area is 8 inches wide, centred on the paper, and starts at
// the top edge of the paper: top margins are already blank lines of the
// stream.
//
// Nothing printed is lost:
// - A form feed ends the page, whatever it holds; a page the stream leaves
//   without text after its last form feed is not added.
// - A page holds `pageLines` lines, the printer's page length, or as many as
//   fit on the paper when fewer: text on a later line goes on the following
//   page, the lines beyond the page counted from its top, as a printer's
//   continuous forms take it.
// - Text that would pass the right edge of the printable area goes on at the
//   start of the next line, as a printer continues a line longer than its
//   carriage.
#ifndef LINDEN_PLATFORM_PDF_DOCUMENT_H_
#define LINDEN_PLATFORM_PDF_DOCUMENT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_config.h"

struct PdfLayout {
  PaperSize paper = PaperSize::kA4;
  // The page length in lines (the paper height of the printer settings);
  // below 1, or more than the paper holds, means as many as the paper holds.
  int32_t pageLines = 66;
  std::string title;  // the document's title, code page 437; may be empty
};

// The cairo surface, its font and the PDF bytes, inside pdf_document.cc.
struct PdfDrawing;

struct PdfDocument {
  PdfDocument();
  ~PdfDocument();
  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) noexcept;

  PdfLayout layout;
  int32_t linesPerPage = 0;  // from the layout and the paper
  int32_t lineOnPage = 0;    // the line being printed, 0 at the page's top
  double x = 0;              // points from the left of the printable area
  bool compressed = false;
  bool pageHasText = false;
  int32_t pageCount = 0;  // pages finished
  std::unique_ptr<PdfDrawing> drawing;
};

// The paper's lines at 6 to the inch.
int32_t PaperLines(PaperSize paper);
// Starts a document on its first page, in normal printing.
void BeginPdfDocument(PdfDocument& document, const PdfLayout& layout);
// Code-page-437 text from the current place of the line.
void PdfText(PdfDocument& document, std::string_view text);
// Compressed printing on or off, from the current place of the line on.
void PdfCompressed(PdfDocument& document, bool on);
// The next line, at its start.
void PdfLineEnd(PdfDocument& document);
// The next page, at the start of its top line.
void PdfFormFeed(PdfDocument& document);
// Ends the document and gives its bytes: the PDF of at least one page, or
// nothing when the PDF could not be made (memory, or cairo or FreeType
// missing: see PdfLibrariesMissing). The document can be begun again.
std::string EndPdfDocument(PdfDocument& document);

// What a print job told the printer, kept so that its document can be
// made, and made again when the printer refused it.
enum class PdfStepKind { kText, kLineEnd, kFormFeed, kCompressedOn,
                         kCompressedOff };
struct PdfStep {
  PdfStepKind kind = PdfStepKind::kText;
  std::string text;  // kText: code-page-437 bytes
};
using PdfJob = std::vector<PdfStep>;

// Adds text to the job, joined to text added just before it.
void AddPdfText(PdfJob& job, std::string_view text);
// The job's document, through `document` (EndPdfDocument's result).
std::string MakePdfDocument(const PdfJob& job, const PdfLayout& layout,
                            PdfDocument& document);

// The font file the documents embed, and whether it was found with a glyph
// for every byte: without it documents are drawn in the system's
// monospace font.
std::string PdfFontFile();
bool PdfFontFound();

// Documents are drawn with cairo and FreeType, loaded (libcairo.so.2,
// libfreetype.so.6) when the first document is begun. What could not be
// loaded, with the library's name ("libcairo.so.2: cannot open shared object
// file: ..."), or "" when both are there with every function documents
// use. The second form tries the named libraries instead, and leaves them
// closed.
std::string PdfLibrariesMissing();
std::string PdfLibrariesMissing(const char* cairoLibrary,
                                const char* freetypeLibrary);

// Where a job goes when the printer is the file PATH: its own file beside
// PATH, named after PATH's name without its extension, a dash, the job's
// number in at least four digits and ".pdf" (~/printed.prn gives
// ~/printed-0001.pdf, then ~/printed-0002.pdf). The number is one above the
// highest such file already there, so jobs follow one another and none is
// written over. Creates the file and returns its descriptor (open for
// writing, close-on-exec) and its path, or -1 with errno set.
int CreatePdfJobFile(const std::string& path, std::string& jobPath);
// The name of job `number` beside PATH.
std::string PdfJobPath(const std::string& path, int32_t number);

#endif  // LINDEN_PLATFORM_PDF_DOCUMENT_H_
