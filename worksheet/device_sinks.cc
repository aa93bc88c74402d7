#include "worksheet/device_sinks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/pdf_document.h"
#include "platform/platform_config.h"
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

// The bytes of the operations not yet delivered: the program's own bytes
// (code page 437, CR LF, the printer codes as they are), or the same text
// in UTF-8 with LF line ends and without the printer codes.
struct PendingBytes {
  bool utf8 = false;
  std::string bytes;

  void Text(std::string_view text) {
    if (utf8) {
      AppendUtf8Text(bytes, text);
    } else {
      bytes.append(text);
    }
  }
  void LineEnd() {
    if (utf8) {
      AppendUtf8LineEnd(bytes);
    } else {
      bytes.append(kLineEnd);
    }
  }
  void PrinterCodes(std::string_view codes) {
    if (!utf8) bytes.append(codes);
  }
  void FormFeed() {
    if (utf8) {
      AppendUtf8FormFeed(bytes);
    } else {
      bytes.push_back(kFormFeed);
    }
  }
};

// Sends the bytes to the printer; after a failure only what the device did
// not take goes again, once the error handler has had the user fix the
// printer.
void SendToPrinter(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t taken = 0;
    int16_t error = Printer().Send(bytes, taken);
    if (error == 0) break;
    bytes.remove_prefix(std::min(taken, bytes.size()));
    HandleRunTimeError(error);
  }
}

// The end of the printer's job, tried again after each failure: a print
// command is handed the same job again.
void EndPrinterJob() {
  RunWithRetry([] { return Printer().EndJob(); });
}

// Sends each operation's bytes in one piece (the program's own, or for
// `printer format = text` UTF-8); after a failure only what the device did
// not take goes again. The end of a worksheet ends the printer's job.
class PrinterSink : public OutputSink {
 public:
  explicit PrinterSink(bool utf8) { pending_.utf8 = utf8; }
  void BeginWorksheet(std::string_view) override {}
  void Text(std::string_view text) override { pending_.Text(text); }
  void LineEnd() override { pending_.LineEnd(); }
  void PrinterCodes(bool, std::string_view codes) override {
    pending_.PrinterCodes(codes);
  }
  void FormFeed() override { pending_.FormFeed(); }
  void Flush() override {
    SendToPrinter(pending_.bytes);
    pending_.bytes.clear();
  }
  void EndWorksheet() override { EndPrinterJob(); }

 private:
  PendingBytes pending_;  // the bytes of the operation
};

// One print job as one PDF document, laid out from what the printer would
// be told: the text of each printed line, line ends, form feeds and the
// compressed-printing switch, which follows the codes the channel sends
// (a printer told no code prints normally). The document is made at the
// end of the worksheet and sent whole; when it cannot be made, the printer
// counts as not on and it is made again after the key.
class PdfPrinterSink : public OutputSink {
 public:
  PdfPrinterSink(const RunSettings& settings, PaperSize paper)
      : settings_(settings), paper_(paper) {}

  void BeginWorksheet(std::string_view title) override {
    layout_.paper = paper_;
    layout_.pageLines = settings_.paperHeight;
    layout_.title = std::string(title);
    steps_.clear();
  }
  void Text(std::string_view text) override { AddPdfText(steps_, text); }
  void LineEnd() override { steps_.push_back({PdfStepKind::kLineEnd, {}}); }
  void PrinterCodes(bool compressedOn, std::string_view) override {
    steps_.push_back({compressedOn ? PdfStepKind::kCompressedOn
                                   : PdfStepKind::kCompressedOff,
                      {}});
  }
  void FormFeed() override { steps_.push_back({PdfStepKind::kFormFeed, {}}); }
  void Flush() override {}
  void EndWorksheet() override {
    std::string pdf;
    RunWithRetry([&] {
      PdfDocument document;
      pdf = MakePdfDocument(steps_, layout_, document);
      return pdf.empty() ? kErrorDeviceTimeout : int16_t{0};
    });
    steps_.clear();
    SendToPrinter(pdf);
    EndPrinterJob();
  }

 private:
  const RunSettings& settings_;
  PaperSize paper_;
  PdfLayout layout_;
  PdfJob steps_;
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
// notice on the screen for every worksheet; in UTF-8 for `file encoding =
// utf-8`. A failure goes to the error handler, which ends the run for file
// errors.
//
// For one worksheet the file is opened at its start and closed at its end,
// and each operation's bytes are written at the operation's end. For a
// batch it is opened at the first worksheet and closed at the end of the
// batch, and written in blocks of 64 KiB.
class FileSink : public OutputSink {
 public:
  // One worksheet, the file open in `file` while `fileOpen`.
  FileSink(const RunSettings& settings, bool utf8, FileHandle& file,
           bool& fileOpen)
      : settings_(settings), file_(file), fileOpen_(fileOpen) {
    pending_.utf8 = utf8;
  }
  // A batch, the file its own.
  FileSink(const RunSettings& settings, bool utf8)
      : settings_(settings), file_(batchFile_), fileOpen_(batchFileOpen_),
        batch_(true) {
    pending_.utf8 = utf8;
  }
  ~FileSink() override {
    if (batch_) Close();
  }

  void BeginWorksheet(std::string_view title) override {
    const std::string path = TrimPathField(settings_.outputFileName);
    if (!fileOpen_) {
      const std::string databaseDir(RunDatabaseDir(settings_));
      RunWithRetry(
          [&] { return OpenOutsideDatabase(path, databaseDir, file_); });
      fileOpen_ = true;
    }
    ShowFileNotice(path, title);
  }
  void Text(std::string_view text) override { pending_.Text(text); }
  void LineEnd() override { pending_.LineEnd(); }
  void PrinterCodes(bool, std::string_view codes) override {
    pending_.PrinterCodes(codes);
  }
  void FormFeed() override { pending_.FormFeed(); }
  void Flush() override {
    if (!batch_ || pending_.bytes.size() >= kBatchBlockBytes) Write();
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
    std::string_view bytes = pending_.bytes;
    while (fileOpen_ && !bytes.empty()) {
      int64_t written = 0;
      int16_t error = Files().WriteBytes(file_, bytes, written);
      if (error == 0) break;
      size_t done = written > 0 ? static_cast<size_t>(written) : 0;
      bytes.remove_prefix(std::min(done, bytes.size()));
      HandleRunTimeError(error);
    }
    pending_.bytes.clear();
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
  PendingBytes pending_;
};

// The printer is told the database's files and their names, so that a
// printer file that is one of them, or bears one of their names in any
// case, is refused before anything is created or written.
void ProtectDatabaseFromPrinter(const RunSettings& settings) {
  if (InstalledPrinter() == nullptr) return;
  Printer().ProtectNames(
      [](std::string_view path) { return IsDatabaseFileName(path); });
  Printer().ProtectFiles(
      [databaseDir = std::string(RunDatabaseDir(settings))](
          const FileIdentity& identity) {
        return IsDatabaseFile(databaseDir, identity);
      });
}

bool FileInUtf8() {
  return InstalledOutputForms().fileEncoding == FileEncoding::kUtf8;
}

}  // namespace

std::unique_ptr<OutputSink> MakeDeviceSink(const RunSettings& settings,
                                           WorksheetOutput& output) {
  switch (settings.outputTarget) {
    case OutputScreen:
      return std::make_unique<ScreenSink>();
    case OutputPrinter:
      ProtectDatabaseFromPrinter(settings);
      switch (InstalledOutputForms().printerFormat) {
        case PrinterFormat::kPdf:
          return std::make_unique<PdfPrinterSink>(
              settings, InstalledOutputForms().paper);
        case PrinterFormat::kText:
          return std::make_unique<PrinterSink>(true);
        case PrinterFormat::kRaw:
          break;
      }
      return std::make_unique<PrinterSink>(false);
    case OutputFile:
      return std::make_unique<FileSink>(settings, FileInUtf8(), output.file,
                                        output.fileOpen);
    default:
      return nullptr;
  }
}

BatchOutput::BatchOutput(const RunSettings& settings) {
  if (settings.outputTarget == OutputFile) {
    file_ = std::make_unique<FileSink>(settings, FileInUtf8());
  }
}

BatchOutput::~BatchOutput() = default;

OutputSink* BatchOutput::sink() { return file_.get(); }

void BatchOutput::Finish() {
  if (file_) static_cast<FileSink&>(*file_).Finish();
}
