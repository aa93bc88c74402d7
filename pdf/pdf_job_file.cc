#include "pdf/pdf_job_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

struct JobName {
  std::string directory;  // with its final separator, or empty
  std::string stem;
};

JobName JobNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  JobName name;
  name.directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  name.stem = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.stem.rfind('.');
  if (dot != std::string::npos && dot > 0) name.stem.resize(dot);
  return name;
}

// The number of a job file of this name, or 0 for any other file.
int32_t JobNumberOf(std::string_view file, const std::string& stem) {
  constexpr std::string_view kSuffix = ".pdf";
  if (file.size() <= stem.size() + 1 + kSuffix.size() ||
      file.substr(0, stem.size()) != stem || file[stem.size()] != '-' ||
      file.substr(file.size() - kSuffix.size()) != kSuffix) {
    return 0;
  }
  std::string_view digits = file.substr(
      stem.size() + 1, file.size() - stem.size() - 1 - kSuffix.size());
  if (digits.size() > 9) return 0;
  int32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string PdfJobPath(const std::string& path, int32_t number) {
  JobName name = JobNameOf(path);
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%04d.pdf", static_cast<int>(number));
  return name.directory + name.stem + digits;
}

int CreatePdfJobFile(const std::string& path, std::string& jobPath) {
  JobName name = JobNameOf(path);
  int32_t highest = 0;
  DIR* directory =
      ::opendir(name.directory.empty() ? "." : name.directory.c_str());
  if (directory == nullptr) return -1;
  while (const dirent* entry = ::readdir(directory)) {
    int32_t number = JobNumberOf(entry->d_name, name.stem);
    if (number > highest) highest = number;
  }
  ::closedir(directory);
  constexpr int32_t kHighestNumber = 999999999;
  constexpr int kTries = 1000;
  for (int attempt = 0; attempt < kTries && highest < kHighestNumber;
       ++attempt) {
    ++highest;
    jobPath = PdfJobPath(path, highest);
    int descriptor = ::open(jobPath.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

bool OpenPdfSpool(PdfSpool& spool) {
  ClosePdfSpool(spool);
  spool.failed = false;
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  int descriptor = ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    // A file system without unnamed files: a named one, removed at once.
    std::string name = std::string(directory) + "/linden-pdf-XXXXXX";
    descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor >= 0) ::unlink(name.c_str());
  }
  if (descriptor < 0) return false;
  spool.file = ::fdopen(descriptor, "w+");
  if (spool.file == nullptr) {
    ::close(descriptor);
    return false;
  }
  return true;
}

bool WritePdfSpool(PdfSpool& spool, std::string_view bytes) {
  if (spool.file == nullptr || spool.failed) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), spool.file) != bytes.size()) {
    spool.failed = true;
  }
  return !spool.failed;
}

bool ReadPdfSpool(PdfSpool& spool,
                  const std::function<bool(std::string_view)>& take) {
  if (spool.file == nullptr || spool.failed) return false;
  if (std::fflush(spool.file) != 0 || std::fseek(spool.file, 0, SEEK_SET) != 0) {
    return false;
  }
  std::vector<char> piece(64 * 1024);
  for (;;) {
    const size_t got = std::fread(piece.data(), 1, piece.size(), spool.file);
    if (got > 0 && !take(std::string_view(piece.data(), got))) break;
    if (got < piece.size()) {
      const bool read = std::ferror(spool.file) == 0;
      std::fseek(spool.file, 0, SEEK_END);
      return read;
    }
  }
  std::fseek(spool.file, 0, SEEK_END);
  return false;
}

void ClosePdfSpool(PdfSpool& spool) {
  if (spool.file != nullptr) std::fclose(spool.file);
  spool.file = nullptr;
}
