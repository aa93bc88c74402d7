// Where the output channel of a worksheet sends what it writes: a device
// that turns the channel's events into its own bytes. The channel decides
// everything about the content (lines, page breaks, the printer's line
// width); a sink only delivers it. The program's devices are the screen,
// the printer and the output file; linden-sheet, the tests and the fuzz
// targets have sinks of their own.
#ifndef LINDEN_WORKSHEET_OUTPUT_SINK_H_
#define LINDEN_WORKSHEET_OUTPUT_SINK_H_

#include <string>
#include <string_view>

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
};

// Code-page-437 bytes for a file or a printer: line ends CR LF, a form
// feed as byte 12, the printer codes as they are.
class MemorySink : public OutputSink {
 public:
  void BeginWorksheet(std::string_view) override {}
  void Text(std::string_view text) override { bytes.append(text); }
  void LineEnd() override { bytes.append("\r\n"); }
  void PrinterCodes(bool, std::string_view codes) override {
    bytes.append(codes);
  }
  void FormFeed() override { bytes.push_back('\x0c'); }
  void Flush() override {}
  void EndWorksheet() override {}

  std::string bytes;
};

#endif  // LINDEN_WORKSHEET_OUTPUT_SINK_H_
