// SPDX-License-Identifier: MIT
#include "platform/job_spool.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// This bounds the memory a reading takes: ReadJobSpool reuses one buffer of this size however long
// the job is.
constexpr size_t kPieceBytes = 64 * 1024;

// The result is -1 when both ways of making the file fail. An empty TMPDIR counts as unset.
int MakeTemporaryFile() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  int descriptor = ::open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  // A file system without unnamed files: a named one, removed at once.
  std::string name = std::string(directory) + "/linden-job-XXXXXX";
  descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the file alive without its name, so closing it frees the space.
  if (descriptor >= 0) ::unlink(name.c_str());
  return descriptor;
}

}  // namespace

bool OpenJobSpool(JobSpool& spool) {
  CloseJobSpool(spool);
  spool.descriptor = MakeTemporaryFile();
  return spool.descriptor >= 0;
}

bool AppendJobSpool(JobSpool& spool, std::string_view bytes) {
  if (spool.descriptor < 0) return false;
  while (!bytes.empty()) {
    // The offset comes from `size`, not from the file's own position. Of 100 bytes, a first write
    // taking 60 moves both `size` and the view on by 60, and the next asks for the other 40.
    const ssize_t n =
        ::pwrite(spool.descriptor, bytes.data(), bytes.size(), spool.size);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure; otherwise the loop could spin without progress.
    if (n <= 0) return false;
    spool.size += n;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SendToJobSpool(JobSpool& spool, std::string_view bytes, size_t& taken) {
  taken = 0;
  if (spool.descriptor < 0 && !OpenJobSpool(spool)) return false;
  // Read after the opening, which resets `size` to 0.
  const int64_t before = spool.size;
  const bool added = AppendJobSpool(spool, bytes);
  taken = static_cast<size_t>(spool.size - before);
  return added;
}

bool ReadJobSpool(const JobSpool& spool, const SpoolReader& take) {
  if (spool.descriptor < 0) return false;
  std::vector<char> piece(kPieceBytes);
  for (int64_t at = 0; at < spool.size;) {
    const ssize_t n = ::pread(spool.descriptor, piece.data(), piece.size(), at);
    if (n < 0 && errno == EINTR) continue;
    // The file ended before `size` or could not be read; pieces already handed to `take` are not
    // taken back.
    if (n <= 0) return false;
    if (!take(std::string_view(piece.data(), static_cast<size_t>(n)))) {
      return false;
    }
    at += n;
  }
  return true;
}

bool MapJobSpool(const JobSpool& spool, const SpoolReader& use) {
  if (spool.descriptor < 0) return false;
  // mmap refuses a length of zero, so an empty job goes to `use` as an empty view.
  if (spool.size == 0) return use({});
  const size_t size = static_cast<size_t>(spool.size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, spool.descriptor, 0);
  if (mapped == MAP_FAILED) return false;
  // The view is valid only during this call, because the mapping is removed right after it.
  const bool used = use(std::string_view(static_cast<const char*>(mapped), size));
  ::munmap(mapped, size);
  return used;
}

void EmptyJobSpool(JobSpool& spool) {
  if (spool.descriptor >= 0 && ::ftruncate(spool.descriptor, 0) != 0) {
    // The next job is written from the start all the same; the old bytes
    // past its end are never read.
  }
  spool.size = 0;
}

void CloseJobSpool(JobSpool& spool) {
  if (spool.descriptor >= 0) ::close(spool.descriptor);
  // The descriptor goes back to -1, so closing twice does no harm.
  spool = JobSpool{};
}
