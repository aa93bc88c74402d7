// SPDX-License-Identifier: MIT
// What every PDF document needs: cairo and FreeType, loaded
// (libcairo.so.2, libfreetype.so.6) when the first document is begun, not
// with the program, so that a run that makes no PDF does without the
// libraries they bring (pixman, fontconfig, X11, PNG and more); and the
// font the pages are printed in, DejaVu Sans Mono, embedded. A document
// that lacks either is not made.
#ifndef LINDEN_PDF_PDF_LIBRARY_H_
#define LINDEN_PDF_PDF_LIBRARY_H_

#include <string>

// What could not be loaded, with the library's name ("libcairo.so.2: cannot
// open shared object file: ..."), or "" when both are there with every
// function documents use. The second form tries the named libraries
// instead, and leaves them closed.
std::string PdfLibrariesMissing();
std::string PdfLibrariesMissing(const char* cairoLibrary,
                                const char* freetypeLibrary);

// The font file the documents embed: $LINDEN_PDF_FONT when set and not
// empty, else the one the build names (Debian's fonts-dejavu-core).
std::string PdfFontFile();
// Why the font file cannot serve, naming it ("the font FILE is not DejaVu
// Sans Mono (it is ...)", "cannot read the font FILE: ..."), or "" when it
// is DejaVu Sans Mono with a glyph for every byte of the code page.
std::string PdfFontProblem();
bool PdfFontFound();

// Why no document can be made now (the libraries, else the font), or "".
std::string PdfUnavailable();

#endif  // LINDEN_PDF_PDF_LIBRARY_H_
