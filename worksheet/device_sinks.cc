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

// The bytes of one operation, gathered for a device that takes them in
// one piece: the program's own bytes (code page 437, CR LF, the printer
// codes as they are), or the same text in UTF-8 with LF line ends and
// without the printer codes.
class GatheringSink : public OutputSink {
 public:
  explicit GatheringSink(bool utf8) : utf8_(utf8) {}

  void Text(std::string_view text) override {
    if (utf8_) {
      AppendUtf8Text(pending_, text);
    } else {
      pending_.append(text);
    }
  }
  void LineEnd() override {
    if (utf8_) {
      AppendUtf8LineEnd(pending_);
    } else {
      pending_.append(kLineEnd);
    }
  }
  void PrinterCodes(bool, std::string_view codes) override {
    if (!utf8_) pending_.append(codes);
  }
  void FormFeed() override {
    if (utf8_) {
      AppendUtf8FormFeed(pending_);
    } else {
      pending_.push_back(kFormFeed);
    }
  }
  void Flush() override {
    if (pending_.empty()) return;
    Deliver(pending_);
    pending_.clear();
  }

 protected:
  virtual void Deliver(std::string_view bytes) = 0;

 private:
  bool utf8_;
  std::string pending_;
};

// Sends the bytes to the printer; after a failure only what the device did
// not take goes again, once the error handler has had the user fix the
// printer.
void SendToPrinter(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t taken = 0;
    int16_t error = Printer().Send(bytes, taken);
    if (error == 0) return;
    bytes.remove_prefix(std::min(taken, bytes.size()));
    HandleRunTimeError(error);
  }
}

// The end of the printer's job, tried again after each failure: a print
// command is handed the same job again.
void EndPrinterJob() {
  RunWithRetry([] { return Printer().EndJob(); });
}

// Sends each operation's bytes as the worksheet goes on (in the program's
// own bytes, or for `printer format = text` in UTF-8). The end of a
// worksheet ends the printer's job.
class PrinterSink : public GatheringSink {
 public:
  explicit PrinterSink(bool utf8) : GatheringSink(utf8) {}
  void BeginWorksheet(std::string_view) override {}
  void EndWorksheet() override { EndPrinterJob(); }

 private:
  void Deliver(std::string_view bytes) override { SendToPrinter(bytes); }
};

// One print job as one PDF document, laid out from what the printer would
// be told: the text of each printed line, line ends, form feeds and the
// compressed-printing switch, which follows the codes the channel sends.
// The document is made at the end of the worksheet and sent whole; when it
// cannot be made, the printer counts as not on and it is made again after
// the key.
class PdfPrinterSink : public OutputSink {
 public:
  PdfPrinterSink(WorksheetOutput& output, PaperSize paper)
      : output_(output), paper_(paper) {}

  void BeginWorksheet(std::string_view title) override {
    layout_.paper = paper_;
    layout_.pageLines = output_.settings->paperHeight;
    layout_.title = std::string(title);
    steps_.clear();
  }
  void Text(std::string_view text) override {
    if (!steps_.empty() && steps_.back().kind == Step::kText) {
      steps_.back().text.append(text);
    } else {
      steps_.push_back({Step::kText, std::string(text)});
    }
  }
  void LineEnd() override { steps_.push_back({Step::kLineEnd, {}}); }
  void PrinterCodes(bool compressedOn, std::string_view) override {
    steps_.push_back(
        {compressedOn ? Step::kCompressedOn : Step::kCompressedOff, {}});
  }
  void FormFeed() override { steps_.push_back({Step::kFormFeed, {}}); }
  void Flush() override {}
  void EndWorksheet() override {
    std::string pdf;
    RunWithRetry([&] {
      pdf = MakePdf();
      return pdf.empty() ? kErrorDeviceTimeout : int16_t{0};
    });
    steps_.clear();
    SendToPrinter(pdf);
    EndPrinterJob();
  }

 private:
  struct Step {
    enum Kind { kText, kLineEnd, kFormFeed, kCompressedOn, kCompressedOff };
    Kind kind;
    std::string text;
  };

  std::string MakePdf() const {
    PdfDocument document;
    BeginPdfDocument(document, layout_);
    for (const Step& step : steps_) {
      switch (step.kind) {
        case Step::kText:
          PdfText(document, step.text);
          break;
        case Step::kLineEnd:
          PdfLineEnd(document);
          break;
        case Step::kFormFeed:
          PdfFormFeed(document);
          break;
        case Step::kCompressedOn:
        case Step::kCompressedOff:
          PdfCompressed(document, step.kind == Step::kCompressedOn);
          break;
      }
    }
    return EndPdfDocument(document);
  }

  WorksheetOutput& output_;
  PaperSize paper_;
  PdfLayout layout_;
  std::vector<Step> steps_;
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
// written at its end (for `file encoding = utf-8` in UTF-8). A failure
// goes to the error handler, which ends the run for file errors.
class FileSink : public GatheringSink {
 public:
  FileSink(WorksheetOutput& output, bool utf8)
      : GatheringSink(utf8), output_(output) {}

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
  const OutputForms& forms = InstalledOutputForms();
  switch (outputTarget) {
    case OutputScreen:
      return std::make_unique<ScreenSink>();
    case OutputPrinter:
      switch (forms.printerFormat) {
        case PrinterFormat::kPdf:
          return std::make_unique<PdfPrinterSink>(output, forms.paper);
        case PrinterFormat::kText:
          return std::make_unique<PrinterSink>(true);
        case PrinterFormat::kRaw:
          break;
      }
      return std::make_unique<PrinterSink>(false);
    case OutputFile:
      return std::make_unique<FileSink>(
          output, forms.fileEncoding == FileEncoding::kUtf8);
    default:
      return nullptr;
  }
}
