/*
 * Decides whether a directory can take a new database and, if asked, clears out the old one. A
 * missing path is accepted at once and a path that is no directory is refused. Otherwise the names
 * directly inside are compared, in upper case, with the four database file names, and the matches
 * are either reported or removed.
 */
#include "builder/database_directory.h"

#include <filesystem>
#include <vector>

#include "database/records.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace {

bool IsDatabaseFile(const fs::path& path) {
  const std::string name = UpperCaseLetters(path.filename().string());
  for (std::string_view file : {kIndividualFileName, kMarriageFileName,
                                kNameFileName, kNotesFileName}) {
    if (name == file) return true;
  }
  return false;
}

}  // namespace

bool PrepareDatabaseDirectory(const std::string& dir, bool replace,
                              std::string& error) {
  std::error_code failure;
  const fs::file_status status = fs::symlink_status(dir, failure);
  // symlink_status does not follow links, so a dangling link does not count as missing and is
  // refused below.
  if (status.type() == fs::file_type::not_found) return true;
  if (!fs::is_directory(dir, failure)) {
    error = dir + " is not a directory";
    return false;
  }
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir, failure)) {
    if (IsDatabaseFile(entry.path())) found.push_back(entry.path());
  }
  if (failure) {
    error = "cannot read directory " + dir + ": " + failure.message();
    return false;
  }
  if (found.empty()) return true;
  if (!replace) {
    error = dir + " already holds a database (" +
            found.front().filename().string() +
            "); choose a new directory, or give --force to replace it";
    return false;
  }
  for (const fs::path& path : found) {
    // remove also returns false for a file that is already gone; only a set error code is a
    // failure.
    if (!fs::remove(path, failure) && failure) {
      error = "cannot remove " + path.string() + ": " + failure.message();
      return false;
    }
  }
  return true;
}
