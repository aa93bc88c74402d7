// SPDX-License-Identifier: MIT
// The one writer of new databases: the directory check before, the four
// files (INDIV2.DAT, MARR2.DAT, NAME2.DAT, NOTES2.DAT, header record
// first) streamed from a composed database, the folders missing on the way
// made, and everything made taken back when a write fails. linden-mkdb,
// linden-gendb, linden-import, the builder and the tests write through it.
#ifndef LINDEN_BUILDER_DATABASE_WRITER_H_
#define LINDEN_BUILDER_DATABASE_WRITER_H_

#include <string>
#include <vector>

#include "builder/built_database.h"

// What to do with a database already in the directory a new one goes to.
enum class HeldDatabase {
  kRefuse,          // "choose a new directory"
  kRefuseOrForce,   // the same, offering --force
  kReplace,         // remove its files first
};

// Whether `dir` may take a new database: it is missing (it is made when the
// database is written), or a directory holding none of the four files under
// any case of their names (or, with kReplace, holding them no more). False
// with a message.
bool PrepareDatabaseDirectory(const std::string& dir, HeldDatabase held,
                              std::string& error);

// The paths a write made, in the order made, so that a failure (or running
// out of memory on the way) can take them back.
struct MadePaths {
  std::vector<std::string> directories;
  std::vector<std::string> files;
};

// How the four files are opened.
enum class FileCreation {
  kNew,      // each file must be new: an existing one is never replaced
  kReplace,  // an existing file is overwritten (tests rewrite a database)
};

// Makes `dir` and its missing parents and writes the four files into it.
// False with a message that names the path and the system's reason; then
// everything in `made` is removed again.
bool WriteDatabaseFiles(const BuiltDatabase& built, const std::string& dir,
                        FileCreation creation, MadePaths& made,
                        std::string& error);
// Removes the files and then the folders made, the deepest first.
void RemoveMadePaths(MadePaths& made);

// A database tool's write: the directory checked (a database in it is
// refused, or with `force` replaced), then the four files written.
bool WriteNewDatabase(const BuiltDatabase& built, const std::string& dir,
                      bool force, std::string& error);

#endif  // LINDEN_BUILDER_DATABASE_WRITER_H_
