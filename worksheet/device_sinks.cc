// SPDX-License-Identifier: MIT
#include "worksheet/device_sinks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "pdf/pdf_library.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/job_spool.h"
#include "platform/platform_config.h"
#include "platform/printer.h"
#include "platform/run_time_error.h"
#include "ui/screen_colours.h"
#include "ui/console.h"
#include "worksheet/output_encoder.h"
#include "worksheet/pdf_sink.h"

namespace {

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

// The bytes of the operations not yet delivered, in the device's form.
struct PendingBytes {
  ByteForm form = ByteForm::kCp437;
  std::string bytes;

  void Text(std::string_view text) { EncodeText(form, bytes, text); }
  void LineEnd() { EncodeLineEnd(form, bytes); }
  void PrinterCodes(std::string_view codes) {
    EncodePrinterCodes(form, bytes, codes);
  }
  void FormFeed() { EncodeFormFeed(form, bytes); }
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
  explicit PrinterSink(ByteForm form) {
    pending_.form = form;
    printerLineWidth = Printer().lineWidth;
  }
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
  void EndWorksheet() override {
    Printer().lineWidth = printerLineWidth;
    EndPrinterJob();
  }

 private:
  PendingBytes pending_;  // the bytes of the operation
};

// The job of the PDF printer: its spool, and the sink that draws it.
struct PdfPrinterJob {
  ~PdfPrinterJob() { CloseJobSpool(spool); }
  JobSpool spool;
  OutputSink* sink = nullptr;
};

// A spool for the job's document, tried again after each failure to begin
// (cairo, FreeType or the font missing, no temporary file).
PdfWriter OpenPdfPrinterJob(PdfPrinterJob& job) {
  RunWithRetry([&job] {
    return PdfUnavailable().empty() && OpenJobSpool(job.spool)
               ? int16_t{0}
               : kErrorDeviceTimeout;
  });
  return [&job](std::string_view bytes) {
    return AppendJobSpool(job.spool, bytes);
  };
}

// The finished document from its spool to the printer, the end of the job
// tried again after each failure; a document that failed is reported once.
void SendPdfPrinterJob(PdfPrinterJob& job, bool made) {
  Printer().lineWidth = job.sink->printerLineWidth;
  if (made) {
    made = ReadJobSpool(job.spool, [](std::string_view piece) {
      SendToPrinter(piece);
      return true;
    });
  }
  CloseJobSpool(job.spool);
  if (!made) {
    HandleRunTimeError(kErrorDeviceTimeout);
    return;
  }
  EndPrinterJob();
}

// One print job as one PDF document per worksheet, drawn as the worksheet
// goes into a spool file and sent from there at its end, so that the
// device can be sent it again whole after a failure. When the document
// cannot be begun the printer counts as not on, and it is tried again
// after the key; a document that fails while it is drawn (memory, a full
// disk) is reported the same way once, and not printed.
std::unique_ptr<OutputSink> MakePdfPrinterSink(const RunSettings& settings,
                                               PaperSize paper) {
  auto job = std::make_shared<PdfPrinterJob>();
  auto sink = std::make_unique<PdfSink>(
      settings, paper, PdfDocuments::kOnePerWorksheet, true,
      PdfJobHooks{[job] { return OpenPdfPrinterJob(*job); },
                  [job](bool made) { SendPdfPrinterJob(*job, made); }});
  sink->printerLineWidth = Printer().lineWidth;
  job->sink = sink.get();
  return sink;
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
  // `batch`: for a batch of worksheets, else for one.
  FileSink(const RunSettings& settings, ByteForm form, bool batch)
      : settings_(settings), batch_(batch) {
    pending_.form = form;
  }
  ~FileSink() override { Close(); }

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
  FileHandle file_;
  bool fileOpen_ = false;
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

ByteForm FileForm() {
  return InstalledOutputForms().fileEncoding == FileEncoding::kUtf8
             ? ByteForm::kUtf8
             : ByteForm::kCp437;
}

}  // namespace

std::unique_ptr<OutputSink> MakeDeviceSink(const RunSettings& settings) {
  switch (settings.outputTarget) {
    case OutputScreen:
      return std::make_unique<ScreenSink>();
    case OutputPrinter:
      ProtectDatabaseFromPrinter(settings);
      switch (InstalledOutputForms().printerFormat) {
        case PrinterFormat::kPdf:
          return MakePdfPrinterSink(settings, InstalledOutputForms().paper);
        case PrinterFormat::kText:
          return std::make_unique<PrinterSink>(ByteForm::kUtf8);
        case PrinterFormat::kRaw:
          break;
      }
      return std::make_unique<PrinterSink>(ByteForm::kCp437);
    case OutputFile:
      return std::make_unique<FileSink>(settings, FileForm(), false);
    default:
      return nullptr;
  }
}

BatchOutput::BatchOutput(const RunSettings& settings) {
  if (settings.outputTarget == OutputFile) {
    file_ = std::make_unique<FileSink>(settings, FileForm(), true);
  }
}

BatchOutput::~BatchOutput() = default;

OutputSink* BatchOutput::sink() { return file_.get(); }

void BatchOutput::Finish() {
  if (file_) static_cast<FileSink&>(*file_).Finish();
}
