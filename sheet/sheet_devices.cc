// SPDX-License-Identifier: MIT
#include "sheet/sheet_devices.h"

#include <utility>


namespace {

// Encoded text gathers in block_ and goes to the writer only between worksheets, once it reaches
// this size; Finish() sends what is left. The first failed write is remembered and stops all later
// ones.
constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

SheetSink::SheetSink(BlockWriter writer, ByteForm form)
    : writer_(std::move(writer)), form_(form) {
  // A worksheet is not split, so the block can pass 64 KiB before EndWorksheet() looks at it; the
  // extra half leaves room for that.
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
  // Cleared even after a failure, so the rest of the run gathers no unwritable bytes.
  block_.clear();
}

PdfSink MakeSheetPdfSink(BlockWriter writer, const RunSettings& settings,
                         PaperSize paper, bool titled) {
  PdfJobHooks hooks;
  hooks.open = [writer = std::move(writer)]() -> PdfWriter { return writer; };
  return PdfSink(settings, paper, PdfDocuments::kOneForTheRun, titled,
                 std::move(hooks));
}
