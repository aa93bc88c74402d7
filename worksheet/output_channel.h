// SPDX-License-Identifier: MIT
// The channel one worksheet is written through. It lays the worksheet out
// for the output target of the run settings (for the printer: top margin,
// line width, compressed-printing codes, page breaks, form feeds) and hands
// the result to a sink: the device of that target (the screen, the printer
// or the output file) or one the caller gives.
#ifndef LINDEN_WORKSHEET_OUTPUT_CHANNEL_H_
#define LINDEN_WORKSHEET_OUTPUT_CHANNEL_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/run_settings.h"
#include "worksheet/output_sink.h"

struct WorksheetOutput {
  const RunSettings* settings = nullptr;  // set by OpenWorksheetOutput
  // The layout: OutputPrinter counts pages, sends the codes and continues
  // lines at the printer's width; the others write the lines as they are.
  int16_t outputTarget = OutputNone;
  // Printer: counted lines on the current page, the top margin included.
  int16_t pageLineCount = 0;
  // Printer: characters on the printed line since its last line end.
  int32_t printerColumn = 0;
  // Printer: where a line goes on at the next; kept by the sink from one
  // worksheet to the next.
  int32_t printerLineWidth = 80;
  OutputSink* sink = nullptr;
  // The device of the output target, when the caller gave no sink.
  std::unique_ptr<OutputSink> deviceSink;
};

// Clears the screen (screen), writes the top margin (printer), or opens the
// output file for appending and shows the "Writing to file: " notice (file).
// Failures go to the run-time error handler.
void OpenWorksheetOutput(WorksheetOutput& output, const RunSettings& settings,
                         std::string_view title);
// The same layout, delivered to `sink` instead of the target's device.
void OpenWorksheetOutput(WorksheetOutput& output, const RunSettings& settings,
                         std::string_view title, OutputSink& sink);
// The text and a line end; on the printer the line is counted.
void PutLine(WorksheetOutput& output, std::string_view text);
// The text without a line end; nothing counted.
void PutText(WorksheetOutput& output, std::string_view text);
// Printer: the line width becomes paperWidth - rightMargin (a width above
// 255 is taken as 255, one below 1 as 80). The width stays with the sink
// for the worksheets that follow.
void SetPrinterLineWidth(WorksheetOutput& output);
// Printer with compressed printing on: the user's codes, no line end.
void CompressedOn(WorksheetOutput& output);
void CompressedOff(WorksheetOutput& output);
// Printer: when the page is full, a form feed and the top margin.
void CheckPage(WorksheetOutput& output);
// Printer: compressed printing off, the form-feed line, the end of the job.
// File: closes it.
void CloseWorksheetOutput(WorksheetOutput& output);

#endif  // LINDEN_WORKSHEET_OUTPUT_CHANNEL_H_
