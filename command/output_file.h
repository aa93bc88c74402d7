// SPDX-License-Identifier: MIT
// The file a command-line program writes its output to (`--output FILE`).
// A regular file, or a name where nothing is yet, is written as a new file
// beside it (".NAME.XXXXXX" in the same folder) and renamed into place once
// everything is written: a failed write, a program that stops, or SIGTERM,
// SIGINT or SIGHUP while it writes leave the old file as it was and the
// new one removed. A terminal, a FIFO or another device is written
// directly. A link at the name is followed to the file it leads to, which
// is then replaced; one that leads nowhere is itself replaced. A file that
// may not be written is refused, as writing into it would be; a folder
// that takes no new file (the file writable, its folder not) has the file
// emptied and written in place.
#ifndef LINDEN_COMMAND_OUTPUT_FILE_H_
#define LINDEN_COMMAND_OUTPUT_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

struct CommandOutputFile {
  std::string path;       // as given, for messages
  std::string target;     // where the bytes end up
  std::string temporary;  // the new file beside `target`; empty: direct
  int descriptor = -1;
  bool terminal = false;  // the output is a terminal
  bool regular = false;   // a regular file (through a temporary or not)
};

// Says why a file may not be written ("… is a file of the database"), or
// nothing. It is asked about the file at the name before anything is made,
// about what was opened, and again just before the rename.
using OutputRefusal = std::function<std::string(const FileIdentity& file)>;

// Opens `path` for writing; nothing is written or emptied yet apart from a
// new temporary file. False with a whole message in `error` ("cannot write
// PATH: REASON", or the refusal).
bool OpenOutputFile(const std::string& path, const OutputRefusal& refuse,
                    CommandOutputFile& file, std::string& error);

// Writes all of `bytes`; 0 or the errno of the failed write.
int WriteOutputFile(const CommandOutputFile& file, std::string_view bytes);

// Closes the file and renames the temporary file into place. False with
// "cannot write PATH: REASON" (or the refusal) in `error`; the temporary
// file is then removed.
bool CommitOutputFile(CommandOutputFile& file, const OutputRefusal& refuse,
                      std::string& error);

// Closes the file and removes the temporary file: the old file stays as it
// was. Does nothing for a file not open.
void DiscardOutputFile(CommandOutputFile& file);

#endif  // LINDEN_COMMAND_OUTPUT_FILE_H_
