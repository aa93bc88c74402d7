// The files of PDF print jobs: the file of its own that each job gets when
// the printer is a file, and the spool a job is drawn into before it goes
// to the printer, so that a refused job can be sent again whole without
// being held in memory.
#ifndef LINDEN_PDF_PDF_JOB_FILE_H_
#define LINDEN_PDF_PDF_JOB_FILE_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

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

// A job's document as it is drawn: an unnamed temporary file (in $TMPDIR,
// else /tmp), gone when the spool is closed or the program ends.
struct PdfSpool {
  std::FILE* file = nullptr;
  bool failed = false;  // a write failed: the spool does not hold the job
};

// Opens an empty spool; false when no temporary file could be made.
bool OpenPdfSpool(PdfSpool& spool);
// Adds bytes of the document; false (and `failed`) when they could not be
// written.
bool WritePdfSpool(PdfSpool& spool, std::string_view bytes);
// Hands what the spool holds to `take` in pieces of up to 64 KiB, from its
// start; stops at the first piece `take` refuses. False when the spool
// failed or could not be read, or `take` refused a piece.
bool ReadPdfSpool(PdfSpool& spool,
                  const std::function<bool(std::string_view)>& take);
void ClosePdfSpool(PdfSpool& spool);

#endif  // LINDEN_PDF_PDF_JOB_FILE_H_
