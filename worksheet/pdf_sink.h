// SPDX-License-Identifier: MIT
// The printer's pages drawn from a worksheet's events into a PDF document:
// the text of each printed line, line ends, form feeds and the
// compressed-printing switch, which follows the codes the channel sends (a
// printer told no code prints normally). Events it does not draw it
// ignores. The program prints a document per worksheet, linden-sheet one
// for the run; where the bytes go is the owner's.
#ifndef LINDEN_WORKSHEET_PDF_SINK_H_
#define LINDEN_WORKSHEET_PDF_SINK_H_

#include <functional>
#include <string_view>

#include "pdf/pdf_document.h"
#include "platform/platform_config.h"
#include "platform/run_settings.h"
#include "worksheet/output_sink.h"

// Where a PDF sink's documents go.
struct PdfJobHooks {
  // A document begins: the writer of its bytes.
  std::function<PdfWriter()> open;
  // It has ended: `made` is false when it could not be made or written.
  std::function<void(bool made)> close;
};

enum class PdfDocuments { kOnePerWorksheet, kOneForTheRun };

class PdfSink : public OutputSink {
 public:
  // The page length is the paper height of `settings`, read when the
  // document begins. `titled`: the document takes the title of its first
  // worksheet.
  PdfSink(const RunSettings& settings, PaperSize paper, PdfDocuments documents,
          bool titled, PdfJobHooks hooks);

  void BeginWorksheet(std::string_view title) override;
  void Text(std::string_view text) override { PdfText(document_, text); }
  void LineEnd() override { PdfLineEnd(document_); }
  void PrinterCodes(bool compressedOn, std::string_view) override {
    PdfCompressed(document_, compressedOn);
  }
  void FormFeed() override { PdfFormFeed(document_); }
  void Flush() override {}
  void EndWorksheet() override;

  // Ends the document, one empty page when no worksheet was written, and
  // closes it; false when it could not be made or written. For one
  // document for the run, at its end: once (again, the same answer).
  bool Finish();

 private:
  void Begin(std::string_view title);

  const RunSettings& settings_;
  PaperSize paper_;
  PdfDocuments documents_;
  bool titled_;
  PdfJobHooks hooks_;
  bool begun_ = false;
  bool finished_ = false;  // the run's document, once ended
  bool made_ = false;
  PdfDocument document_;
};

#endif  // LINDEN_WORKSHEET_PDF_SINK_H_
