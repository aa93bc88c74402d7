// SPDX-License-Identifier: MIT
#include "pdf/pdf_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "pdf/pdf_job_file.h"
#include "platform/job_spool.h"
#include "platform/printer_devices.h"
#include "platform/printer_write.h"
#include "platform/run_time_error.h"

namespace {

// The file target with PDF jobs: each job is collected in a spool file
// and, at its end, written to a file of its own beside the target's path.
// The file is created at the first attempt; after a failure the same job
// is written into the same file again, whole.
class PdfJobFilePrinter : public PrinterDevice {
 public:
  explicit PdfJobFilePrinter(const PrinterTarget& target)
      : path_(target.target) {}

  ~PdfJobFilePrinter() override { CloseJobSpool(job_); }

  int16_t Send(std::string_view bytes, size_t& taken) override {
    return SendToJobSpool(job_, bytes, taken) ? 0 : kErrorDeviceTimeout;
  }

  int16_t EndJob() override {
    if (job_.size == 0) return 0;
    int descriptor = -1;
    if (jobPath_.empty()) {
      descriptor = CreatePdfJobFile(path_, jobPath_);
      if (descriptor < 0) jobPath_.clear();
    } else {
      // Emptied only once it is known to be the job's own file.
      descriptor = ::open(jobPath_.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    }
    if (descriptor < 0) return kErrorDeviceTimeout;
    const int16_t refused = CheckOpenedFile(descriptor, false, isProtected_);
    if (refused != 0) {
      ::close(descriptor);
      return refused;
    }
    if (::ftruncate(descriptor, 0) != 0) {
      ::close(descriptor);
      return kErrorDeviceTimeout;
    }
    bool written = ReadJobSpool(job_, [descriptor](std::string_view piece) {
      size_t taken = 0;
      return WritePrinterBytes(descriptor, piece, 0, false, taken) == 0;
    });
    if (::close(descriptor) != 0) written = false;
    if (!written) return kErrorDeviceTimeout;
    EmptyJobSpool(job_);
    NotePdfJob(std::move(jobPath_), false);
    jobPath_.clear();
    return 0;
  }

  void ProtectFiles(ProtectedFileTest isProtected) override {
    isProtected_ = std::move(isProtected);
  }

 private:
  std::string path_;
  JobSpool job_;  // the job, until it is written
  std::string jobPath_;  // the job's file, once created
  ProtectedFileTest isProtected_;
};

}  // namespace

std::unique_ptr<PrinterDevice> MakeHostPrinter(const PrinterTarget& target) {
  if (target.kind == PrinterKind::kFile &&
      target.format == PrinterFormat::kPdf) {
    return std::make_unique<PdfJobFilePrinter>(target);
  }
  return MakePrinterDevice(target);
}
