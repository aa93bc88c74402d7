#include "sheet/sheet_devices.h"

#include <utility>


namespace {

constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

SheetSink::SheetSink(BlockWriter writer, ByteForm form)
    : writer_(std::move(writer)), form_(form) {
  block_.reserve(kBlockBytes + kBlockBytes / 2);
}

void SheetSink::BeginWorksheet(std::string_view) {}

void SheetSink::Text(std::string_view text) { EncodeText(form_, block_, text); }

void SheetSink::LineEnd() { EncodeLineEnd(form_, block_); }

void SheetSink::PrinterCodes(bool, std::string_view codes) {
  EncodePrinterCodes(form_, block_, codes);
}

void SheetSink::FormFeed() { EncodeFormFeed(form_, block_); }

void SheetSink::Flush() {}

void SheetSink::EndWorksheet() {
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
