/*
 * Turns printer-like steps (text, line ends, form feeds, a compressed pitch) into a PDF held in
 * memory, and picks numbered file names for such jobs. BeginPdfDocument sets up the page and a
 * cairo surface, the step functions move a print position and collect glyphs, and EndPdfDocument
 * finishes the surface and returns its bytes; MakePdfDocument runs that whole sequence for a
 * recorded job. cairo and FreeType are loaded at run time into one shared function table, which
 * must be filled before anything is drawn. When loading fails, a document has no drawing and its
 * steps do nothing.
 */
#include "platform/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/cp437.h"

#ifndef LINDEN_PDF_FONT
// Used unless the build defines another path.
#define LINDEN_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

namespace {

// cairo's PDF surfaces measure in points, so all lengths here are in points: a line is 12 high and
// a normal character 7.2 wide.
constexpr double kPointsPerInch = 72;
constexpr double kLinePitch = kPointsPerInch / 6;
constexpr double kNormalPitch = kPointsPerInch / 10;
// 4.2 points a character, which fits 137 characters into the 576 points of printable width,
// against 80 at the normal pitch.
constexpr double kCompressedPitch = kPointsPerInch * 7 / 120;
constexpr double kPrintableWidth = 8 * kPointsPerInch;
// DejaVu Sans Mono advances 1233 of its 2048 units per character: the em
// that gives 10 characters to the inch.
constexpr double kAdvancePerEm = 1233.0 / 2048.0;
// About 11.96 points: 7.2 divided by 0.602.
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
  // 210 by 297 mm, about 595.3 by 841.9 points.
  return {210 / 25.4 * kPointsPerInch, 297 / 25.4 * kPointsPerInch};
}

// cairo and FreeType are opened with the first document, not with the
// program: a run that makes no PDF does without the libraries they bring
// (pixman, fontconfig, X11, PNG and more). Their headers give the types.
constexpr const char* kCairoLibrary = "libcairo.so.2";
constexpr const char* kFreeTypeLibrary = "libfreetype.so.6";

// One list drives both the pointer fields of PdfFunctions and their lookup in LoadFunctions, so a
// function added here is declared and loaded together. A cairo call that is missing from the list
// has no pointer in the table.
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
  X(cairo_surface_status)                  \
  X(cairo_toy_font_face_create)

#define LINDEN_FREETYPE_FUNCTIONS(X) \
  X(FT_Done_Face)                    \
  X(FT_Done_FreeType)                \
  X(FT_Init_FreeType)                \
  X(FT_New_Face)

// Every cairo and FreeType function the documents call.
struct PdfFunctions {
// decltype takes the signature from the library's header without calling the function or needing
// it at link time.
#define LINDEN_POINTER(name) decltype(&::name) name = nullptr;
  LINDEN_CAIRO_FUNCTIONS(LINDEN_POINTER)
  LINDEN_FREETYPE_FUNCTIONS(LINDEN_POINTER)
#undef LINDEN_POINTER
};

// The program's functions, filled by ProgramLibrariesMissing().
PdfFunctions fn;

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  // `function` is overwritten even on failure, then with null.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// What dlopen or dlsym last failed on, the library's name in it.
std::string LoadError(const char* library, const char* name) {
  // dlerror hands out the latest error once and then clears it, so it is read a single time; the
  // text built below stands in when it has none.
  const char* error = ::dlerror();
  if (error != nullptr) return error;
  return std::string(library) + ": " + (name != nullptr ? name : "not loaded");
}

// Opens both libraries and fills `functions` from them: "" when every
// function was found, else what was missing. The handles opened are in
// `handles`, null where a library did not open.
std::string LoadFunctions(const char* cairoLibrary, const char* freetypeLibrary,
                          PdfFunctions& functions, void* handles[2]) {
  // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, rather than at a
  // later call.
  handles[0] = ::dlopen(cairoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handles[0] == nullptr) return LoadError(cairoLibrary, nullptr);
  handles[1] = ::dlopen(freetypeLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handles[1] == nullptr) return LoadError(freetypeLibrary, nullptr);
// Expands to a return at the first function not found, so the message names one function even if
// several are missing. The handles stay open then; PdfLibrariesMissing with two arguments closes
// them itself.
#define LINDEN_FIND(which, name)                                          \
  if (!FindFunction(handles[which], #name, functions.name)) {             \
    return LoadError(which == 0 ? cairoLibrary : freetypeLibrary, #name); \
  }
#define LINDEN_FIND_CAIRO(name) LINDEN_FIND(0, name)
#define LINDEN_FIND_FREETYPE(name) LINDEN_FIND(1, name)
  LINDEN_CAIRO_FUNCTIONS(LINDEN_FIND_CAIRO)
  LINDEN_FREETYPE_FUNCTIONS(LINDEN_FIND_FREETYPE)
#undef LINDEN_FIND_FREETYPE
#undef LINDEN_FIND_CAIRO
#undef LINDEN_FIND
  return {};
}

// Loaded once, on first use; the libraries stay for the program's lifetime.
const std::string& ProgramLibrariesMissing() {
  // The static's initializer runs once even with several threads, and a failure is remembered too:
  // later calls return the same message without trying again.
  static const std::string missing = [] {
    void* handles[2] = {};
    return LoadFunctions(kCairoLibrary, kFreeTypeLibrary, fn, handles);
  }();
  return missing;
}

// The font every document draws with, loaded once: the glyph of each byte
// looked up in it once.
struct PdfFont {
  FT_Library library = nullptr;
  cairo_font_face_t* face = nullptr;
  bool fromFile = false;
  bool everyGlyph = true;  // no byte drawn as the font's missing glyph
  // Index 0 is the font's missing glyph, so a byte that could not be looked up counts as missing.
  unsigned long glyphIndex[256] = {};
};

// Tries the font file through FreeType first and falls back to a font that cairo finds by name.
// Needs `fn` filled, so callers check ProgramLibrariesMissing() before they use Font().
PdfFont LoadFont() {
  PdfFont font;
  FT_Face face = nullptr;
  if (fn.FT_Init_FreeType(&font.library) == 0 &&
      fn.FT_New_Face(font.library, LINDEN_PDF_FONT, 0, &face) == 0) {
    font.face = fn.cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo identifies user data by the address of its key, so the key must be static.
    static cairo_user_data_key_t faceKey;
    // Attaching the FreeType face as user data makes cairo release it together with its own face,
    // which goes on using it.
    if (fn.cairo_font_face_status(font.face) == CAIRO_STATUS_SUCCESS &&
        fn.cairo_font_face_set_user_data(
            font.face, &faceKey, face, [](void* held) {
              fn.FT_Done_Face(static_cast<FT_Face>(held));
            }) == CAIRO_STATUS_SUCCESS) {
      font.fromFile = true;
    } else {
      fn.cairo_font_face_destroy(font.face);
      fn.FT_Done_Face(face);
    }
  }
  // With the font, the library stays as long as the font: for the program's
  // lifetime.
  if (!font.fromFile) {
    // Without the font file nothing here needs FreeType any more.
    if (font.library != nullptr) fn.FT_Done_FreeType(font.library);
    font.library = nullptr;
    font.face = fn.cairo_toy_font_face_create(
        "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_matrix_t size;
  cairo_matrix_t identity;
  fn.cairo_matrix_init_scale(&size, kFontSize, kFontSize);
  fn.cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = fn.cairo_font_options_create();
  cairo_scaled_font_t* scaled =
      fn.cairo_scaled_font_create(font.face, &size, &identity, options);
  for (int byte = 0; byte < 256; ++byte) {
    // The table is indexed by the code page 437 byte, while cairo is asked for the glyph of its
    // UTF-8 text.
    std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (fn.cairo_scaled_font_text_to_glyphs(
            scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
            &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      // Taken only when the text gives exactly one glyph, since AddGlyph draws one glyph a byte;
      // otherwise the index stays 0 and `everyGlyph` turns false.
      font.glyphIndex[byte] = glyphs[0].index;
    }
    if (font.glyphIndex[byte] == 0) font.everyGlyph = false;
    fn.cairo_glyph_free(glyphs);
  }
  fn.cairo_scaled_font_destroy(scaled);
  fn.cairo_font_options_destroy(options);
  return font;
}

const PdfFont& Font() {
  static const PdfFont font = LoadFont();
  return font;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data,
                           unsigned int length) {
  // An exception must not travel through cairo's C code. The error status returned instead stays
  // on the surface, where EndPdfDocument finds it and returns no bytes.
  try {
    static_cast<std::string*>(closure)->append(
        reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct PdfDrawing {
  // The context goes before the surface it draws on. Destroying an unfinished surface still writes
  // to `bytes`, which is alive until this body has ended.
  ~PdfDrawing() {
    if (context != nullptr) fn.cairo_destroy(context);
    if (surface != nullptr) fn.cairo_surface_destroy(surface);
  }

  // The surface's stream holds this string's address, so the drawing must stay at one place in
  // memory while the surface exists.
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  double left = 0;  // the printable area's left edge on the paper
  // The glyphs drawn since the last flush, with their text.
  std::vector<cairo_glyph_t> glyphs;
  // One entry a glyph, telling how many bytes of `text` it stands for, so that text can be
  // searched and copied from the PDF.
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
};

// These are defined here because destroying the drawing needs the complete PdfDrawing type.
PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

namespace {

// Draws the collected glyphs in one call. It must run before the page or the font matrix changes,
// since cairo draws with the state in force at the call.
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
  // The count stops at its maximum instead of overflowing; pages are still shown.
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
  // Only the width changes with the pitch: compressed text is scaled to about 6.98 across and
  // keeps 11.96 in height, so lines stay equally high.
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
  // Must come before `start` is taken: showing a page flushes, and that empties `text`.
  BringLineOntoPage(document);
  PdfDrawing& drawing = *document.drawing;
  size_t start = drawing.text.size();
  AppendUtf8Text(drawing.text,
                 std::string_view(reinterpret_cast<const char*>(&byte), 1));
  cairo_glyph_t glyph;
  glyph.index = Font().glyphIndex[byte];
  glyph.x = drawing.left + document.x;
  glyph.y = document.lineOnPage * kLinePitch + kBaseline;
  drawing.glyphs.push_back(glyph);
  // Bytes of text, then glyphs: a character that takes three bytes in UTF-8 gives {3, 1}.
  drawing.clusters.push_back(
      {static_cast<int>(drawing.text.size() - start), 1});
  document.pageHasText = true;
}

}  // namespace

int32_t PaperLines(PaperSize paper) {
  // Part of a line is dropped: letter paper gives 792 / 12 = 66 lines, the other size 841.9 / 12 =
  // 70.
  return static_cast<int32_t>(PointsOf(paper).height / kLinePitch);
}

void BeginPdfDocument(PdfDocument& document, const PdfLayout& layout) {
  document.layout = layout;
  int32_t paperLines = PaperLines(layout.paper);
  // A page length below 1, or one not shorter than the paper, means the full paper.
  document.linesPerPage = layout.pageLines >= 1 && layout.pageLines < paperLines
                              ? layout.pageLines
                              : paperLines;
  document.lineOnPage = 0;
  document.x = 0;
  document.compressed = false;
  document.pageHasText = false;
  document.pageCount = 0;
  // An earlier drawing is discarded unfinished, so a document can be begun again at any time.
  document.drawing.reset();
  // Without cairo nothing is drawn, and the document ends with no bytes.
  if (!ProgramLibrariesMissing().empty()) return;
  document.drawing = std::make_unique<PdfDrawing>();
  PdfDrawing& drawing = *document.drawing;
  PaperPoints paper = PointsOf(layout.paper);
  // Centres the printable area: 18 points from the left edge on letter paper.
  drawing.left =
      paper.width > kPrintableWidth ? (paper.width - kPrintableWidth) / 2 : 0;
  drawing.surface = fn.cairo_pdf_surface_create_for_stream(
      AppendBytes, &drawing.bytes, paper.width, paper.height);
  fn.cairo_pdf_surface_set_metadata(drawing.surface, CAIRO_PDF_METADATA_CREATOR,
                                    "Linden " LINDEN_VERSION);
  if (!layout.title.empty()) {
    fn.cairo_pdf_surface_set_metadata(drawing.surface, CAIRO_PDF_METADATA_TITLE,
                                      Cp437ToUtf8(layout.title).c_str());
  }
  drawing.context = fn.cairo_create(drawing.surface);
  fn.cairo_set_source_rgb(drawing.context, 0, 0, 0);
  fn.cairo_set_font_face(drawing.context, Font().face);
  cairo_font_options_t* options = fn.cairo_font_options_create();
  fn.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  fn.cairo_set_font_options(drawing.context, options);
  fn.cairo_font_options_destroy(options);
  SetPitch(document);
}

// Lines wrap before a character that no longer fits, not after the last that does: 80 normal
// characters fill a line, and a line end after them moves down one line, not two. The flush at the
// end leaves no glyphs pending between calls.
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
  // Characters collected so far belong to the old pitch and must be drawn before the matrix
  // changes. `x` is kept, so both pitches can share a line.
  Flush(document);
  document.compressed = on;
  SetPitch(document);
}

// Only moves the position. A page is shown once a glyph is drawn past its end, so line ends at the
// close of a job add no blank page.
void PdfLineEnd(PdfDocument& document) {
  if (document.drawing == nullptr) return;
  NextLine(document);
}

void PdfFormFeed(PdfDocument& document) {
  if (document.drawing == nullptr) return;
  // Shows the current page even when it is blank. Lines moved past the page's end without text are
  // dropped by the reset below, not turned into more pages.
  ShowPage(document);
  document.lineOnPage = 0;
  document.x = 0;
}

std::string EndPdfDocument(PdfDocument& document) {
  if (document.drawing == nullptr) return {};
  // A last page without text is left out, but a document with no pages at all gets one blank page.
  if (document.pageHasText || document.pageCount == 0) ShowPage(document);
  PdfDrawing& drawing = *document.drawing;
  fn.cairo_destroy(drawing.context);
  drawing.context = nullptr;
  // Finishing writes the rest of the PDF through AppendBytes, so the status and `bytes` are
  // complete only after it.
  fn.cairo_surface_finish(drawing.surface);
  bool made = fn.cairo_surface_status(drawing.surface) == CAIRO_STATUS_SUCCESS;
  std::string bytes;
  if (made) bytes.swap(drawing.bytes);
  document.drawing.reset();
  return bytes;
}

std::string PdfFontFile() { return LINDEN_PDF_FONT; }

// The order matters: Font() calls through `fn`, which the library check fills. A font found by
// name does not count, nor does a file lacking the glyph of some byte.
bool PdfFontFound() {
  return ProgramLibrariesMissing().empty() && Font().fromFile &&
         Font().everyGlyph;
}

std::string PdfLibrariesMissing() { return ProgramLibrariesMissing(); }

std::string PdfLibrariesMissing(const char* cairoLibrary,
                                const char* freetypeLibrary) {
  // A table of its own, so that trying other library names leaves the program's `fn` untouched.
  // Its pointers are not used after the libraries are closed.
  PdfFunctions functions;
  void* handles[2] = {};
  std::string missing =
      LoadFunctions(cairoLibrary, freetypeLibrary, functions, handles);
  for (void* handle : handles) {
    if (handle != nullptr) ::dlclose(handle);
  }
  return missing;
}

namespace {

struct JobName {
  std::string directory;  // with its final separator, or empty
  std::string stem;
};

// "out/report.txt" gives "out/" and "report". A dot at the start of the name does not begin an
// extension, so ".profile" stays whole.
JobName JobNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  JobName name;
  name.directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  name.stem = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.stem.rfind('.');
  if (dot != std::string::npos && dot > 0) name.stem.resize(dot);
  return name;
}

// The number of a job file of this name, or 0 for any other file.
int32_t JobNumberOf(std::string_view file, const std::string& stem) {
  constexpr std::string_view kSuffix = ".pdf";
  if (file.size() <= stem.size() + 1 + kSuffix.size() ||
      file.substr(0, stem.size()) != stem || file[stem.size()] != '-' ||
      file.substr(file.size() - kSuffix.size()) != kSuffix) {
    return 0;
  }
  std::string_view digits = file.substr(
      stem.size() + 1, file.size() - stem.size() - 1 - kSuffix.size());
  // Nine digits at most keep the number within int32_t. With the stem "report", "report-0012.pdf"
  // gives 12, while "report-12a.pdf" gives 0.
  if (digits.size() > 9) return 0;
  int32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string PdfJobPath(const std::string& path, int32_t number) {
  JobName name = JobNameOf(path);
  char digits[16];
  // Four digits are the least, not the most: 7 gives "-0007.pdf" and 12345 gives "-12345.pdf".
  std::snprintf(digits, sizeof digits, "-%04d.pdf", static_cast<int>(number));
  return name.directory + name.stem + digits;
}

// Returns a descriptor open for writing, which the caller must close, or -1 with the reason in
// errno. The number follows the highest in use, so gaps stay unfilled: with 0001 and 0003 present,
// the first try is 0004.
int CreatePdfJobFile(const std::string& path, std::string& jobPath) {
  JobName name = JobNameOf(path);
  int32_t highest = 0;
  DIR* directory =
      ::opendir(name.directory.empty() ? "." : name.directory.c_str());
  if (directory == nullptr) return -1;
  while (const dirent* entry = ::readdir(directory)) {
    int32_t number = JobNumberOf(entry->d_name, name.stem);
    if (number > highest) highest = number;
  }
  ::closedir(directory);
  constexpr int32_t kHighestNumber = 999999999;
  constexpr int kTries = 1000;
  for (int attempt = 0; attempt < kTries && highest < kHighestNumber;
       ++attempt) {
    ++highest;
    jobPath = PdfJobPath(path, highest);
    // O_EXCL makes creation fail if the name exists, so a file made by another program since the
    // directory was read is not overwritten; the next number is tried instead.
    int descriptor = ::open(jobPath.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Errors other than a taken name would not go away with another number, so they end the
    // search.
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  // Set by hand, since the loop may end without any open having failed.
  errno = EEXIST;
  return -1;
}

void AddPdfText(PdfJob& job, std::string_view text) {
  // Adjoining text is merged into one step, so many small additions do not make a long list.
  if (!job.empty() && job.back().kind == PdfStepKind::kText) {
    job.back().text.append(text);
  } else {
    job.push_back({PdfStepKind::kText, std::string(text)});
  }
}

// `document` is begun afresh, so nothing of its former state reaches the result. Afterwards it has
// no drawing, but its page count can still be read; the result is empty when the PDF could not be
// made.
std::string MakePdfDocument(const PdfJob& job, const PdfLayout& layout,
                            PdfDocument& document) {
  BeginPdfDocument(document, layout);
  for (const PdfStep& step : job) {
    switch (step.kind) {
      case PdfStepKind::kText:
        PdfText(document, step.text);
        break;
      case PdfStepKind::kLineEnd:
        PdfLineEnd(document);
        break;
      case PdfStepKind::kFormFeed:
        PdfFormFeed(document);
        break;
      case PdfStepKind::kCompressedOn:
      case PdfStepKind::kCompressedOff:
        PdfCompressed(document, step.kind == PdfStepKind::kCompressedOn);
        break;
    }
  }
  return EndPdfDocument(document);
}
