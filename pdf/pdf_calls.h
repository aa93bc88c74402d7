// SPDX-License-Identifier: MIT
// Inside pdf/: the cairo and FreeType functions the documents call, found
// in the libraries opened with the first document, and the font they draw
// with. Their headers give the types; nothing outside pdf/ sees them.
#ifndef LINDEN_PDF_PDF_CALLS_H_
#define LINDEN_PDF_PDF_CALLS_H_

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#define LINDEN_CAIRO_FUNCTIONS(X)          \
  X(cairo_create)                          \
  X(cairo_destroy)                         \
  X(cairo_font_face_destroy)               \
  X(cairo_font_face_set_user_data)         \
  X(cairo_font_face_status)                \
  X(cairo_font_options_create)             \
  X(cairo_font_options_destroy)            \
  X(cairo_font_options_set_hint_metrics)   \
  X(cairo_ft_font_face_create_for_ft_face) \
  X(cairo_glyph_free)                      \
  X(cairo_matrix_init_identity)            \
  X(cairo_matrix_init_scale)               \
  X(cairo_pdf_surface_create_for_stream)   \
  X(cairo_pdf_surface_set_metadata)        \
  X(cairo_scaled_font_create)              \
  X(cairo_scaled_font_destroy)             \
  X(cairo_scaled_font_text_to_glyphs)      \
  X(cairo_set_font_face)                   \
  X(cairo_set_font_matrix)                 \
  X(cairo_set_font_options)                \
  X(cairo_set_source_rgb)                  \
  X(cairo_show_page)                       \
  X(cairo_show_text_glyphs)                \
  X(cairo_surface_destroy)                 \
  X(cairo_surface_finish)                  \
  X(cairo_surface_status)

#define LINDEN_FREETYPE_FUNCTIONS(X) \
  X(FT_Done_Face)                    \
  X(FT_Init_FreeType)                \
  X(FT_New_Face)

// Every cairo and FreeType function the documents call.
struct PdfFunctions {
#define LINDEN_POINTER(name) decltype(&::name) name = nullptr;
  LINDEN_CAIRO_FUNCTIONS(LINDEN_POINTER)
  LINDEN_FREETYPE_FUNCTIONS(LINDEN_POINTER)
#undef LINDEN_POINTER
};

// The program's functions: filled when the libraries are first asked for
// (PdfLibrariesMissing), each null until then or when it was not found.
extern PdfFunctions fn;

// The font of the documents: the face of the font file and the glyph of
// each byte in it.
struct PdfFont {
  std::string file;
  cairo_font_face_t* face = nullptr;
  unsigned long glyphIndex[256] = {};
};

// The font of PdfFontFile(), loaded when first asked for and again when the
// file named changes; null when it is not the font asked for (see
// PdfFontProblem) or the libraries are missing.
const PdfFont* LoadedPdfFont();

#endif  // LINDEN_PDF_PDF_CALLS_H_
