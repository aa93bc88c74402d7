// SPDX-License-Identifier: MIT
#include "pdf/pdf_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "pdf/pdf_calls.h"
#include "platform/cp437.h"

#ifndef LINDEN_PDF_FONT
#define LINDEN_PDF_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
#endif

PdfFunctions fn;

namespace {

constexpr const char* kCairoLibrary = "libcairo.so.2";
constexpr const char* kFreeTypeLibrary = "libfreetype.so.6";
constexpr std::string_view kFamily = "DejaVu Sans Mono";
constexpr std::string_view kStyle = "Book";

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

// What dlopen or dlsym last failed on, the library's name in it.
std::string LoadError(const char* library, const char* name) {
  const char* error = ::dlerror();
  if (error != nullptr) return error;
  return std::string(library) + ": " + (name != nullptr ? name : "not loaded");
}

// Opens both libraries and fills `functions` from them: "" when every
// function was found, else what was missing. The handles opened are in
// `handles`, null where a library did not open.
std::string LoadFunctions(const char* cairoLibrary, const char* freetypeLibrary,
                          PdfFunctions& functions, void* handles[2]) {
  handles[0] = ::dlopen(cairoLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handles[0] == nullptr) return LoadError(cairoLibrary, nullptr);
  handles[1] = ::dlopen(freetypeLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handles[1] == nullptr) return LoadError(freetypeLibrary, nullptr);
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
  static const std::string missing = [] {
    void* handles[2] = {};
    return LoadFunctions(kCairoLibrary, kFreeTypeLibrary, fn, handles);
  }();
  return missing;
}

// The font last loaded, its file, and why it cannot serve ("" when it can).
struct FontState {
  FT_Library library = nullptr;
  PdfFont font;
  std::string problem;
  bool loaded = false;
};

FontState& State() {
  static FontState state;
  return state;
}

// A face that is not the font asked for would be embedded in its place:
// another family, or, without fonts at all, a fallback whose advances
// space the text apart.
std::string CheckFace(FT_Face face, const std::string& file) {
  const std::string_view family =
      face->family_name != nullptr ? face->family_name : "";
  const std::string_view style =
      face->style_name != nullptr ? face->style_name : "";
  if (family == kFamily && style == kStyle) return {};
  return "the font " + file + " is not DejaVu Sans Mono (it is \"" +
         Utf8ToCp437(family) + " " + Utf8ToCp437(style) + "\")";
}

// The glyph of every byte, or false when the font lacks one.
bool FindGlyphs(PdfFont& font) {
  cairo_matrix_t size;
  cairo_matrix_t identity;
  fn.cairo_matrix_init_scale(&size, 10, 10);
  fn.cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = fn.cairo_font_options_create();
  cairo_scaled_font_t* scaled =
      fn.cairo_scaled_font_create(font.face, &size, &identity, options);
  bool every = true;
  for (int byte = 0; byte < 256; ++byte) {
    std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (fn.cairo_scaled_font_text_to_glyphs(
            scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
            &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      font.glyphIndex[byte] = glyphs[0].index;
    }
    if (font.glyphIndex[byte] == 0) every = false;
    fn.cairo_glyph_free(glyphs);
  }
  fn.cairo_scaled_font_destroy(scaled);
  fn.cairo_font_options_destroy(options);
  return every;
}

// The face of `file` for cairo, or the reason it cannot be had.
std::string OpenFace(FontState& state, const std::string& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return "cannot read the font " + file + ": " + std::strerror(errno);
  }
  ::close(descriptor);
  if (state.library == nullptr && fn.FT_Init_FreeType(&state.library) != 0) {
    state.library = nullptr;
    return "cannot read the font " + file + ": FreeType did not start";
  }
  FT_Face face = nullptr;
  if (fn.FT_New_Face(state.library, file.c_str(), 0, &face) != 0) {
    return "cannot read the font " + file + ": not a font file";
  }
  std::string problem = CheckFace(face, file);
  if (!problem.empty()) {
    fn.FT_Done_Face(face);
    return problem;
  }
  cairo_font_face_t* cairoFace =
      fn.cairo_ft_font_face_create_for_ft_face(face, 0);
  static cairo_user_data_key_t faceKey;
  if (fn.cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
      fn.cairo_font_face_set_user_data(
          cairoFace, &faceKey, face, [](void* held) {
            fn.FT_Done_Face(static_cast<FT_Face>(held));
          }) != CAIRO_STATUS_SUCCESS) {
    fn.cairo_font_face_destroy(cairoFace);
    fn.FT_Done_Face(face);
    return "cannot read the font " + file + ": out of memory";
  }
  state.font.face = cairoFace;
  return {};
}

// The font of PdfFontFile(), loaded again when the name has changed. A
// face that documents still draw with stays alive through their
// references.
FontState& Font() {
  FontState& state = State();
  const std::string file = PdfFontFile();
  if (state.loaded && state.font.file == file) return state;
  if (state.font.face != nullptr) fn.cairo_font_face_destroy(state.font.face);
  state.font = PdfFont{};
  state.font.file = file;
  state.loaded = true;
  state.problem = OpenFace(state, file);
  if (state.problem.empty() && !FindGlyphs(state.font)) {
    state.problem = "the font " + file + " lacks glyphs of the code page";
  }
  return state;
}

}  // namespace

const PdfFont* LoadedPdfFont() {
  if (!ProgramLibrariesMissing().empty()) return nullptr;
  FontState& state = Font();
  return state.problem.empty() ? &state.font : nullptr;
}

std::string PdfLibrariesMissing() { return ProgramLibrariesMissing(); }

std::string PdfLibrariesMissing(const char* cairoLibrary,
                                const char* freetypeLibrary) {
  PdfFunctions functions;
  void* handles[2] = {};
  std::string missing =
      LoadFunctions(cairoLibrary, freetypeLibrary, functions, handles);
  for (void* handle : handles) {
    if (handle != nullptr) ::dlclose(handle);
  }
  return missing;
}

std::string PdfFontFile() {
  const char* named = std::getenv("LINDEN_PDF_FONT");
  if (named != nullptr && *named != '\0') return named;
  return LINDEN_PDF_FONT;
}

std::string PdfFontProblem() {
  if (!ProgramLibrariesMissing().empty()) return ProgramLibrariesMissing();
  return Font().problem;
}

bool PdfFontFound() { return PdfFontProblem().empty(); }

std::string PdfUnavailable() { return PdfFontProblem(); }
