// One view of the four database files of a directory: each file is opened
// at its first read, read through one handle and a cache of blocks, and
// stays open until the view is closed. The reads give exactly what a read
// that opens, reads and closes the file gives: bytes past the end of a
// file are zeros. A file that has become shorter than it was at its open
// (another program cut it) is run-time error 62, never a crash: the blocks
// are read with pread, never mapped.
//
// Whenever the program waits for a key, every open view closes its files
// and forgets its blocks, so that no database file is open while the user
// decides, and what another program changed meanwhile is read afresh.
#ifndef LINDEN_DATABASE_DATABASE_VIEW_H_
#define LINDEN_DATABASE_DATABASE_VIEW_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/file_system.h"

enum DatabaseFile : int8_t {
  kIndividualFile = 0,  // INDIV2.DAT
  kMarriageFile = 1,    // MARR2.DAT
  kNameFile = 2,        // NAME2.DAT
  kNotesFile = 3,       // NOTES2.DAT
};
constexpr int kDatabaseFileCount = 4;

constexpr int32_t kViewBlockSize = 8192;
// A scan in RIN order reads INDIV2.DAT in large pieces: 712 records at a
// time, as a sequential read of the file would.
constexpr int32_t kScanBlockSize = 65536;
// A view for a scan in RIN order: INDIV2.DAT in blocks of 64 KiB, a few of
// them kept.
constexpr int32_t kScanCacheBytes = 4 * kScanBlockSize;
// The cache of one worksheet, a batch or a search in the program: a few
// records' neighbourhoods, well inside the program's memory.
constexpr int32_t kProgramCacheBytes = 1024 * 1024;
// linden-sheet keeps every block it has read: the files of a database of
// 32,767 individuals take some 4 MB.
constexpr int32_t kWholeDatabaseCacheBytes = 12 * 1024 * 1024;

struct ViewFile {
  FileHandle handle;
  bool open = false;
  int64_t length = 0;               // at the open
  std::vector<int32_t> blockSlots;  // per block of the file: slot, or -1
};

struct ViewBlock {
  int8_t file = -1;
  int32_t block = -1;
  int32_t size = 0;        // bytes of the file it holds (less at the end)
  uint64_t lastUse = 0;
  std::unique_ptr<uint8_t[]> bytes;  // blockSize of them, filled as read
};

struct DatabaseView {
  // `directory` ends in a separator; `cacheBytes` bounds the blocks kept,
  // each `blockSize` bytes of a file. A view without a cache (0) reads
  // what it is asked for straight from the file, like a read on its own.
  explicit DatabaseView(std::string_view directory,
                        int32_t cacheBytes = kProgramCacheBytes,
                        int32_t blockSize = kViewBlockSize);
  DatabaseView(const DatabaseView&) = delete;
  DatabaseView& operator=(const DatabaseView&) = delete;
  ~DatabaseView();

  std::string databaseDir;
  int32_t blockSize = kViewBlockSize;
  int8_t blockShift = -1;  // log2 of blockSize when it is a power of 2
  int32_t mostBlocks = 0;
  std::array<ViewFile, kDatabaseFileCount> files{};
  std::vector<ViewBlock> blocks;
  uint64_t useClock = 0;
  // When set, each name text read is kept (forgotten with the blocks), so
  // that a name met again is not read and trimmed again: for a view that
  // keeps the whole database, as linden-sheet's does.
  bool keepNames = false;
  // By NameRef, for the entries the file holds: offset << 5 | length, + 1;
  // 0 for a name not read yet.
  std::vector<uint32_t> nameSpans;
  std::string nameTexts;
  // Views with open files, for the release before a key wait.
  DatabaseView* nextOpen = nullptr;
  bool listed = false;
};

std::string_view DatabaseFileName(DatabaseFile file);

// `size` bytes from `offset` of the file; bytes past its end (and before
// offset 0) are zeros. An open or read failure goes to the run-time error
// handler and the read is tried again when it returns.
void ReadViewBytes(DatabaseView& view, DatabaseFile file, int64_t offset,
                   uint8_t* bytes, int32_t size);
// The file's length at its open (opening it when it is not open yet).
int64_t ViewFileLength(DatabaseView& view, DatabaseFile file);
// Closes the view's files and forgets its blocks; a later read opens the
// file again and sees it as it is then.
void CloseDatabaseView(DatabaseView& view);
// Does that for every view (before the program waits for a key).
void ReleaseDatabaseViews();
// Files the views hold open now (for tests).
int OpenDatabaseFileCount();

// The record of `rin` (record rin + 1 of INDIV2.DAT). The RIN is not
// checked; a record past the end of the file, or a negative RIN, reads as
// all zero bytes.
void ReadIndividual(DatabaseView& view, int32_t rin,
                    IndividualRecord& individual);
// The record of `marriageRef` + 1 of MARR2.DAT, unchecked as above.
void ReadMarriage(DatabaseView& view, MarriageRef marriageRef,
                  MarriageRecord& marriage);
// The entry's text up to its first NUL (all 17 bytes without one), trailing
// blanks removed, case as stored. NameRef 0 gives the empty text without
// reading.
std::string ReadNameText(DatabaseView& view, NameRef nameRef);
// ReadNameText's text copied to `out`, which has room for kNameTextSize
// bytes; returns its length.
int32_t CopyNameText(DatabaseView& view, NameRef nameRef, char* out);
// ReadNameText's text appended to `text`.
void AppendNameText(DatabaseView& view, NameRef nameRef, std::string& text);
// The highest index in use from the header of INDIV2.DAT or MARR2.DAT. A
// missing file (53) or one shorter than 21 bytes (62) is a run-time error
// and goes to the error handler.
int32_t ReadRecordCount(DatabaseView& view, DatabaseFile file);

#endif  // LINDEN_DATABASE_DATABASE_VIEW_H_
