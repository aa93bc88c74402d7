#include "worksheet/device_sinks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/run_time_error.h"
#include "ui/screen_colours.h"
#include "ui/console.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = '\x0c';

// Lines as the screen writes them: wrapped at column 80, scrolled at the
// bottom. The printer codes and form feeds are the printer's.
class ScreenSink : public OutputSink {
 public:
  void BeginWorksheet(std::string_view) override { ClearScreen(); }
  void Text(std::string_view text) override { WriteText(text); }
  void LineEnd() override { WriteLineEnd(); }
  void PrinterCodes(bool, std::string_view) override {}
  void FormFeed() override {}
  void Flush() override {}
  void EndWorksheet() override {}
};

// The bytes of one operation, gathered for a device that takes them in
// one piece.
class GatheringSink : public OutputSink {
 public:
  void Text(std::string_view text) override { pending_.append(text); }
  void LineEnd() override { pending_.append(kLineEnd); }
  void PrinterCodes(bool, std::string_view codes) override {
    pending_.append(codes);
  }
  void FormFeed() override { pending_.push_back(kFormFeed); }
  void Flush() override {
    if (pending_.empty()) return;
    Deliver(pending_);
    pending_.clear();
  }

 protected:
  virtual void Deliver(std::string_view bytes) = 0;

 private:
  std::string pending_;
};

// Sends each operation's bytes; after a failure only what the device did
// not take goes again, once the error handler has had the user fix the
// printer. The end of a worksheet ends the printer's job.
class PrinterSink : public GatheringSink {
 public:
  void BeginWorksheet(std::string_view) override {}
  void EndWorksheet() override {
    RunWithRetry([] { return Printer().EndJob(); });
  }

 private:
  void Deliver(std::string_view bytes) override {
    while (!bytes.empty()) {
      size_t taken = 0;
      int16_t error = Printer().Send(bytes, taken);
      if (error == 0) return;
      bytes.remove_prefix(std::min(taken, bytes.size()));
      HandleRunTimeError(error);
    }
  }
};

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

// The output file of the run settings, opened for appending for one
// worksheet, with the notice on the screen; each operation's bytes are
// written at its end. A failure goes to the error handler, which ends the
// run for file errors.
class FileSink : public GatheringSink {
 public:
  explicit FileSink(WorksheetOutput& output) : output_(output) {}

  void BeginWorksheet(std::string_view title) override {
    const std::string path = TrimPathField(output_.settings->outputFileName);
    const std::string databaseDir =
        TrimPathField(output_.settings->databaseDir);
    RunWithRetry(
        [&] { return OpenOutsideDatabase(path, databaseDir, output_.file); });
    output_.fileOpen = true;
    ShowFileNotice(path, title);
  }
  void EndWorksheet() override {
    if (!output_.fileOpen) return;
    Files().CloseFile(output_.file);
    output_.fileOpen = false;
  }

 private:
  void Deliver(std::string_view bytes) override {
    if (!output_.fileOpen) return;
    while (!bytes.empty()) {
      int64_t written = 0;
      int16_t error = Files().WriteBytes(output_.file, bytes, written);
      if (error == 0) return;
      size_t done = written > 0 ? static_cast<size_t>(written) : 0;
      bytes.remove_prefix(std::min(done, bytes.size()));
      HandleRunTimeError(error);
    }
  }

  WorksheetOutput& output_;
};

}  // namespace

std::unique_ptr<OutputSink> MakeDeviceSink(int16_t outputTarget,
                                           WorksheetOutput& output) {
  switch (outputTarget) {
    case OutputScreen:
      return std::make_unique<ScreenSink>();
    case OutputPrinter:
      return std::make_unique<PrinterSink>();
    case OutputFile:
      return std::make_unique<FileSink>(output);
    default:
      return nullptr;
  }
}
