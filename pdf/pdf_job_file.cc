// SPDX-License-Identifier: MIT
#include "pdf/pdf_job_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Creates the numbered PDF file of a print job beside a given path: printed.prn leads to
// printed-0001.pdf, then printed-0002.pdf. CreatePdfJobFile reads the directory for the highest
// number in use and tries the ones after it until a new file can be made. Scanning and naming both
// split the path with JobNameOf, so they agree on the directory and stem.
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
  // A dot at the very start is no extension: ".prn" stays whole instead of leaving an empty stem.
  if (dot != std::string::npos && dot > 0) name.stem.resize(dot);
  return name;
}

// The number of a job file of this name, or 0 for any other file.
int32_t JobNumberOf(std::string_view file, const std::string& stem) {
  constexpr std::string_view kSuffix = ".pdf";
  // Requires at least one digit, and keeps the index of the dash within the name.
  if (file.size() <= stem.size() + 1 + kSuffix.size() ||
      file.substr(0, stem.size()) != stem || file[stem.size()] != '-' ||
      file.substr(file.size() - kSuffix.size()) != kSuffix) {
    return 0;
  }
  std::string_view digits = file.substr(
      stem.size() + 1, file.size() - stem.size() - 1 - kSuffix.size());
  // Nine digits reach 999,999,999 at most, which fits an int32_t.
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
  // The limit keeps numbers to the nine digits JobNumberOf can read back.
  for (int attempt = 0; attempt < kTries && highest < kHighestNumber;
       ++attempt) {
    ++highest;
    jobPath = PdfJobPath(path, highest);
    // O_EXCL fails if the file exists, so a job made since the scan is not overwritten; the next
    // number is tried.
    int descriptor = ::open(jobPath.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Any other error would recur with the next number, so it goes to the caller with errno as
    // open left it.
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}
