// SPDX-License-Identifier: MIT
// A print job kept in a temporary file while it is made and until the
// printer has taken it, so that a refused job can be sent again whole
// without being held in memory: an unnamed file in $TMPDIR (else /tmp),
// gone when the spool is closed or the program ends.
#ifndef LINDEN_PLATFORM_JOB_SPOOL_H_
#define LINDEN_PLATFORM_JOB_SPOOL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct JobSpool {
  int descriptor = -1;  // open while the spool is
  int64_t size = 0;     // bytes the job holds
};

using SpoolReader = std::function<bool(std::string_view bytes)>;

// Opens an empty spool (closing one it held); false when no temporary file
// could be made.
bool OpenJobSpool(JobSpool& spool);
// Adds bytes to the job; false when they could not all be written (`size`
// counts those that were, so that the rest can be added again).
bool AppendJobSpool(JobSpool& spool, std::string_view bytes);
// A printer's send into its spool, opened at the first bytes of a job:
// `taken` is how many bytes went in; false when not all of them did.
bool SendToJobSpool(JobSpool& spool, std::string_view bytes, size_t& taken);
// Hands the job to `take` in pieces of up to 64 KiB, from its start, and
// stops at the first piece it refuses. False when the spool could not be
// read or `take` refused a piece.
bool ReadJobSpool(const JobSpool& spool, const SpoolReader& take);
// Hands the whole job to `use` in one piece, the file mapped into memory
// (its pages are read as they are used and never held by the program);
// false when the spool could not be mapped, else `use`'s answer.
bool MapJobSpool(const JobSpool& spool, const SpoolReader& use);
// Empties the spool for the next job.
void EmptyJobSpool(JobSpool& spool);
void CloseJobSpool(JobSpool& spool);

#endif  // LINDEN_PLATFORM_JOB_SPOOL_H_
