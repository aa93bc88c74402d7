// SPDX-License-Identifier: MIT
// The files of PDF print jobs: the file of its own that each job gets when
// the printer is a file. (The job itself is drawn into a spool,
// platform/job_spool.h, before it goes to the printer.)
#ifndef LINDEN_PDF_PDF_JOB_FILE_H_
#define LINDEN_PDF_PDF_JOB_FILE_H_

#include <cstdint>
#include <string>

// Where a job goes when the printer is the file PATH: its own file beside
// PATH, named after PATH's name without its extension, a dash, the job's
// number in at least four digits and ".pdf" (~/printed.prn gives
// ~/printed-0001.pdf, then ~/printed-0002.pdf). The number is one above the
// highest such file already there, so jobs follow one another and none is
// written over. Creates the file and returns its descriptor (open for
// writing, close-on-exec) and its path, or -1 with errno set.
int CreatePdfJobFile(const std::string& path, std::string& jobPath);
// The name of job `number` beside PATH.
std::string PdfJobPath(const std::string& path, int32_t number);

#endif  // LINDEN_PDF_PDF_JOB_FILE_H_
