// Where linden-sheet writes its worksheets: straight to its stream, in
// large blocks, in code page 437 or, for a terminal or an editor, in UTF-8.
#ifndef LINDEN_SHEET_SHEET_DEVICES_H_
#define LINDEN_SHEET_SHEET_DEVICES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "worksheet/output_sink.h"

// Takes a block of bytes for the stream; false when it could not write
// them all.
using BlockWriter = std::function<bool(std::string_view bytes)>;

// The worksheets' bytes as the output file (or the printer) would take
// them, handed to a writer in blocks of at least 64 KiB and at the end of
// the run. Once a write has failed nothing more is written.
class SheetSink : public OutputSink {
 public:
  SheetSink(BlockWriter writer, bool utf8);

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
  std::string& Bytes();

  BlockWriter writer_;
  bool utf8_;
  bool failed_ = false;
  std::string worksheet_;  // the bytes of the worksheet being written
  std::string block_;      // finished worksheets not written yet
};

// Code-page-437 bytes as UTF-8: line ends (CR, LF) and form feeds stay,
// every other byte becomes the character the PC screen shows for it.
std::string SheetBytesToUtf8(std::string_view bytes);

#endif  // LINDEN_SHEET_SHEET_DEVICES_H_
