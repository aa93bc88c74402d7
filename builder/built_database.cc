/*
 * Turns a composed database into its four files and writes them to a host directory. WriteDatabase
 * first makes the missing directories, then builds the bytes of one file at a time in memory and
 * writes them, stopping at the first failure. The slot of index 0 comes first in each file, as a
 * header or as zero bytes, so that the record with index n starts n record sizes into the file. A
 * Written list is handed through these steps and notes what they made, and after a failure it is
 * used to remove those files and directories.
 */
#include "builder/built_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The header is as long as a record of its file, which keeps the records after it in step with
// their indices.
std::string HeaderRecord(int size, int32_t count, const std::string& field) {
  std::string record(size, '\0');
  record[0] = ' ';
  std::string digits = field.empty() ? std::to_string(count) : field;
  // A count is aligned to the right: 42 becomes eight blanks and "42". A field given by a test
  // keeps its left edge and is cut or filled on the right below.
  if (field.empty() && digits.size() < kHeaderCountWidth) {
    digits.insert(0, kHeaderCountWidth - digits.size(), ' ');
  }
  digits.resize(kHeaderCountWidth, ' ');
  record.replace(kHeaderCountOffset, kHeaderCountWidth, digits);
  return record;
}

// The callers pass 1 as `first` to leave out element 0, whose slot they write themselves. One
// buffer serves all records, so `encode` has to fill all `size` bytes or bytes of the previous
// record remain.
template <typename Record, typename Encode>
std::string EncodeRecords(const std::vector<Record>& records, int size,
                          Encode encode, size_t first) {
  std::string bytes;
  bytes.reserve(records.size() * size);
  std::vector<uint8_t> buffer(size);
  for (size_t i = first; i < records.size(); ++i) {
    encode(records[i], buffer.data());
    bytes.append(buffer.begin(), buffer.end());
  }
  return bytes;
}

std::string IndividualFile(const BuiltDatabase& built) {
  return HeaderRecord(kIndividualRecordSize, built.individualCount,
                      built.individualCountField) +
         EncodeRecords(built.individuals, kIndividualRecordSize,
                       EncodeIndividual, 1);
}

std::string MarriageFile(const BuiltDatabase& built) {
  return HeaderRecord(kMarriageRecordSize, built.marriageCount,
                      built.marriageCountField) +
         EncodeRecords(built.marriages, kMarriageRecordSize, EncodeMarriage, 1);
}

std::string NameFile(const BuiltDatabase& built) {
  std::string first(kNameEntrySize, '\0');
  return first + EncodeRecords(built.names, kNameEntrySize, EncodeNameEntry, 1);
}

// Note records are held in their stored form already, so they are copied without an encoder.
std::string NotesFile(const BuiltDatabase& built) {
  std::string bytes(kNoteRecordSize, '\0');
  for (size_t i = 1; i < built.notes.size(); ++i) {
    bytes.append(built.notes[i].begin(), built.notes[i].end());
  }
  return bytes;
}

// What a failed write made: the files written (whole or in part) and the
// directories made, taken back so that a failure leaves nothing.
struct Written {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> directories;  // in the order made

  // Files go first and directories last made first, because rmdir removes only empty directories:
  // a/b has to go before a. Failures are ignored, so a directory that holds something else stays.
  void TakeBack() const {
    for (const auto& file : files) ::unlink(file.c_str());
    for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
      ::rmdir(it->c_str());
    }
  }
};

// Walks the path from its start: "out/data" makes "out" and then "out/data".
bool MakeDirectories(const std::string& dir, Written& written,
                     std::string& error) {
  std::filesystem::path prefix;
  for (const std::filesystem::path& part : std::filesystem::path(dir)) {
    prefix /= part;
    // These parts name nothing to be made; an empty one comes from a final slash.
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    struct stat info;
    // A directory that was there before is not recorded, so TakeBack leaves it alone. A plain file
    // of that name goes on to mkdir, which fails and gives the reason.
    if (::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    if (::mkdir(prefix.c_str(), 0777) != 0) {
      error = "cannot make directory " + dir + ": " + std::strerror(errno);
      return false;
    }
    written.directories.push_back(prefix);
  }
  return true;
}

bool WriteFile(const std::filesystem::path& path, std::string bytes,
               int64_t cut, Written& written, std::string& error) {
  // A size beyond the end lengthens the file with zero bytes. A negative one leaves it whole.
  if (cut >= 0) bytes.resize(static_cast<size_t>(cut), '\0');
  int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int failure = descriptor < 0 ? errno : 0;
  if (descriptor >= 0) {
    // Recorded as soon as the file is open, so that a partly written file is removed too.
    written.files.push_back(path);
    std::string_view rest = bytes;
    // A write may take fewer bytes than asked for, so the loop goes on with the rest.
    while (!rest.empty() && failure == 0) {
      ssize_t n = ::write(descriptor, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      // A write that takes nothing sets no errno and would repeat without end; it is reported as a
      // full disk.
      if (n <= 0) {
        failure = n < 0 ? errno : ENOSPC;
      } else {
        rest.remove_prefix(static_cast<size_t>(n));
      }
    }
    // Some systems report a failed write only on closing. An earlier failure keeps its own reason.
    if (::close(descriptor) != 0 && failure == 0) failure = errno;
  }
  if (failure != 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

}  // namespace

bool WriteDatabase(const BuiltDatabase& built, const std::string& dir,
                   std::string& error) {
  Written written;
  std::filesystem::path base(dir);
  // The chain stops at the first failure, whose message is the one returned.
  const bool good =
      MakeDirectories(dir, written, error) &&
      WriteFile(base / kIndividualFileName, IndividualFile(built),
                built.individualFileBytes, written, error) &&
      WriteFile(base / kMarriageFileName, MarriageFile(built),
                built.marriageFileBytes, written, error) &&
      WriteFile(base / kNameFileName, NameFile(built), built.nameFileBytes,
                written, error) &&
      WriteFile(base / kNotesFileName, NotesFile(built), built.notesFileBytes,
                written, error);
  if (!good) written.TakeBack();
  return good;
}
