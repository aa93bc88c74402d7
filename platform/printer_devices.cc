// SPDX-License-Identifier: MIT
#include "platform/printer_devices.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/job_spool.h"
#include "platform/print_command.h"
#include "platform/printer_write.h"
#include "platform/run_time_error.h"

namespace {

constexpr unsigned kParallelPortMajor = 6;

PrintedPdfJobs printedPdfJobs;

// The command's own name: its first word ("lp" of "lp -d Office").
std::string CommandName(std::string_view command) {
  const size_t start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const size_t end = command.find_first_of(" \t", start);
  return std::string(command.substr(start, end - start));
}
constexpr unsigned kUsbPrinterMajor = 180;

// Printer port ioctls are only sent to the printer drivers themselves: on
// another device the same numbers could mean something else.
bool IsPrinterPort(int descriptor) {
  struct stat info;
  if (::fstat(descriptor, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  unsigned major = major(info.st_rdev);
  return major == kParallelPortMajor || major == kUsbPrinterMajor;
}

}  // namespace

void NotePdfJob(std::string last, bool toCommand) {
  ++printedPdfJobs.count;
  printedPdfJobs.last = std::move(last);
  printedPdfJobs.toCommand = toCommand;
}

int16_t CheckOpenedFile(int descriptor, bool isDevice,
                        const ProtectedFileTest& isProtected) {
  struct stat info;
  if (::fstat(descriptor, &info) != 0) return kErrorDeviceTimeout;
  const FileIdentity identity{static_cast<uint64_t>(info.st_dev),
                              static_cast<uint64_t>(info.st_ino)};
  if (isProtected && isProtected(identity)) return kErrorPermissionDenied;
  if (!isDevice && ::isatty(descriptor) == 1) return kErrorPathFileAccess;
  return 0;
}

namespace {

// Opens the printer's file for appending. A missing one is created when
// `create` is set, but never through a link at its name: a dangling link
// would have the file made wherever it points.
int OpenForAppending(const std::string& path, bool create) {
  const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const int descriptor = ::open(path.c_str(), flags);
  if (descriptor >= 0 || !create || errno != ENOENT) return descriptor;
  return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
}

// A device file or an append file, opened at the first bytes of a job and
// closed at its end, or after a failure so that the retry opens it again.
class FilePrinter : public PrinterDevice {
 public:
  FilePrinter(const PrinterTarget& target, bool isDevice)
      : path_(target.target),
        isDevice_(isDevice),
        waitMilliseconds_(target.waitMilliseconds) {}
  ~FilePrinter() override { Close(); }

  int16_t Send(std::string_view bytes, size_t& taken) override {
    taken = 0;
    if (descriptor_ < 0) {
      const int16_t refused = Open();
      if (refused != 0) return refused;
    }
    int16_t error = WritePrinterBytes(descriptor_, bytes, waitMilliseconds_,
                                      isPort_, taken);
    if (error != 0) Close();
    if (error == kErrorOutOfPaper && !isDevice_) error = kErrorDeviceTimeout;
    return error;
  }

  int16_t EndJob() override {
    Close();
    return 0;
  }

  void ProtectFiles(ProtectedFileTest isProtected) override {
    isProtected_ = std::move(isProtected);
  }

  void ProtectNames(ProtectedNameTest isProtectedName) override {
    isProtectedName_ = std::move(isProtectedName);
  }

 private:
  // 0, 24 when the file cannot be opened, or 70 (a protected name, before
  // anything is opened or created) or the refusal of the file opened.
  int16_t Open() {
    if (isProtectedName_ && isProtectedName_(path_)) {
      return kErrorPermissionDenied;
    }
    descriptor_ = OpenForAppending(path_, !isDevice_);
    if (descriptor_ < 0) return kErrorDeviceTimeout;
    const int16_t refused =
        CheckOpenedFile(descriptor_, isDevice_, isProtected_);
    if (refused != 0) {
      Close();
      return refused;
    }
    isPort_ = isDevice_ && IsPrinterPort(descriptor_);
    if (isPort_) ::ioctl(descriptor_, LPABORT, 1);
    return 0;
  }

  void Close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
  }

  std::string path_;
  bool isDevice_;
  int32_t waitMilliseconds_;
  int descriptor_ = -1;
  bool isPort_ = false;
  ProtectedFileTest isProtected_;
  ProtectedNameTest isProtectedName_;
};

// Collects each worksheet in a spool file and hands it to the command at
// the end of the job; a failed job is kept there for the retry.
class CommandPrinter : public PrinterDevice {
 public:
  explicit CommandPrinter(const PrinterTarget& target)
      : command_(target.target),
        timeoutMilliseconds_(target.commandMilliseconds),
        pdf_(target.format == PrinterFormat::kPdf) {}

  ~CommandPrinter() override { CloseJobSpool(job_); }

  int16_t Send(std::string_view bytes, size_t& taken) override {
    return SendToJobSpool(job_, bytes, taken) ? 0 : kErrorDeviceTimeout;
  }

  int16_t EndJob() override {
    if (job_.size == 0) return 0;
    const bool printed = MapJobSpool(job_, [this](std::string_view job) {
      return RunPrintCommand(command_, job, timeoutMilliseconds_);
    });
    if (!printed) return kErrorDeviceTimeout;
    EmptyJobSpool(job_);
    if (pdf_) NotePdfJob(CommandName(command_), true);
    return 0;
  }

 private:
  std::string command_;
  int32_t timeoutMilliseconds_;
  bool pdf_;
  JobSpool job_;  // the job, until the command has taken it
};

class NoPrinter : public PrinterDevice {
 public:
  int16_t Send(std::string_view, size_t& taken) override {
    taken = 0;
    return kErrorDeviceTimeout;
  }
  int16_t EndJob() override { return 0; }
};

}  // namespace

PrintedPdfJobs TakePrintedPdfJobs() {
  return std::exchange(printedPdfJobs, PrintedPdfJobs{});
}

std::unique_ptr<PrinterDevice> MakePrinterDevice(const PrinterTarget& target) {
  switch (target.kind) {
    case PrinterKind::kDevice:
      return std::make_unique<FilePrinter>(target, true);
    case PrinterKind::kFile:
      return std::make_unique<FilePrinter>(target, false);
    case PrinterKind::kCommand:
      return std::make_unique<CommandPrinter>(target);
    case PrinterKind::kNone:
      break;
  }
  return std::make_unique<NoPrinter>();
}
