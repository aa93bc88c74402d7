// The directory a database tool writes a new database into.
#ifndef LINDEN_TOOLS_DATABASE_DIRECTORY_H_
#define LINDEN_TOOLS_DATABASE_DIRECTORY_H_

#include <string>

// Whether `dir` may take a new database: it is missing (it is made when the
// database is written), or a directory holding none of INDIV2.DAT,
// MARR2.DAT, NAME2.DAT and NOTES2.DAT under any case of their names. With
// `replace` the files found are removed instead, so that the new database
// is the only one there. False with a message.
bool PrepareDatabaseDirectory(const std::string& dir, bool replace,
                              std::string& error);

#endif  // LINDEN_TOOLS_DATABASE_DIRECTORY_H_
