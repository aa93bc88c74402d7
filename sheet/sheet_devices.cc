#include "sheet/sheet_devices.h"

#include <utility>

#include "platform/cp437.h"

namespace {

constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

SheetSink::SheetSink(BlockWriter writer, bool utf8)
    : writer_(std::move(writer)), utf8_(utf8) {
  block_.reserve(kBlockBytes + kBlockBytes / 2);
}

// The bytes go straight into the block, unless they are to be turned into
// UTF-8: then a worksheet is turned whole, so that a line end is always
// seen as one.
std::string& SheetSink::Bytes() { return utf8_ ? worksheet_ : block_; }

void SheetSink::BeginWorksheet(std::string_view) { worksheet_.clear(); }

void SheetSink::Text(std::string_view text) { Bytes().append(text); }

void SheetSink::LineEnd() { Bytes().append("\r\n"); }

void SheetSink::PrinterCodes(bool, std::string_view codes) {
  Bytes().append(codes);
}

void SheetSink::FormFeed() { Bytes().push_back('\x0c'); }

void SheetSink::Flush() {}

void SheetSink::EndWorksheet() {
  if (utf8_) {
    block_ += SheetBytesToUtf8(worksheet_);
    worksheet_.clear();
  }
  if (block_.size() >= kBlockBytes) Write();
}

bool SheetSink::Finish() {
  EndWorksheet();
  Write();
  return !failed_;
}

void SheetSink::Write() {
  if (!failed_ && !block_.empty() && !writer_(block_)) failed_ = true;
  block_.clear();
}

SheetPdfSink::SheetPdfSink(BlockWriter writer, const RunSettings& settings,
                           PaperSize paper, bool titled)
    : writer_(std::move(writer)),
      settings_(settings),
      paper_(paper),
      titled_(titled) {}

void SheetPdfSink::Begin(std::string_view title) {
  PdfLayout layout;
  layout.paper = paper_;
  layout.pageLines = settings_.paperHeight;
  if (titled_) layout.title = std::string(title);
  BeginPdfDocument(document_, layout);
  begun_ = true;
}

void SheetPdfSink::BeginWorksheet(std::string_view title) {
  if (!begun_ && !finished_) Begin(title);
}

void SheetPdfSink::Text(std::string_view text) { PdfText(document_, text); }

void SheetPdfSink::LineEnd() { PdfLineEnd(document_); }

// The compressed printing follows the codes, as on the printer: a printer
// told no code prints normally.
void SheetPdfSink::PrinterCodes(bool compressedOn, std::string_view) {
  PdfCompressed(document_, compressedOn);
}

void SheetPdfSink::FormFeed() { PdfFormFeed(document_); }

bool SheetPdfSink::Finish() {
  if (finished_) return written_;
  finished_ = true;
  if (!begun_) Begin("");
  const std::string pdf = EndPdfDocument(document_);
  written_ = !pdf.empty() && writer_(pdf);
  return written_;
}

std::string SheetBytesToUtf8(std::string_view bytes) {
  // Only the line ends and the form-feed lines the worksheet writes stay
  // control bytes; every other byte, a lone CR, LF or FF from the database
  // included, becomes its glyph.
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t keep = 0;
    if (bytes.substr(i, 2) == "\r\n") keep = 2;
    if (bytes.substr(i, 3) == "\f\r\n") keep = 3;
    if (keep == 0) {
      ++i;
      continue;
    }
    text += Cp437ToUtf8(bytes.substr(start, i - start));
    text.append(bytes.substr(i, keep));
    i += keep;
    start = i;
  }
  text += Cp437ToUtf8(bytes.substr(start));
  return text;
}
