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

// Sends each operation's bytes in one piece; after a failure only what the
// device did not take goes again, once the error handler has had the user
// fix the printer. The end of a worksheet ends the printer's job.
class PrinterSink : public OutputSink {
 public:
  void BeginWorksheet(std::string_view) override {}
  void Text(std::string_view text) override { pending_.append(text); }
  void LineEnd() override { pending_.append(kLineEnd); }
  void PrinterCodes(bool, std::string_view codes) override {
    pending_.append(codes);
  }
  void FormFeed() override { pending_.push_back(kFormFeed); }
  void Flush() override {
    std::string_view bytes = pending_;
    while (!bytes.empty()) {
      size_t taken = 0;
      int16_t error = Printer().Send(bytes, taken);
      if (error == 0) break;
      bytes.remove_prefix(std::min(taken, bytes.size()));
      HandleRunTimeError(error);
    }
    pending_.clear();
  }
  void EndWorksheet() override {
    RunWithRetry([] { return Printer().EndJob(); });
  }

 private:
  std::string pending_;  // the bytes of the operation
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

constexpr size_t kBatchBlockBytes = 64 * 1024;

// The output file of the run settings, opened for appending, with the
// notice on the screen for every worksheet. A failure goes to the error
// handler, which ends the run for file errors.
//
// For one worksheet the file is opened at its start and closed at its end,
// and each operation's bytes are written at the operation's end. For a
// batch it is opened at the first worksheet and closed at the end of the
// batch, and written in blocks of 64 KiB.
class FileSink : public OutputSink {
 public:
  // One worksheet, the file open in `file` while `fileOpen`.
  FileSink(const RunSettings& settings, FileHandle& file, bool& fileOpen)
      : settings_(settings), file_(file), fileOpen_(fileOpen) {}
  // A batch, the file its own.
  explicit FileSink(const RunSettings& settings)
      : settings_(settings), file_(batchFile_), fileOpen_(batchFileOpen_),
        batch_(true) {}
  ~FileSink() override {
    if (batch_) Close();
  }

  void BeginWorksheet(std::string_view title) override {
    const std::string path = TrimPathField(settings_.outputFileName);
    if (!fileOpen_) {
      const std::string databaseDir = TrimPathField(settings_.databaseDir);
      RunWithRetry(
          [&] { return OpenOutsideDatabase(path, databaseDir, file_); });
      fileOpen_ = true;
    }
    ShowFileNotice(path, title);
  }
  void Text(std::string_view text) override { pending_.append(text); }
  void LineEnd() override { pending_.append(kLineEnd); }
  void PrinterCodes(bool, std::string_view codes) override {
    pending_.append(codes);
  }
  void FormFeed() override { pending_.push_back(kFormFeed); }
  void Flush() override {
    if (!batch_ || pending_.size() >= kBatchBlockBytes) Write();
  }
  void EndWorksheet() override {
    if (!batch_) Close();
  }

  // The end of a batch: the rest written, the file closed.
  void Finish() {
    Write();
    Close();
  }

 private:
  void Write() {
    std::string_view bytes = pending_;
    while (fileOpen_ && !bytes.empty()) {
      int64_t written = 0;
      int16_t error = Files().WriteBytes(file_, bytes, written);
      if (error == 0) break;
      size_t done = written > 0 ? static_cast<size_t>(written) : 0;
      bytes.remove_prefix(std::min(done, bytes.size()));
      HandleRunTimeError(error);
    }
    pending_.clear();
  }
  void Close() {
    if (!fileOpen_) return;
    Files().CloseFile(file_);
    fileOpen_ = false;
  }

  const RunSettings& settings_;
  FileHandle batchFile_;
  bool batchFileOpen_ = false;
  FileHandle& file_;
  bool& fileOpen_;
  bool batch_ = false;
  std::string pending_;
};

}  // namespace

std::unique_ptr<OutputSink> MakeDeviceSink(const RunSettings& settings,
                                           WorksheetOutput& output) {
  switch (settings.outputTarget) {
    case OutputScreen:
      return std::make_unique<ScreenSink>();
    case OutputPrinter:
      return std::make_unique<PrinterSink>();
    case OutputFile:
      return std::make_unique<FileSink>(settings, output.file,
                                        output.fileOpen);
    default:
      return nullptr;
  }
}

BatchOutput::BatchOutput(const RunSettings& settings) {
  if (settings.outputTarget == OutputFile) {
    file_ = std::make_unique<FileSink>(settings);
  }
}

BatchOutput::~BatchOutput() = default;

OutputSink* BatchOutput::sink() { return file_.get(); }

void BatchOutput::Finish() {
  if (file_) static_cast<FileSink&>(*file_).Finish();
}
