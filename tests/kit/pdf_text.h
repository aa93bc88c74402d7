// SPDX-License-Identifier: MIT
// PDF documents read back for tests, through poppler-utils (pdftotext,
// pdfinfo), and the text forms they are held against: pages split at form
// feeds, lines as pdftotext lays them out.
#ifndef LINDEN_TESTS_KIT_PDF_TEXT_H_
#define LINDEN_TESTS_KIT_PDF_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

using TextPages = std::vector<std::vector<std::string>>;

// Whether pdftotext and pdfinfo are there.
bool HavePdfTools();
// The document's text as pdftotext gives it with `options` ("-fixed 7.2"
// places a column every 10th of an inch, "-layout" keeps the lines).
std::string PdfText(std::string_view pdf, const std::string& options);
// What pdfinfo tells of the document.
std::string PdfInfo(std::string_view pdf);
// What pdffonts tells of the document's fonts; empty without pdffonts.
std::string PdfFonts(std::string_view pdf);
// The number of pages pdfinfo counts; -1 when it reads none.
int PdfPageCount(std::string_view pdf);

// The pages of a text with form feeds (pdftotext's output or the UTF-8
// form of a printed job); a last page without text is none. Each page's
// lines lose their trailing blanks, the blank lines above and below its
// text and the indentation all its lines share.
TextPages PagesOf(const std::string& text);
// Blanks within a line as one blank, none at its ends.
std::string Squeezed(std::string_view line);

#endif  // LINDEN_TESTS_KIT_PDF_TEXT_H_
