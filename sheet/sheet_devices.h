// SPDX-License-Identifier: MIT
// Where linden-sheet writes its worksheets: straight to its stream, in
// large blocks, in code page 437 or, for a terminal or an editor, in UTF-8;
// or the printer's pages as one PDF document, written as it is drawn.
#ifndef LINDEN_SHEET_SHEET_DEVICES_H_
#define LINDEN_SHEET_SHEET_DEVICES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform_config.h"
#include "platform/run_settings.h"
#include "worksheet/output_encoder.h"
#include "worksheet/output_sink.h"
#include "worksheet/pdf_sink.h"

// Takes a block of bytes for the stream; false when it could not write
// them all.
using BlockWriter = std::function<bool(std::string_view bytes)>;

// The worksheets' bytes in `form`, as the output file (or the printer)
// would take them, handed to a writer in blocks of at least 64 KiB and at
// the end of the run. Once a write has failed nothing more is written.
class SheetSink : public OutputSink {
 public:
  SheetSink(BlockWriter writer, ByteForm form);

  void BeginWorksheet(std::string_view title) override;
  void Text(std::string_view text) override;
  void LineEnd() override;
  void PrinterCodes(bool compressedOn, std::string_view codes) override;
  void FormFeed() override;
  void Flush() override;
  void EndWorksheet() override;

  // Writes everything taken so far, a worksheet cut short included.
  // False when a write failed, now or before.
  bool Finish();
  bool failed() const { return failed_; }

 private:
  void Write();

  BlockWriter writer_;
  ByteForm form_;
  bool failed_ = false;
  std::string block_;  // the bytes not written yet
};

// The worksheets of the run as one PDF document of the printer's pages,
// its bytes to `writer` as they are made: each worksheet's form-feed line
// ends its last page, so the next one starts on a page of its own.
// `titled`: the document takes the title of its first worksheet (for a
// document of one worksheet). Finish() ends it.
PdfSink MakeSheetPdfSink(BlockWriter writer, const RunSettings& settings,
                         PaperSize paper, bool titled);

#endif  // LINDEN_SHEET_SHEET_DEVICES_H_
