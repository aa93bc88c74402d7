// Writes a composed database as INDIV2.DAT, MARR2.DAT, NAME2.DAT and
// NOTES2.DAT into a new directory, making the folders that are missing on
// the way. Whatever it made is written down, so that a failure (or running
// out of memory) leaves nothing behind. Messages name the file and the
// system's reason.
#ifndef LINDEN_GEDCOM_DATABASE_FILES_H_
#define LINDEN_GEDCOM_DATABASE_FILES_H_

#include <string>
#include <vector>

#include "builder/built_database.h"

struct MadePaths {
  std::vector<std::string> directories;  // in the order made
  std::vector<std::string> files;
};

// Makes `directory` and its missing parents.
bool MakeDirectories(const std::string& directory, MadePaths& made,
                     std::string& error);
// Writes the four files, each new (an existing file is never replaced).
bool WriteDatabaseFiles(const BuiltDatabase& built,
                        const std::string& directory, MadePaths& made,
                        std::string& error);
// Removes the files and then the folders made, the deepest first.
void RemoveMadePaths(MadePaths& made);

#endif  // LINDEN_GEDCOM_DATABASE_FILES_H_
