// SPDX-License-Identifier: MIT
// The line the worksheet pause shows on the screen's last row after a run
// whose printer wrote PDF jobs: where the last one went and how many the
// run wrote ("PDF written to /home/ann/printed-0001.pdf", "3 PDF jobs
// sent to lp").
#ifndef LINDEN_SHELL_PRINTED_JOBS_LINE_H_
#define LINDEN_SHELL_PRINTED_JOBS_LINE_H_

#include <cstddef>
#include <string>

#include "platform/printer_devices.h"

// The line in code page 437, at most `width` characters: a path too long
// for it loses its beginning, marked by "...". Empty when no PDF job was
// written.
std::string PrintedJobsLine(const PrintedPdfJobs& jobs, size_t width);

#endif  // LINDEN_SHELL_PRINTED_JOBS_LINE_H_
