// SPDX-License-Identifier: MIT
// The program's own output devices as sinks of the worksheet channel: the
// screen, the printer and the output file.
#ifndef LINDEN_WORKSHEET_DEVICE_SINKS_H_
#define LINDEN_WORKSHEET_DEVICE_SINKS_H_

#include <cstdint>
#include <memory>

#include "worksheet/output_channel.h"

// The device of the output target of `settings` (none for OutputNone),
// writing in the installed output forms: the printer in its format (the
// program's own bytes, UTF-8 text, or a PDF document per worksheet), the
// output file in its encoding. The file device opens the output file for
// appending at the start of the worksheet and closes it at the end.
std::unique_ptr<OutputSink> MakeDeviceSink(const RunSettings& settings);

// The devices of a batch of worksheets. The output file is opened at the
// first worksheet, kept open for the batch and written in blocks of
// 64 KiB; `Finish` writes the rest and closes it (leaving the batch
// otherwise, the file is closed with what was written so far). The screen
// and the printer take each worksheet as a worksheet of its own: `sink` is
// null for them.
class BatchOutput {
 public:
  explicit BatchOutput(const RunSettings& settings);
  ~BatchOutput();
  BatchOutput(const BatchOutput&) = delete;
  BatchOutput& operator=(const BatchOutput&) = delete;

  OutputSink* sink();
  void Finish();

 private:
  std::unique_ptr<OutputSink> file_;
};

#endif  // LINDEN_WORKSHEET_DEVICE_SINKS_H_
