// SPDX-License-Identifier: MIT
// The RIN batch file: RINs as decimal numbers separated by line ends,
// commas or blanks, read one at a time while the worksheets are written.
#ifndef LINDEN_SHELL_RIN_BATCH_FILE_H_
#define LINDEN_SHELL_RIN_BATCH_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

struct RinBatchFile {
  FileHandle file;
  std::string buffer;      // the bytes read ahead
  size_t position = 0;     // of the next byte in `buffer`
  int64_t nextOffset = 0;  // file offset of the byte after `buffer`
  bool atEnd = false;      // the file holds nothing after `buffer`
};

// Opens the file for reading; a failure is a run-time error.
void OpenRinBatchFile(std::string_view path, RinBatchFile& batch);
// The next field: false when only blanks and line ends are left. An empty
// field (between two commas) and one that is not a whole number give 0.
bool NextRin(RinBatchFile& batch, int32_t& rin);
void CloseRinBatchFile(RinBatchFile& batch);

#endif  // LINDEN_SHELL_RIN_BATCH_FILE_H_
