#include "worksheet/output_channel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "database/records.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/run_time_error.h"
#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

constexpr int32_t kDefaultLineWidth = 80;
constexpr int32_t kWidestLine = 255;
constexpr int kMaxPrinterCodes = 5;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0c';

// Kept from one worksheet to the next, as the printer itself keeps it.
int32_t printerLineWidth = kDefaultLineWidth;

bool IsPrinter(const WorksheetOutput& output) {
  return output.outputTarget == OutputPrinter;
}

// Sends the bytes; after a failure only what the device did not take goes
// again, once the error handler has had the user fix the printer.
void SendToPrinter(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t taken = 0;
    int16_t error = Printer().Send(bytes, taken);
    if (error == 0) return;
    bytes.remove_prefix(std::min(taken, bytes.size()));
    HandleRunTimeError(error);
  }
}

// The text as printed from the current column: a line end goes before any
// character that would pass the line width.
std::string ContinueAtWidth(WorksheetOutput& output, std::string_view text) {
  std::string printed;
  printed.reserve(text.size() + kLineEnd.size());
  for (char c : text) {
    if (output.printerColumn >= printerLineWidth) {
      printed += kLineEnd;
      output.printerColumn = 0;
    }
    printed += c;
    ++output.printerColumn;
  }
  return printed;
}

void PrintText(WorksheetOutput& output, std::string_view text) {
  SendToPrinter(ContinueAtWidth(output, text));
}

// A printed line; the caller decides whether it is counted.
void PrintLine(WorksheetOutput& output, std::string_view text) {
  std::string printed = ContinueAtWidth(output, text);
  printed += kLineEnd;
  output.printerColumn = 0;
  SendToPrinter(printed);
}

void PrintTopMargin(WorksheetOutput& output) {
  for (int line = 0; line < output.settings->topMargin; ++line) {
    PrintLine(output, "");
  }
  output.pageLineCount = output.settings->topMargin;
}

void PrintFormFeedLine(WorksheetOutput& output) {
  PrintLine(output, std::string_view(&kFormFeed, 1));
}

void CountLine(WorksheetOutput& output) {
  if (output.pageLineCount < std::numeric_limits<int16_t>::max()) {
    ++output.pageLineCount;
  }
}

void SendCodes(const WorksheetOutput& output,
               const std::array<uint8_t, 5>& codes, int16_t count) {
  if (!IsPrinter(output) || output.settings->compressed == kFalse) return;
  int used = std::min<int>(count, kMaxPrinterCodes);
  if (used <= 0) return;
  SendToPrinter(std::string_view(reinterpret_cast<const char*>(codes.data()),
                                 static_cast<size_t>(used)));
}

// Writes the bytes at the end of the open file; a failure goes to the
// error handler, which ends the run for file errors.
void WriteToFile(WorksheetOutput& output, std::string_view bytes) {
  if (!output.fileOpen) return;
  while (!bytes.empty()) {
    int64_t written = 0;
    int16_t error = Files().WriteBytes(output.file, bytes, written);
    if (error == 0) return;
    size_t done = written > 0 ? static_cast<size_t>(written) : 0;
    bytes.remove_prefix(std::min(done, bytes.size()));
    HandleRunTimeError(error);
  }
}

void ShowFileNotice(std::string_view path, std::string_view title) {
  ClearScreen();
  MoveCursor(10, 23);
  SetAlertColours();
  WriteText("Writing to file: " + UpperCaseLetters(std::string(path)));
  SetNormalColours();
  // A title of 80 or more characters starts in column 1, cut to the row.
  std::string_view shown = title.substr(0, kScreenColumns);
  int column = 40 - static_cast<int>(title.size()) / 2;
  MoveCursor(15, std::max(column, 1));
  SetAlertColours();
  WriteText(shown);
  SetNormalColours();
}

// The file that was opened, not only the name that was chosen, is
// compared with the database's files: the name may lead to one of them
// by now.
int16_t OpenOutsideDatabase(std::string_view path,
                            std::string_view databaseDir, FileHandle& file) {
  int16_t error = Files().OpenFile(path, FileMode::kAppend, file);
  if (error != 0) return error;
  FileIdentity identity;
  if (Files().IdentifyOpenFile(file, identity) &&
      IsDatabaseFile(databaseDir, identity)) {
    Files().CloseFile(file);
    return kErrorPermissionDenied;
  }
  return 0;
}

void OpenOutputFile(WorksheetOutput& output, std::string_view title) {
  const std::string path = TrimPathField(output.settings->outputFileName);
  const std::string databaseDir = TrimPathField(output.settings->databaseDir);
  RunWithRetry(
      [&] { return OpenOutsideDatabase(path, databaseDir, output.file); });
  output.fileOpen = true;
  ShowFileNotice(path, title);
}

}  // namespace

void OpenWorksheetOutput(WorksheetOutput& output, const RunSettings& settings,
                         std::string_view title) {
  output = WorksheetOutput{};
  output.settings = &settings;
  output.outputTarget = settings.outputTarget;
  switch (output.outputTarget) {
    case OutputScreen:
      ClearScreen();
      break;
    case OutputPrinter:
      PrintTopMargin(output);
      break;
    case OutputFile:
      OpenOutputFile(output, title);
      break;
    default:
      break;
  }
}

void PutLine(WorksheetOutput& output, std::string_view text) {
  switch (output.outputTarget) {
    case OutputScreen:
      WriteLine(text);
      break;
    case OutputPrinter:
      PrintLine(output, text);
      CountLine(output);
      break;
    case OutputFile:
      WriteToFile(output, std::string(text) + std::string(kLineEnd));
      break;
    default:
      break;
  }
}

void PutText(WorksheetOutput& output, std::string_view text) {
  switch (output.outputTarget) {
    case OutputScreen:
      WriteText(text);
      break;
    case OutputPrinter:
      PrintText(output, text);
      break;
    case OutputFile:
      WriteToFile(output, text);
      break;
    default:
      break;
  }
}

void SetPrinterLineWidth(WorksheetOutput& output) {
  if (!IsPrinter(output)) return;
  int32_t width = static_cast<int32_t>(output.settings->paperWidth) -
                  output.settings->rightMargin;
  if (width > kWidestLine) width = kWidestLine;
  if (width < 1) width = kDefaultLineWidth;
  printerLineWidth = width;
}

void CompressedOn(WorksheetOutput& output) {
  if (output.settings == nullptr) return;
  SendCodes(output, output.settings->compressOnCodes,
            output.settings->compressOnCount);
}

void CompressedOff(WorksheetOutput& output) {
  if (output.settings == nullptr) return;
  SendCodes(output, output.settings->compressOffCodes,
            output.settings->compressOffCount);
}

void CheckPage(WorksheetOutput& output) {
  if (!IsPrinter(output)) return;
  const RunSettings& settings = *output.settings;
  int32_t limit = static_cast<int32_t>(settings.paperHeight) -
                  settings.bottomMargin;
  if (output.pageLineCount < limit) return;
  PrintFormFeedLine(output);
  PrintTopMargin(output);
}

void CloseWorksheetOutput(WorksheetOutput& output) {
  if (IsPrinter(output)) {
    CompressedOff(output);
    PrintFormFeedLine(output);
    RunWithRetry([] { return Printer().EndJob(); });
  }
  if (output.fileOpen) {
    Files().CloseFile(output.file);
    output.fileOpen = false;
  }
  output.outputTarget = OutputNone;
}

int32_t PrinterLineWidth() { return printerLineWidth; }

void ResetPrinterLineWidth() { printerLineWidth = kDefaultLineWidth; }
