/*
 * Puts a built database on disk as four files and can take back whatever it made. MakeDirectories
 * comes first; WriteDatabaseFiles then has each file opened, filled through a buffered writer,
 * flushed and closed. The first system error stays in the writer, stops further output and becomes
 * a message once the file is closed. Paths are noted in MadePaths as they come into being, and
 * after a failure it is up to the caller to hand that list to RemoveMadePaths.
 */
#include "gedcom/database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "database/records.h"

namespace {

constexpr size_t kWriteBuffer = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

// `error` is the errno of the first failure and is not cleared: while it is set, Flush writes
// nothing and the record loops stop.
struct FileWriter {
  int fd = -1;
  std::string path;
  std::string buffer;
  int error = 0;
};

bool Flush(FileWriter& writer) {
  size_t done = 0;
  while (done < writer.buffer.size() && writer.error == 0) {
    ssize_t written = ::write(writer.fd, writer.buffer.data() + done,
                              writer.buffer.size() - done);
    // A signal came before a byte was written; the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A return of 0 sets no errno, so a full disk is reported in its place; going on would
      // repeat the same call without end. A short write is no error, and the loop continues at
      // `done`.
      writer.error = written < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(written);
  }
  // Emptied after an error too, so bytes that cannot be written do not pile up.
  writer.buffer.clear();
  return writer.error == 0;
}

void Put(FileWriter& writer, const uint8_t* bytes, size_t size) {
  writer.buffer.append(reinterpret_cast<const char*>(bytes), size);
  if (writer.buffer.size() >= kWriteBuffer) Flush(writer);
}

std::string HeaderRecord(int size, int32_t count) {
  std::string record(static_cast<size_t>(size), '\0');
  record[0] = ' ';
  std::string digits = std::to_string(count);
  // Blanks in front set the count to the right of its field: in a field of six, 42 would get four.
  // The min keeps the unsigned subtraction from wrapping when the digits fill the field.
  digits.insert(0, kHeaderCountWidth - std::min<size_t>(digits.size(),
                                                        kHeaderCountWidth),
                ' ');
  record.replace(kHeaderCountOffset, kHeaderCountWidth, digits);
  return record;
}

template <typename Record, typename Encode>
void PutRecords(FileWriter& writer, const std::vector<Record>& records,
                int size, Encode encode) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // Element 0 is passed over, because PutFile has already written a header or an empty entry of
  // the same size in its place; record i thus starts at byte i * size. One buffer serves all
  // records, so `encode` has to set all of its bytes.
  for (size_t i = 1; i < records.size() && writer.error == 0; ++i) {
    encode(records[i], bytes.data());
    Put(writer, bytes.data(), bytes.size());
  }
}

void PutHeader(FileWriter& writer, int size, int32_t count) {
  std::string header = HeaderRecord(size, count);
  Put(writer, reinterpret_cast<const uint8_t*>(header.data()), header.size());
}

// The bytes of one file, by its name.
void PutFile(FileWriter& writer, const BuiltDatabase& built,
             std::string_view name) {
  // The last branch takes any name not matched before it as the notes file, so a new file needs a
  // branch here as well as its place in the list of WriteDatabaseFiles.
  if (name == kIndividualFileName) {
    PutHeader(writer, kIndividualRecordSize, built.individualCount);
    PutRecords(writer, built.individuals, kIndividualRecordSize,
               EncodeIndividual);
  } else if (name == kMarriageFileName) {
    PutHeader(writer, kMarriageRecordSize, built.marriageCount);
    PutRecords(writer, built.marriages, kMarriageRecordSize, EncodeMarriage);
  } else if (name == kNameFileName) {
    std::vector<uint8_t> first(kNameEntrySize, 0);
    Put(writer, first.data(), first.size());
    PutRecords(writer, built.names, kNameEntrySize, EncodeNameEntry);
  } else {
    std::vector<uint8_t> first(kNoteRecordSize, 0);
    Put(writer, first.data(), first.size());
    for (size_t i = 1; i < built.notes.size() && writer.error == 0; ++i) {
      Put(writer, built.notes[i].data(), built.notes[i].size());
    }
  }
}

bool WriteOne(const BuiltDatabase& built, const std::string& directory,
              std::string_view name, MadePaths& made, std::string& error) {
  FileWriter writer;
  writer.path = (std::filesystem::path(directory) / name).string();
  // O_EXCL makes open fail when the file exists. Besides keeping the old file, this means that
  // made.files lists just files created here, which RemoveMadePaths may delete.
  writer.fd = ::open(writer.path.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (writer.fd < 0) {
    error = "cannot write " + writer.path + ": " + Reason(errno);
    return false;
  }
  made.files.push_back(writer.path);
  PutFile(writer, built, name);
  Flush(writer);
  // close can report a write that failed late; an earlier error is kept, as it is the first cause.
  if (::close(writer.fd) != 0 && writer.error == 0) writer.error = errno;
  if (writer.error != 0) {
    error = "cannot write " + writer.path + ": " + Reason(writer.error);
    return false;
  }
  return true;
}

}  // namespace

bool MakeDirectories(const std::string& directory, MadePaths& made,
                     std::string& error) {
  std::filesystem::path path(directory), prefix;
  for (const std::filesystem::path& part : path) {
    prefix /= part;
    // For "a/b/c" the prefix grows to "a", "a/b" and "a/b/c". The root, dots and the empty part
    // after a final slash join the prefix but are not folders to make.
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    struct stat status;
    if (::stat(prefix.c_str(), &status) == 0) {
      // A folder that was already there is not noted, so it is not removed later.
      if (S_ISDIR(status.st_mode)) continue;
      error = "cannot make directory " + directory + ": " +
              prefix.string() + " is not a directory";
      return false;
    }
    if (::mkdir(prefix.c_str(), 0777) != 0) {
      error = "cannot make directory " + prefix.string() + ": " +
              Reason(errno);
      return false;
    }
    made.directories.push_back(prefix.string());
  }
  return true;
}

bool WriteDatabaseFiles(const BuiltDatabase& built,
                        const std::string& directory, MadePaths& made,
                        std::string& error) {
  for (std::string_view name : {kIndividualFileName, kMarriageFileName,
                                kNameFileName, kNotesFileName}) {
    if (!WriteOne(built, directory, name, made, error)) return false;
  }
  return true;
}

void RemoveMadePaths(MadePaths& made) {
  // Files go first because rmdir takes just empty folders. Failures are ignored: a folder that
  // holds something else stays.
  for (const std::string& file : made.files) ::unlink(file.c_str());
  for (auto it = made.directories.rbegin(); it != made.directories.rend();
       ++it) {
    ::rmdir(it->c_str());
  }
  made.files.clear();
  made.directories.clear();
}
