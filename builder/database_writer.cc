// SPDX-License-Identifier: MIT
#include "builder/database_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "database/records.h"

namespace fs = std::filesystem;

namespace {

// Put flushes once the buffer reaches this size, and PutFile pads in pieces no larger than it.
constexpr size_t kWriteBuffer = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

// One file being written: bytes gather in `buffer` and go out in blocks.
// `limit` (0 or more) cuts the file to that many bytes, padding it with
// zero bytes when the records are shorter.
struct FileWriter {
  int fd = -1;
  std::string buffer;
  // Counts the bytes accepted after cutting, whether they are still in the buffer or already
  // written.
  int64_t put = 0;
  int64_t limit = -1;
  // Holds the first errno. Once it is set, Flush writes nothing more and the record loops stop, so
  // callers need to check it only at the end.
  int error = 0;
};

// write may take only part of the block, so the loop goes on from `done`, and an interrupted call
// is simply repeated. A return of 0 sets no errno, so ENOSPC stands in for it. The buffer is
// emptied even after an error, which keeps it from growing.
bool Flush(FileWriter& writer) {
  size_t done = 0;
  while (done < writer.buffer.size() && writer.error == 0) {
    ssize_t written = ::write(writer.fd, writer.buffer.data() + done,
                              writer.buffer.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      writer.error = written < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(written);
  }
  writer.buffer.clear();
  return writer.error == 0;
}

void Put(FileWriter& writer, const void* bytes, size_t size) {
  if (writer.limit >= 0) {
    // Only what still fits under the limit is taken. With a limit of 10, a longer header gives its
    // first 10 bytes and every later Put adds nothing, so `put` never passes the limit.
    size = static_cast<size_t>(
        std::clamp<int64_t>(writer.limit - writer.put, 0,
                            static_cast<int64_t>(size)));
  }
  writer.buffer.append(static_cast<const char*>(bytes), size);
  writer.put += static_cast<int64_t>(size);
  if (writer.buffer.size() >= kWriteBuffer) Flush(writer);
}

// The header record: a blank, then the count right-aligned in its field,
// or `field` as given (cut or blank-padded) when a test sets one.
void PutHeader(FileWriter& writer, int size, int32_t count,
               const std::string& field) {
  std::string record(static_cast<size_t>(size), '\0');
  record[0] = ' ';
  std::string digits = field.empty() ? std::to_string(count) : field;
  // Only a real count is right-aligned: 2 becomes nine blanks and "2".
  if (field.empty() && digits.size() < kHeaderCountWidth) {
    digits.insert(0, kHeaderCountWidth - digits.size(), ' ');
  }
  // This has an effect only on a field given as text: "abc" gains seven blanks on its right, and
  // anything too long is cut. The replace below needs exactly this width to leave the record size
  // unchanged.
  digits.resize(kHeaderCountWidth, ' ');
  record.replace(kHeaderCountOffset, kHeaderCountWidth, digits);
  Put(writer, record.data(), record.size());
}

// Records 2 on; element 0 stands for the first record, written apart.
template <typename Record, typename Encode>
void PutRecords(FileWriter& writer, const std::vector<Record>& records,
                int size, Encode encode) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (size_t i = 1; i < records.size() && writer.error == 0; ++i) {
    encode(records[i], bytes.data());
    Put(writer, bytes.data(), bytes.size());
  }
}

void PutZeros(FileWriter& writer, size_t size) {
  const std::string zeros(size, '\0');
  Put(writer, zeros.data(), zeros.size());
}

struct FileOfDatabase {
  std::string_view name;
  // A pointer to member, so that WriteOne can read the limit belonging to this file from whichever
  // database it is given.
  int64_t BuiltDatabase::*limit;
};

// The files are written in this order, so when one fails, those before it already exist and have
// to be taken back.
constexpr FileOfDatabase kFiles[] = {
    {kIndividualFileName, &BuiltDatabase::individualFileBytes},
    {kMarriageFileName, &BuiltDatabase::marriageFileBytes},
    {kNameFileName, &BuiltDatabase::nameFileBytes},
    {kNotesFileName, &BuiltDatabase::notesFileBytes},
};

void PutFile(FileWriter& writer, const BuiltDatabase& built,
             std::string_view name) {
  if (name == kIndividualFileName) {
    PutHeader(writer, kIndividualRecordSize, built.individualCount,
              built.individualCountField);
    PutRecords(writer, built.individuals, kIndividualRecordSize,
               EncodeIndividual);
  } else if (name == kMarriageFileName) {
    PutHeader(writer, kMarriageRecordSize, built.marriageCount,
              built.marriageCountField);
    PutRecords(writer, built.marriages, kMarriageRecordSize, EncodeMarriage);
  } else if (name == kNameFileName) {
    PutZeros(writer, kNameEntrySize);
    PutRecords(writer, built.names, kNameEntrySize, EncodeNameEntry);
  } else {
    // Any name not matched above ends here, so a new entry in kFiles needs its own branch. Notes
    // are held as finished record bytes and go out without an encoder.
    PutZeros(writer, kNoteRecordSize);
    for (size_t i = 1; i < built.notes.size() && writer.error == 0; ++i) {
      Put(writer, built.notes[i].data(), built.notes[i].size());
    }
  }
  // Pads a file whose records end before its limit. Without a limit, -1 is below `put` and the
  // loop never runs. Each Put moves `put` forward, but an error has to end the loop too.
  while (writer.put < writer.limit && writer.error == 0) {
    PutZeros(writer, static_cast<size_t>(std::min<int64_t>(
                         writer.limit - writer.put, kWriteBuffer)));
  }
}

bool WriteOne(const BuiltDatabase& built, const fs::path& dir,
              const FileOfDatabase& file, FileCreation creation,
              MadePaths& made, std::string& error) {
  const std::string path = (dir / file.name).string();
  // O_EXCL makes open fail on an existing file, leaving its contents alone; O_TRUNC empties it
  // instead.
  const int mode = creation == FileCreation::kNew ? O_EXCL : O_TRUNC;
  FileWriter writer;
  writer.limit = built.*file.limit;
  writer.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | mode | O_CLOEXEC,
                     0666);
  if (writer.fd < 0) {
    error = "cannot write " + path + ": " + Reason(errno);
    return false;
  }
  // Listed only after open succeeds, so a file that kNew refused to touch is not deleted in the
  // clean-up. Listed before writing, so a half-written one is. With kReplace, an overwritten file
  // is listed as well.
  made.files.push_back(path);
  PutFile(writer, built, file.name);
  Flush(writer);
  // The last partial block has just been flushed, but close can still report a late write error.
  // It counts only if no earlier error is held, so the first reason is the one reported.
  if (::close(writer.fd) != 0 && writer.error == 0) writer.error = errno;
  if (writer.error != 0) {
    error = "cannot write " + path + ": " + Reason(writer.error);
    return false;
  }
  return true;
}

// Walks the path from the top: a/b/c is tried as a, a/b and a/b/c.
bool MakeDirectories(const std::string& dir, MadePaths& made,
                     std::string& error) {
  fs::path prefix;
  for (const fs::path& part : fs::path(dir)) {
    prefix /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    struct stat status;
    // stat follows links, so a link to a directory will do. If stat fails for any reason, mkdir is
    // tried and its errno supplies the message.
    if (::stat(prefix.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) continue;
      error = "cannot make directory " + dir + ": " + prefix.string() +
              " is not a directory";
      return false;
    }
    if (::mkdir(prefix.c_str(), 0777) != 0) {
      error = "cannot make directory " + prefix.string() + ": " +
              Reason(errno);
      return false;
    }
    // Folders that already existed are not listed, so the clean-up leaves them in place.
    made.directories.push_back(prefix.string());
  }
  return true;
}

}  // namespace

bool PrepareDatabaseDirectory(const std::string& dir, HeldDatabase held,
                              std::string& error) {
  std::error_code failure;
  // The link itself is examined here, so a dangling one is not taken for a missing directory;
  // is_directory then refuses it.
  if (fs::symlink_status(dir, failure).type() == fs::file_type::not_found) {
    return true;
  }
  if (!fs::is_directory(dir, failure)) {
    error = dir + " is not a directory";
    return false;
  }
  // Matches are collected before any is removed, so a refusal deletes nothing and the directory
  // does not change while it is being read.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir, failure)) {
    if (IsDatabaseFileName(entry.path().filename().string())) {
      found.push_back(entry.path());
    }
  }
  if (failure) {
    error = "cannot read directory " + dir + ": " + failure.message();
    return false;
  }
  if (found.empty()) return true;
  if (held != HeldDatabase::kReplace) {
    error = dir + " already holds a database (" +
            found.front().filename().string() + "); choose a new directory" +
            (held == HeldDatabase::kRefuseOrForce
                 ? ", or give --force to replace it"
                 : "");
    return false;
  }
  for (const fs::path& path : found) {
    if (!fs::remove(path, failure) && failure) {
      error = "cannot remove " + path.string() + ": " + failure.message();
      return false;
    }
  }
  return true;
}

// `made` should come in empty, because a failure removes everything listed in it, including paths
// from earlier calls. After success it stays filled, so the caller can still undo the write.
bool WriteDatabaseFiles(const BuiltDatabase& built, const std::string& dir,
                        FileCreation creation, MadePaths& made,
                        std::string& error) {
  bool good = MakeDirectories(dir, made, error);
  for (const FileOfDatabase& file : kFiles) {
    if (!good) break;
    good = WriteOne(built, dir, file, creation, made, error);
  }
  if (!good) RemoveMadePaths(made);
  return good;
}

void RemoveMadePaths(MadePaths& made) {
  // Files go first because rmdir removes only empty folders, and folders go in reverse because a
  // parent was made before its child. Clearing the lists at the end makes a second call do
  // nothing.
  for (const std::string& file : made.files) ::unlink(file.c_str());
  for (auto it = made.directories.rbegin(); it != made.directories.rend();
       ++it) {
    ::rmdir(it->c_str());
  }
  made = MadePaths{};
}

bool WriteNewDatabase(const BuiltDatabase& built, const std::string& dir,
                      bool force, std::string& error) {
  // Nothing is written unless the check passes. Replacing removes old files under any case of
  // their names, which truncating alone would miss on a case-sensitive file system.
  return PrepareDatabaseDirectory(
             dir, force ? HeldDatabase::kReplace : HeldDatabase::kRefuseOrForce,
             error) &&
         WriteDatabase(built, dir, error);
}

bool WriteDatabase(const BuiltDatabase& built, const std::string& dir,
                   std::string& error) {
  MadePaths made;
  return WriteDatabaseFiles(built, dir, FileCreation::kReplace, made, error);
}
