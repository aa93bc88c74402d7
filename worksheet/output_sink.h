// SPDX-License-Identifier: MIT
// Where the output channel of a worksheet sends what it writes: a device
// that turns the channel's events into its own bytes. The channel decides
// everything about the content (lines, page breaks, the printer's line
// width); a sink only delivers it. The program's devices are the screen,
// the printer and the output file; linden-sheet, the tests and the fuzz
// targets have sinks of their own.
//
// Every form of a worksheet is made from these events: the bytes of files,
// printers and streams by the encoder of output_encoder.h, the pages of a
// PDF by pdf_sink.h. An event added later (a label, a blank field of a
// width, a heading) is a virtual function here with an empty body, so that
// a sink that does not draw it needs no change and ignores it.
#ifndef LINDEN_WORKSHEET_OUTPUT_SINK_H_
#define LINDEN_WORKSHEET_OUTPUT_SINK_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "worksheet/output_encoder.h"

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // A worksheet starts; `title` is "Worksheet for " and the name.
  virtual void BeginWorksheet(std::string_view title) = 0;
  // Characters of the current line: code-page-437 bytes as the database
  // and the worksheet hold them, control bytes included.
  virtual void Text(std::string_view text) = 0;
  // The end of the current line.
  virtual void LineEnd() = 0;
  // The user's printer codes that switch compressed printing on or off
  // (sent to a printer as they are; never text).
  virtual void PrinterCodes(bool compressedOn, std::string_view codes) = 0;
  // A new page: the printer's form feed (byte 12).
  virtual void FormFeed() = 0;
  // The end of one operation of the channel (a line, a text, the codes, a
  // page break): a device that is written as the worksheet goes on (the
  // printer, the output file) takes the operation's bytes here, in one
  // piece, so that a failure and its retry concern that piece alone.
  virtual void Flush() = 0;
  // The worksheet is complete.
  virtual void EndWorksheet() = 0;

  // The printer's line width, kept with the device from one worksheet to
  // the next (80 until the channel first sets it): the channel reads it at
  // the start of each worksheet and sets it here.
  int32_t printerLineWidth = 80;
};

// The bytes a file or a printer takes, in memory: code page 437 (line
// ends CR LF, a form feed as byte 12, the printer codes as they are) or
// another byte form.
class MemorySink : public OutputSink {
 public:
  explicit MemorySink(ByteForm form = ByteForm::kCp437) : form(form) {}
  void BeginWorksheet(std::string_view) override {}
  void Text(std::string_view text) override { EncodeText(form, bytes, text); }
  void LineEnd() override { EncodeLineEnd(form, bytes); }
  void PrinterCodes(bool, std::string_view codes) override {
    EncodePrinterCodes(form, bytes, codes);
  }
  void FormFeed() override { EncodeFormFeed(form, bytes); }
  void Flush() override {}
  void EndWorksheet() override {}

  ByteForm form;
  std::string bytes;
};

#endif  // LINDEN_WORKSHEET_OUTPUT_SINK_H_
