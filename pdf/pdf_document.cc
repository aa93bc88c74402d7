// SPDX-License-Identifier: MIT
#include "pdf/pdf_document.h"

#include <malloc.h>

#include <limits>
#include <utility>
#include <vector>

#include "pdf/pdf_calls.h"
#include "platform/cp437.h"

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLinePitch = kPointsPerInch / 6;
constexpr double kNormalPitch = kPointsPerInch / 10;
constexpr double kCompressedPitch = kPointsPerInch * 7 / 120;
constexpr double kPrintableWidth = 8 * kPointsPerInch;
// DejaVu Sans Mono advances 1233 of its 2048 units per character: the em
// that gives 10 characters to the inch.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;
constexpr double kFontSize = kNormalPitch / kAdvancePerEm;
// From the top of a line to its baseline: box-drawing characters reach a
// little into the lines above and below, so that their strokes join.
constexpr double kBaseline = 9.5;

struct PaperPoints {
  double width;
  double height;
};

PaperPoints PointsOf(PaperSize paper) {
  if (paper == PaperSize::kLetter) return {612, 792};
  return {210 / 25.4 * kPointsPerInch, 297 / 25.4 * kPointsPerInch};
}

// What cairo gives is passed on in pieces of at least this size.
constexpr size_t kPieceBytes = 64 * 1024;

// cairo allocates the buffers of each page and frees them when the page
// is done. With the document no longer held, nothing else keeps the heap
// up, and the allocator would give that memory back to the system after
// every page and fault it in again for the next (a quarter more time for
// 36,956 pages): it keeps 1 MiB above what is in use instead.
void KeepHeapForPages() {
  static const bool kept = [] {
    mallopt(M_TOP_PAD, 1024 * 1024);
    return true;
  }();
  static_cast<void>(kept);
}

}  // namespace

struct PdfDrawing {
  ~PdfDrawing() {
    if (context != nullptr) fn.cairo_destroy(context);
    if (surface != nullptr) fn.cairo_surface_destroy(surface);
  }

  PdfWriter writer;      // empty: the bytes are kept until the end
  std::string pending;   // bytes cairo gave that are not passed on yet
  bool failed = false;   // the writer refused bytes, or memory ran out
  const PdfFont* font = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  double left = 0;  // the printable area's left edge on the paper
  // The glyphs drawn since the last flush, with their text.
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
};

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

namespace {

// The pending bytes to the writer; a document kept whole keeps them.
bool PassOn(PdfDrawing& drawing) {
  if (!drawing.writer || drawing.pending.empty()) return !drawing.failed;
  if (!drawing.failed && !drawing.writer(drawing.pending)) {
    drawing.failed = true;
  }
  drawing.pending.clear();
  return !drawing.failed;
}

cairo_status_t TakeBytes(void* closure, const unsigned char* data,
                         unsigned int length) {
  PdfDrawing& drawing = *static_cast<PdfDrawing*>(closure);
  try {
    drawing.pending.append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    drawing.failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  if (drawing.pending.size() >= kPieceBytes && !PassOn(drawing)) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void Flush(PdfDocument& document) {
  PdfDrawing& drawing = *document.drawing;
  if (drawing.glyphs.empty()) return;
  fn.cairo_show_text_glyphs(
      drawing.context, drawing.text.data(),
      static_cast<int>(drawing.text.size()), drawing.glyphs.data(),
      static_cast<int>(drawing.glyphs.size()), drawing.clusters.data(),
      static_cast<int>(drawing.clusters.size()),
      static_cast<cairo_text_cluster_flags_t>(0));
  drawing.glyphs.clear();
  drawing.clusters.clear();
  drawing.text.clear();
}

void ShowPage(PdfDocument& document) {
  Flush(document);
  fn.cairo_show_page(document.drawing->context);
  if (document.pageCount < std::numeric_limits<int32_t>::max()) {
    ++document.pageCount;
  }
  document.pageHasText = false;
}

double Pitch(const PdfDocument& document) {
  return document.compressed ? kCompressedPitch : kNormalPitch;
}

void SetPitch(PdfDocument& document) {
  cairo_matrix_t matrix;
  fn.cairo_matrix_init_scale(&matrix, Pitch(document) / kAdvancePerEm,
                             kFontSize);
  fn.cairo_set_font_matrix(document.drawing->context, &matrix);
}

void NextLine(PdfDocument& document) {
  if (document.lineOnPage < std::numeric_limits<int32_t>::max()) {
    ++document.lineOnPage;
  }
  document.x = 0;
}

// A line past the page's end is a line of the following pages.
void BringLineOntoPage(PdfDocument& document) {
  while (document.lineOnPage >= document.linesPerPage) {
    ShowPage(document);
    document.lineOnPage -= document.linesPerPage;
  }
}

void AddGlyph(PdfDocument& document, uint8_t byte) {
  BringLineOntoPage(document);
  PdfDrawing& drawing = *document.drawing;
  size_t start = drawing.text.size();
  AppendUtf8Text(drawing.text,
                 std::string_view(reinterpret_cast<const char*>(&byte), 1));
  cairo_glyph_t glyph;
  glyph.index = drawing.font->glyphIndex[byte];
  glyph.x = drawing.left + document.x;
  glyph.y = document.lineOnPage * kLinePitch + kBaseline;
  drawing.glyphs.push_back(glyph);
  drawing.clusters.push_back(
      {static_cast<int>(drawing.text.size() - start), 1});
  document.pageHasText = true;
}

}  // namespace

int32_t PaperLines(PaperSize paper) {
  return static_cast<int32_t>(PointsOf(paper).height / kLinePitch);
}

void BeginPdfDocument(PdfDocument& document, const PdfLayout& layout,
                      PdfWriter writer) {
  document.layout = layout;
  int32_t paperLines = PaperLines(layout.paper);
  document.linesPerPage = layout.pageLines >= 1 && layout.pageLines < paperLines
                              ? layout.pageLines
                              : paperLines;
  document.lineOnPage = 0;
  document.x = 0;
  document.compressed = false;
  document.pageHasText = false;
  document.pageCount = 0;
  document.drawing.reset();
  // Without cairo or the font nothing is drawn, and the document fails.
  const PdfFont* font = LoadedPdfFont();
  if (font == nullptr) return;
  KeepHeapForPages();
  document.drawing = std::make_unique<PdfDrawing>();
  PdfDrawing& drawing = *document.drawing;
  drawing.font = font;
  drawing.writer = std::move(writer);
  PaperPoints paper = PointsOf(layout.paper);
  drawing.left =
      paper.width > kPrintableWidth ? (paper.width - kPrintableWidth) / 2 : 0;
  drawing.surface = fn.cairo_pdf_surface_create_for_stream(
      TakeBytes, &drawing, paper.width, paper.height);
  fn.cairo_pdf_surface_set_metadata(drawing.surface, CAIRO_PDF_METADATA_CREATOR,
                                    "Linden " LINDEN_VERSION);
  if (!layout.title.empty()) {
    fn.cairo_pdf_surface_set_metadata(drawing.surface, CAIRO_PDF_METADATA_TITLE,
                                      Cp437ToUtf8(layout.title).c_str());
  }
  drawing.context = fn.cairo_create(drawing.surface);
  fn.cairo_set_source_rgb(drawing.context, 0, 0, 0);
  fn.cairo_set_font_face(drawing.context, font->face);
  cairo_font_options_t* options = fn.cairo_font_options_create();
  fn.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  fn.cairo_set_font_options(drawing.context, options);
  fn.cairo_font_options_destroy(options);
  SetPitch(document);
}

void PdfText(PdfDocument& document, std::string_view text) {
  if (document.drawing == nullptr) return;
  for (char c : text) {
    // A little room for the rounding of the pitches.
    if (document.x + Pitch(document) > kPrintableWidth + 0.01) {
      NextLine(document);
    }
    uint8_t byte = static_cast<uint8_t>(c);
    AddGlyph(document, byte);
    document.x += Pitch(document);
  }
  Flush(document);
}

void PdfCompressed(PdfDocument& document, bool on) {
  if (document.drawing == nullptr || document.compressed == on) return;
  Flush(document);
  document.compressed = on;
  SetPitch(document);
}

void PdfLineEnd(PdfDocument& document) {
  if (document.drawing == nullptr) return;
  NextLine(document);
}

void PdfFormFeed(PdfDocument& document) {
  if (document.drawing == nullptr) return;
  ShowPage(document);
  document.lineOnPage = 0;
  document.x = 0;
}

bool FinishPdfDocument(PdfDocument& document) {
  if (document.drawing == nullptr) return false;
  if (document.pageHasText || document.pageCount == 0) ShowPage(document);
  PdfDrawing& drawing = *document.drawing;
  fn.cairo_destroy(drawing.context);
  drawing.context = nullptr;
  fn.cairo_surface_finish(drawing.surface);
  bool made = fn.cairo_surface_status(drawing.surface) == CAIRO_STATUS_SUCCESS;
  made = PassOn(drawing) && made && !drawing.failed;
  document.drawing.reset();
  return made;
}

std::string EndPdfDocument(PdfDocument& document) {
  if (document.drawing == nullptr || document.drawing->writer) return {};
  std::string bytes;
  document.drawing->writer = [&bytes](std::string_view piece) {
    bytes.append(piece);
    return true;
  };
  if (!FinishPdfDocument(document)) bytes.clear();
  return bytes;
}
