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

#include "platform/pdf_document.h"
#include "platform/print_command.h"
#include "platform/printer_write.h"
#include "platform/run_time_error.h"

namespace {

constexpr unsigned kParallelPortMajor = 6;

PrintedPdfJobs printedPdfJobs;

void NotePdfJob(std::string last, bool toCommand) {
  ++printedPdfJobs.count;
  printedPdfJobs.last = std::move(last);
  printedPdfJobs.toCommand = toCommand;
}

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

// 0 when the printer may write to the file it opened, else the error of
// the refusal: 70 for a protected file, 75 for a terminal where a file was
// configured (a device may be a serial line).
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

// Collects each worksheet and hands it to the command at the end of the
// job; a failed job is kept for the retry.
class CommandPrinter : public PrinterDevice {
 public:
  explicit CommandPrinter(const PrinterTarget& target)
      : command_(target.target),
        timeoutMilliseconds_(target.commandMilliseconds),
        pdf_(target.format == PrinterFormat::kPdf) {}

  int16_t Send(std::string_view bytes, size_t& taken) override {
    job_.append(bytes);
    taken = bytes.size();
    return 0;
  }

  int16_t EndJob() override {
    if (job_.empty()) return 0;
    if (!RunPrintCommand(command_, job_, timeoutMilliseconds_)) {
      return kErrorDeviceTimeout;
    }
    job_.clear();
    if (pdf_) NotePdfJob(CommandName(command_), true);
    return 0;
  }

 private:
  std::string command_;
  int32_t timeoutMilliseconds_;
  bool pdf_;
  std::string job_;
};

// The file target with PDF jobs: each job is collected and, at its end,
// written to a file of its own beside the target's path. The file is
// created at the first attempt; after a failure the same job is written
// into the same file again, whole.
class PdfJobFilePrinter : public PrinterDevice {
 public:
  explicit PdfJobFilePrinter(const PrinterTarget& target)
      : path_(target.target) {}

  int16_t Send(std::string_view bytes, size_t& taken) override {
    job_.append(bytes);
    taken = bytes.size();
    return 0;
  }

  int16_t EndJob() override {
    if (job_.empty()) return 0;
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
    size_t taken = 0;
    bool written = WritePrinterBytes(descriptor, job_, 0, false, taken) == 0;
    if (::close(descriptor) != 0) written = false;
    if (!written) return kErrorDeviceTimeout;
    job_.clear();
    NotePdfJob(std::move(jobPath_), false);
    jobPath_.clear();
    return 0;
  }

  void ProtectFiles(ProtectedFileTest isProtected) override {
    isProtected_ = std::move(isProtected);
  }

 private:
  std::string path_;
  std::string job_;
  std::string jobPath_;  // the job's file, once created
  ProtectedFileTest isProtected_;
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
      if (target.format == PrinterFormat::kPdf) {
        return std::make_unique<PdfJobFilePrinter>(target);
      }
      return std::make_unique<FilePrinter>(target, false);
    case PrinterKind::kCommand:
      return std::make_unique<CommandPrinter>(target);
    case PrinterKind::kNone:
      break;
  }
  return std::make_unique<NoPrinter>();
}
