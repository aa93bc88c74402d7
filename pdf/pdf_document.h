// SPDX-License-Identifier: MIT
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
//
// The bytes go to the document's writer as cairo makes them, in pieces of
// 64 KiB: a document of any number of pages is never held whole.
#ifndef LINDEN_PDF_PDF_DOCUMENT_H_
#define LINDEN_PDF_PDF_DOCUMENT_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_library.h"
#include "platform/platform_config.h"

struct PdfLayout {
  PaperSize paper = PaperSize::kA4;
  // The page length in lines (the paper height of the printer settings);
  // below 1, or more than the paper holds, means as many as the paper holds.
  int32_t pageLines = 66;
  std::string title;  // the document's title, code page 437; may be empty
};

// Takes the next bytes of the document; false when they could not be
// written.
using PdfWriter = std::function<bool(std::string_view bytes)>;

// The cairo surface, its font and the bytes not yet written, inside
// pdf_document.cc.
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
// Starts a document on its first page, in normal printing, its bytes for
// `writer` (none: kept for EndPdfDocument). Without cairo, FreeType or the
// font (PdfUnavailable) nothing is drawn and the document fails.
void BeginPdfDocument(PdfDocument& document, const PdfLayout& layout,
                      PdfWriter writer = {});
// Code-page-437 text from the current place of the line.
void PdfText(PdfDocument& document, std::string_view text);
// Compressed printing on or off, from the current place of the line on.
void PdfCompressed(PdfDocument& document, bool on);
// The next line, at its start.
void PdfLineEnd(PdfDocument& document);
// The next page, at the start of its top line.
void PdfFormFeed(PdfDocument& document);
// Ends the document, at least one page, and writes the rest of its bytes:
// false when it could not be made (memory, cairo, the font) or its writer
// refused bytes. The document can be begun again.
bool FinishPdfDocument(PdfDocument& document);
// For a document begun without a writer: ends it and gives its bytes, or
// nothing when it could not be made.
std::string EndPdfDocument(PdfDocument& document);

#endif  // LINDEN_PDF_PDF_DOCUMENT_H_
