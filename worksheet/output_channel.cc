// SPDX-License-Identifier: MIT
#include "worksheet/output_channel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "worksheet/device_sinks.h"

namespace {

// Used when paper width less right margin leaves no column at all.
constexpr int32_t kDefaultLineWidth = 80;
constexpr int32_t kWidestLine = 255;
constexpr int kMaxPrinterCodes = 5;

// Asks the output's own copy of the target, which closing sets to OutputNone, so a closed output
// no longer counts as a printer.
bool IsPrinter(const WorksheetOutput& output) {
  return output.outputTarget == OutputPrinter;
}

// The text as printed from the current column: a line end goes before any
// character that would pass the line width.
void ContinueAtWidth(WorksheetOutput& output, std::string_view text) {
  // At width 80 and column 70, a text of 25 characters is sent as 10, a line end and 15. The check
  // comes before each piece, so a text that just fills the line causes no extra line end. The
  // width must be at least 1, or the pieces would be empty and the loop would not finish.
  while (!text.empty()) {
    if (output.printerColumn >= output.printerLineWidth) {
      output.sink->LineEnd();
      output.printerColumn = 0;
    }
    const size_t room =
        static_cast<size_t>(output.printerLineWidth - output.printerColumn);
    const std::string_view piece = text.substr(0, room);
    output.sink->Text(piece);
    output.printerColumn += static_cast<int32_t>(piece.size());
    text.remove_prefix(piece.size());
  }
}

// A printed line; the caller decides whether it is counted.
void PrintLine(WorksheetOutput& output, std::string_view text) {
  // The text may continue a line begun by PutText, as the column is carried over. An empty text
  // just ends that line.
  ContinueAtWidth(output, text);
  output.sink->LineEnd();
  output.printerColumn = 0;
  output.sink->Flush();
}

void PrintTopMargin(WorksheetOutput& output) {
  for (int line = 0; line < output.settings->topMargin; ++line) {
    PrintLine(output, "");
  }
  // The margin lines go out through PrintLine, which does not count, so the count is set here and
  // starts each page at the top margin.
  output.pageLineCount = output.settings->topMargin;
}

// Byte 12 and a line end; the form feed takes a column like any character.
void PrintFormFeedLine(WorksheetOutput& output) {
  // On a full line the form feed would pass the width, so the line is ended first.
  if (output.printerColumn >= output.printerLineWidth) {
    output.sink->LineEnd();
  }
  output.sink->FormFeed();
  output.sink->LineEnd();
  output.printerColumn = 0;
  output.sink->Flush();
}

// The count stops at 32767 instead of running over.
void CountLine(WorksheetOutput& output) {
  if (output.pageLineCount < std::numeric_limits<int16_t>::max()) {
    ++output.pageLineCount;
  }
}

void SendCodes(const WorksheetOutput& output, bool compressedOn,
               const std::array<uint8_t, 5>& codes, int16_t count) {
  if (!IsPrinter(output) || output.settings->compressed == kFalse) return;
  // At most the five bytes the array holds are sent: a count of 9 sends 5, and a count of 0 or
  // less sends nothing.
  int used = std::min<int>(count, kMaxPrinterCodes);
  if (used <= 0) return;
  output.sink->PrinterCodes(
      compressedOn,
      std::string_view(reinterpret_cast<const char*>(codes.data()),
                       static_cast<size_t>(used)));
  output.sink->Flush();
}

void Begin(WorksheetOutput& output, const RunSettings& settings,
           std::string_view title, OutputSink* sink) {
  // Only the address is kept, so the settings must outlive the open output. They are set before
  // the top margin is printed, which reads them.
  output.settings = &settings;
  output.outputTarget = settings.outputTarget;
  output.sink = sink;
  // With no sink the output stays open in name only, and the writing functions return at once.
  if (output.sink == nullptr) return;
  // The width comes from the sink, where SetPrinterLineWidth also stores it, so a sink used for
  // several worksheets keeps its width.
  output.printerLineWidth = sink->printerLineWidth;
  output.sink->BeginWorksheet(title);
  if (IsPrinter(output)) PrintTopMargin(output);
}

}  // namespace

// The sink made here is held by output.deviceSink, and output.sink merely points to it.
void OpenWorksheetOutput(WorksheetOutput& output, const RunSettings& settings,
                         std::string_view title) {
  output = WorksheetOutput{};
  output.deviceSink = MakeDeviceSink(settings);
  Begin(output, settings, title, output.deviceSink.get());
}

// The sink stays the caller's and must live until the output is closed.
void OpenWorksheetOutput(WorksheetOutput& output, const RunSettings& settings,
                         std::string_view title, OutputSink& sink) {
  output = WorksheetOutput{};
  Begin(output, settings, title, &sink);
}

void PutLine(WorksheetOutput& output, std::string_view text) {
  if (output.sink == nullptr) return;
  if (IsPrinter(output)) {
    PrintLine(output, text);
    // Counts one line even when the text was continued over several. No page is started here;
    // callers follow with CheckPage, as the notes do.
    CountLine(output);
    return;
  }
  output.sink->Text(text);
  output.sink->LineEnd();
  output.sink->Flush();
}

// Leaves the line open and uncounted. On a printer the column is remembered, and a later PutLine
// ends the line and counts it.
void PutText(WorksheetOutput& output, std::string_view text) {
  if (output.sink == nullptr) return;
  if (IsPrinter(output)) {
    ContinueAtWidth(output, text);
  } else {
    output.sink->Text(text);
  }
  output.sink->Flush();
}

void SetPrinterLineWidth(WorksheetOutput& output) {
  if (!IsPrinter(output)) return;
  // Paper width 132 with right margin 10 gives 122; 300 with 0 is cut to 255; 40 with 50 gives -10
  // and so falls back to 80.
  int32_t width = static_cast<int32_t>(output.settings->paperWidth) -
                  output.settings->rightMargin;
  if (width > kWidestLine) width = kWidestLine;
  if (width < 1) width = kDefaultLineWidth;
  output.printerLineWidth = width;
  if (output.sink != nullptr) output.sink->printerLineWidth = width;
}

void CompressedOn(WorksheetOutput& output) {
  if (output.settings == nullptr || output.sink == nullptr) return;
  SendCodes(output, true, output.settings->compressOnCodes,
            output.settings->compressOnCount);
}

void CompressedOff(WorksheetOutput& output) {
  if (output.settings == nullptr || output.sink == nullptr) return;
  SendCodes(output, false, output.settings->compressOffCodes,
            output.settings->compressOffCount);
}

void CheckPage(WorksheetOutput& output) {
  if (!IsPrinter(output) || output.sink == nullptr) return;
  const RunSettings& settings = *output.settings;
  // With paper height 66 and bottom margin 6 the limit is 60: a count of 59 returns, a count of 60
  // feeds the page and prints the next top margin.
  int32_t limit = static_cast<int32_t>(settings.paperHeight) -
                  settings.bottomMargin;
  if (output.pageLineCount < limit) return;
  PrintFormFeedLine(output);
  PrintTopMargin(output);
}

// The compressed codes are switched off and the last page fed while the sink is still open.
// Clearing the sink afterwards makes a second close do nothing.
void CloseWorksheetOutput(WorksheetOutput& output) {
  if (output.sink != nullptr) {
    if (IsPrinter(output)) {
      CompressedOff(output);
      PrintFormFeedLine(output);
    }
    output.sink->EndWorksheet();
  }
  output.sink = nullptr;
  output.outputTarget = OutputNone;
}
