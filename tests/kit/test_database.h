// SPDX-License-Identifier: MIT
// Tiny database files for tests: records encoded into their bytes, a name
// tree built from a list of texts, files written into a test directory.
#ifndef LINDEN_TESTS_KIT_TEST_DATABASE_H_
#define LINDEN_TESTS_KIT_TEST_DATABASE_H_

#include <string>
#include <string_view>
#include <vector>

#include "database/database_view.h"
#include "database/records.h"
#include "platform/file_system.h"
#include "platform/file_system_wrapper.h"

// A header record of `size` bytes: byte 0 blank, `countField` (or the
// digits of `count`) from byte 1, the rest blank.
std::string HeaderBytes(int size, std::string_view countField);
std::string HeaderBytes(int size, int32_t count);
std::string IndividualBytes(const IndividualRecord& individual);
std::string MarriageBytes(const MarriageRecord& marriage);
// `text` longer than 17 bytes is cut; shorter is NUL-padded.
std::string NameEntryBytes(NameRef leftLink, std::string_view text,
                           NameRef rightLink);

// NAME2.DAT holding `texts` as NameRefs 1, 2, ... in the order given, linked
// as a search tree by the folded comparison the lookup uses.
std::string NameFileBytes(const std::vector<std::string>& texts);

// INDIV2.DAT and MARR2.DAT: a header with the count, then the records as
// RIN (or MarriageRef) 1, 2, ...
std::string IndividualFileBytes(const std::vector<IndividualRecord>& records);
std::string MarriageFileBytes(const std::vector<MarriageRecord>& records);

// One record, text or count of the database in `databaseDir`, read
// through a view made for the one read and closed after it.
IndividualRecord IndividualAt(std::string_view databaseDir, int32_t rin);
MarriageRecord MarriageAt(std::string_view databaseDir, MarriageRef ref);
std::string NameTextAt(std::string_view databaseDir, NameRef ref);
int32_t RecordCountAt(std::string_view databaseDir, DatabaseFile file);
// FindName through a view made for the one lookup.
NameRef FindNameAt(std::string_view databaseDir, std::string_view name);

// A file system that passes every call to the installed one and counts
// what the program asked of it; installed for its lifetime.
class CountingFileSystem : public FileSystemWrapper {
 public:
  CountingFileSystem();
  ~CountingFileSystem() override;

  int opens = 0;
  int openForWriting = 0;  // opens in any mode but kRead
  int reads = 0;
  int closes = 0;
  int writes = 0;
  int deletes = 0;
  int renames = 0;
  int openNow = 0;  // opened and not yet closed

  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override;
  int16_t ReadAt(FileHandle file, int64_t offset, uint8_t* buffer,
                 int32_t size, int32_t& got) override;
  int16_t WriteBytes(FileHandle file, std::string_view bytes,
                     int64_t& written) override;
  void CloseFile(FileHandle& file) override;
  int16_t DeleteFile(std::string_view path) override;
  int16_t RenameFile(std::string_view from, std::string_view to) override;
};

#endif  // LINDEN_TESTS_KIT_TEST_DATABASE_H_
