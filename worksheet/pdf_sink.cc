// SPDX-License-Identifier: MIT
#include "worksheet/pdf_sink.h"

#include <string>
#include <utility>

// The settings are kept by reference and read again when a document begins, so they must outlive
// the sink.
PdfSink::PdfSink(const RunSettings& settings, PaperSize paper,
                 PdfDocuments documents, bool titled, PdfJobHooks hooks)
    : settings_(settings),
      paper_(paper),
      documents_(documents),
      titled_(titled),
      hooks_(std::move(hooks)) {}

void PdfSink::Begin(std::string_view title) {
  PdfLayout layout;
  layout.paper = paper_;
  layout.pageLines = settings_.paperHeight;
  if (titled_) layout.title = std::string(title);
  BeginPdfDocument(document_, layout, hooks_.open ? hooks_.open() : nullptr);
  begun_ = true;
}

void PdfSink::BeginWorksheet(std::string_view title) {
  if (!begun_) Begin(title);
}

void PdfSink::EndWorksheet() {
  if (documents_ == PdfDocuments::kOnePerWorksheet) Finish();
}

bool PdfSink::Finish() {
  if (finished_) return made_;
  if (!begun_) Begin("");
  // Lets the next worksheet begin a document of its own in the same object.
  begun_ = false;
  made_ = FinishPdfDocument(document_);
  // Stays false with a document per worksheet, as Finish then has to do its work again after each
  // one.
  finished_ = documents_ == PdfDocuments::kOneForTheRun;
  if (hooks_.close) hooks_.close(made_);
  return made_;
}
