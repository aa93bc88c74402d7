// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns a path into a stream of uncompressed text that can be read, rewound and closed in one way
// for every kind of input. OpenGedcomInput first gets a seekable descriptor, from the file itself
// or from a spooled copy, then puts a zlib or libzip reader on a duplicate of it where needed and
// checks how the text starts. The state lives in the caller's GedcomInput, whose `kind` decides
// which handle reading and rewinding use. Reading needs a successful open before it. Failures come
// back as false or -1 with the message in `error`.
constexpr unsigned kGzipBuffer = 128 * 1024;
// How many bytes at the start may be blank before the file counts as no
// GEDCOM file.
constexpr size_t kBlankStart = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

// Turns the bare code that zip_fdopen gives on failure into text; there is no archive then for
// zip_strerror to ask. The text is copied before zip_error_fini frees what it may point to.
std::string ZipReason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// write may take only part of the bytes, so the rest is offered again: of 65536 bytes with 40000
// taken, the second call gets 25536. An interrupted call is repeated, and a write of 0 bytes
// counts as a failure so that the loop cannot spin.
bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A TMPDIR that is set but empty counts as unset; otherwise the temporary file would be made in
// the root directory.
std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// Takes the largest unit that divides the size without a remainder, so nothing is rounded: 1 << 30
// gives "1 GiB", 1536 << 20 gives "1536 MiB" and 4096 gives "4096 bytes".
std::string SizeText(uint64_t bytes) {
  return bytes % (1 << 30) == 0 ? std::to_string(bytes >> 30) + " GiB"
         : bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                  : std::to_string(bytes) + " bytes";
}

// A stream (standard input, a pipe, a device) copied into a temporary file
// that has no name any more, so that nothing is left behind whatever
// happens. The copy stops as soon as its first bytes show no GEDCOM file,
// and at `limit` bytes.
bool SpoolStream(int from, GedcomInput& input, uint64_t limit,
                 std::string& error) {
  const std::string folder = TemporaryFolder();
  std::string pattern = folder + "/linden-import-XXXXXX";
  // mkstemp writes the chosen name into `pattern`, which the unlink below needs. The file itself
  // lives on until its descriptor is closed.
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error = "cannot make a temporary file for " + input.name + " in " +
            folder + ": " + Reason(errno);
    return false;
  }
  ::unlink(pattern.c_str());
  std::vector<char> buffer(64 * 1024);
  std::string start;  // the first bytes, until they tell
  GedcomStart told = GedcomStart::kUndecided;
  uint64_t copied = 0;
  for (;;) {
    ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + input.name + ": " + Reason(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    // Pieces are gathered while the start is undecided, since the first ones may hold nothing but
    // blanks. A compressed start also ends the look here; its text is checked once it can be
    // uncompressed, in CheckStart.
    if (told == GedcomStart::kUndecided) {
      start.append(buffer.data(), static_cast<size_t>(got));
      told = LookAtStart(start, false);
      if (told == GedcomStart::kNoGedcom) {
        error = input.name + " is not a GEDCOM file";
        ::close(fd);
        return false;
      }
      if (told != GedcomStart::kUndecided) std::string().swap(start);
    }
    copied += static_cast<uint64_t>(got);
    // Counted before writing: a stream of exactly `limit` bytes passes, and the piece that goes
    // beyond it is not written.
    if (copied > limit) {
      error = input.name + " holds more than " + SizeText(limit) +
              ", far more than a GEDCOM file of 32,767 individuals";
      ::close(fd);
      return false;
    }
    if (!WriteAll(fd, buffer.data(), static_cast<size_t>(got))) {
      error = "cannot keep " + input.name + " in a temporary file in " +
              folder + ": " + Reason(errno);
      ::close(fd);
      return false;
    }
  }
  // Writing left the offset at the end, and the readers opened later start from the current
  // offset.
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    error = "cannot read " + input.name + " again: " + Reason(errno);
    ::close(fd);
    return false;
  }
  // From here `input` owns the temporary file. The failures above close it and leave `input.fd`
  // unset.
  input.fd = fd;
  return true;
}

bool OpenFile(const std::string& path, GedcomInput& input, uint64_t limit,
              std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + Reason(errno);
    return false;
  }
  struct stat status;
  // Opening a directory for reading succeeds, so it is caught here with a clear message instead of
  // failing at the first read.
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    error = path + " is a directory, not a GEDCOM file";
    ::close(fd);
    return false;
  }
  if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
    // A pipe or a device cannot be read twice: copied like standard input.
    bool spooled = SpoolStream(fd, input, limit, error);
    ::close(fd);
    // `input.fd` now holds the temporary file, not the pipe, so the pipe's own descriptor is
    // closed whether or not the copy succeeded.
    return spooled;
  }
  input.fd = fd;
  return true;
}

// pread leaves the file offset alone, so the readers opened next still begin at the first byte.
// The checks of `got` let a file too short for a signature count as plain. PK 5 6 begins an empty
// archive, which then fails in FindGedFile for want of a .ged file.
InputKind KindOf(int fd) {
  unsigned char start[4] = {0, 0, 0, 0};
  ssize_t got = ::pread(fd, start, sizeof start, 0);
  if (got >= 2 && start[0] == 0x1F && start[1] == 0x8B) return InputKind::kGzip;
  if (got == 4 && start[0] == 'P' && start[1] == 'K' &&
      ((start[2] == 3 && start[3] == 4) || (start[2] == 5 && start[3] == 6))) {
    return InputKind::kZip;
  }
  return InputKind::kPlain;
}

bool OpenGzip(GedcomInput& input, std::string& error) {
  // gzclose closes the descriptor zlib was given, so zlib gets a duplicate and `input.fd` remains
  // for CloseGedcomInput to close.
  int copy = ::dup(input.fd);
  gzFile gz = copy >= 0 ? gzdopen(copy, "rb") : nullptr;
  if (gz == nullptr) {
    if (copy >= 0) ::close(copy);
    error = "cannot read " + input.name + ": " + Reason(errno != 0 ? errno
                                                                   : ENOMEM);
    return false;
  }
  // zlib accepts a new buffer size only before the first read.
  gzbuffer(gz, kGzipBuffer);
  input.gz = gz;
  return true;
}

// Setting bit 0x20 makes an ASCII capital small, 'G' (0x47) to 'g' (0x67), so .GED matches too.
// The length check comes first because `end` would otherwise point before the name.
bool EndsWithGed(const char* name) {
  size_t length = std::strlen(name);
  if (length < 4 || name[length - 1] == '/') return false;
  const char* end = name + length - 4;
  return end[0] == '.' && (end[1] | 0x20) == 'g' && (end[2] | 0x20) == 'e' &&
         (end[3] | 0x20) == 'd';
}

// The one .ged file of the archive; of several, GEDZIP's gedcom.ged at the
// top.
bool FindGedFile(GedcomInput& input, std::string& error) {
  zip_int64_t entries = zip_get_num_entries(input.archive, 0);
  std::vector<zip_uint64_t> found;
  zip_int64_t gedzip = -1;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(input.archive, i, 0);
    if (name == nullptr || !EndsWithGed(name)) continue;
    found.push_back(static_cast<zip_uint64_t>(i));
    // The whole path is compared: "export/gedcom.ged" counts in `found` but does not settle a
    // choice among several.
    if (std::strcmp(name, "gedcom.ged") == 0) gedzip = i;
  }
  if (found.empty()) {
    error = input.name + " is a zip archive without a .ged file";
    return false;
  }
  if (found.size() > 1 && gedzip < 0) {
    error = input.name + " is a zip archive of " +
            std::to_string(found.size()) +
            " .ged files; unpack the one to import";
    return false;
  }
  input.entryIndex = gedzip >= 0 ? static_cast<zip_uint64_t>(gedzip)
                                 : found[0];
  // The name grows only after the choice, so the two messages above name the archive alone.
  input.name += std::string(": ") +
                zip_get_name(input.archive, input.entryIndex, 0);
  return true;
}

// Needs `archive` and `entryIndex` to be set; RewindGedcomInput calls it again to start over.
bool OpenEntry(GedcomInput& input, std::string& error) {
  input.entry = zip_fopen_index(input.archive, input.entryIndex, 0);
  if (input.entry == nullptr) {
    error = "cannot read " + input.name + ": " +
            zip_strerror(input.archive);
    return false;
  }
  return true;
}

bool OpenZip(GedcomInput& input, std::string& error) {
  int copy = ::dup(input.fd);
  int code = 0;
  // On success libzip takes over the duplicate; on failure it is still ours and is closed below.
  input.archive = copy >= 0 ? zip_fdopen(copy, ZIP_RDONLY, &code) : nullptr;
  if (input.archive == nullptr) {
    if (copy >= 0) ::close(copy);
    error = "cannot read " + input.name + " as a zip archive: " +
            (copy >= 0 ? ZipReason(code) : Reason(errno));
    return false;
  }
  // A failure here leaves the archive open in `input`, and OpenGedcomInput closes it.
  return FindGedFile(input, error) && OpenEntry(input, error);
}

std::string GzipReason(gzFile gz) {
  int code = Z_OK;
  const char* text = gzerror(gz, &code);
  if (code == Z_ERRNO) return Reason(errno);
  if (text == nullptr || *text == '\0') return "invalid compressed data";
  // zlib puts the name it was opened by in front, here "<fd:N>: ".
  std::string_view reason = text;
  // In "<fd:5>: unexpected end of file" the search for a colon and a space passes the colon at
  // index 3 and finds the one at 6, so 8 characters go.
  if (reason.starts_with("<fd:")) {
    size_t colon = reason.find(": ");
    if (colon != std::string_view::npos) reason.remove_prefix(colon + 2);
  }
  return std::string(reason);
}

// Reads the first bytes of the (uncompressed) text and goes back to its
// start; false when they show no GEDCOM file.
bool CheckStart(GedcomInput& input, std::string& error) {
  std::string start;
  std::vector<char> buffer(16 * 1024);
  GedcomStart told = GedcomStart::kUndecided;
  // Ends at the latest with the text: a read of 0 bytes passes `whole` as true, and LookAtStart
  // then never answers kUndecided. `start` keeps all bytes so far because LookAtStart begins at
  // the first byte on every call.
  while (told == GedcomStart::kUndecided) {
    int64_t got = ReadGedcomInput(input, buffer.data(), buffer.size(), error);
    if (got < 0) return false;
    start.append(buffer.data(), static_cast<size_t>(got));
    told = LookAtStart(start, got == 0);
  }
  if (told == GedcomStart::kNoGedcom) {
    error = input.name + " is not a GEDCOM file";
    return false;
  }
  return RewindGedcomInput(input, error);
}

}  // namespace

GedcomStart LookAtStart(std::string_view bytes, bool whole) {
  auto byte = [&bytes](size_t i) {
    return static_cast<unsigned char>(bytes[i]);
  };
  if (bytes.size() >= 2 && byte(0) == 0x1F && byte(1) == 0x8B) {
    return GedcomStart::kCompressed;
  }
  if (bytes.starts_with("PK")) return GedcomStart::kCompressed;
  size_t at = 0, unit = 1, low = 0;  // `low`: where the byte of a unit is
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    at = 3;
  } else if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    at = 2, unit = 2;
  } else if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    at = 2, unit = 2, low = 1;
  } else if (bytes.size() >= 2 && (byte(0) == 0) != (byte(1) == 0)) {
    // Bytes 00 0A put the low byte second (`low` = 1), 30 00 put it first. Two zero bytes fit
    // neither, so they are looked at as one-byte text and refused below.
    unit = 2, low = byte(0) == 0 ? 1 : 0;  // UTF-16 without its mark
  }
  // Half a two-byte character at the end is left for a later look with more bytes. The limit on
  // blanks counts bytes, not characters.
  for (; at + unit <= bytes.size(); at += unit) {
    if (at > kBlankStart) return GedcomStart::kNoGedcom;
    const char c = bytes[at + low];
    // Blanks and "0" are ASCII, so the other byte of their unit must be zero.
    if (unit == 2 && bytes[at + 1 - low] != 0) return GedcomStart::kNoGedcom;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '0' ? GedcomStart::kMayBeGedcom : GedcomStart::kNoGedcom;
  }
  // Only blanks so far; an empty or blank file is left to the reader,
  // which says what it lacks.
  return whole ? GedcomStart::kMayBeGedcom : GedcomStart::kUndecided;
}

bool OpenGedcomInput(const std::string& path, GedcomInput& input,
                     std::string& error, uint64_t limit) {
  // The reset closes nothing, so an input that is still open must be closed before it is used
  // again.
  input = GedcomInput{};
  bool standardInput = path == "-";
  input.name = standardInput ? "standard input" : path;
  if (standardInput ? !SpoolStream(0, input, limit, error)
                    : !OpenFile(path, input, limit, error)) {
    return false;
  }
  input.kind = KindOf(input.fd);
  bool opened = input.kind == InputKind::kGzip  ? OpenGzip(input, error)
                : input.kind == InputKind::kZip ? OpenZip(input, error)
                                                : true;
  opened = opened && CheckStart(input, error);
  // Releases whatever was opened up to the failure, so a caller gets no half-open input.
  if (!opened) CloseGedcomInput(input);
  return opened;
}

int64_t ReadGedcomInput(GedcomInput& input, char* buffer, size_t size,
                        std::string& error) {
  switch (input.kind) {
    case InputKind::kGzip: {
      int got = gzread(input.gz, buffer, static_cast<unsigned>(size));
      int code = Z_OK;
      gzerror(input.gz, &code);
      // For a gzip file that is cut short gzread can still return bytes, with the error showing
      // only in gzerror; checking `got` alone would take the cut text for a whole one.
      if (got < 0 || (code != Z_OK && code != Z_STREAM_END)) {
        error = "cannot read " + input.name + ": " + GzipReason(input.gz);
        return -1;
      }
      return got;
    }
    case InputKind::kZip: {
      zip_int64_t got = zip_fread(input.entry, buffer, size);
      if (got < 0) {
        error = "cannot read " + input.name + ": " +
                zip_file_strerror(input.entry);
        return -1;
      }
      return got;
    }
    case InputKind::kPlain:
      break;
  }
  for (;;) {
    ssize_t got = ::read(input.fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + input.name + ": " + Reason(errno);
      return -1;
    }
    return got;
  }
}

bool RewindGedcomInput(GedcomInput& input, std::string& error) {
  switch (input.kind) {
    case InputKind::kGzip:
      if (gzrewind(input.gz) == 0) return true;
      error = "cannot read " + input.name + " again: " + GzipReason(input.gz);
      return false;
    case InputKind::kZip:
      // The entry is closed and opened anew to get back to its start. Clearing the pointer keeps
      // CloseGedcomInput from closing it twice.
      zip_fclose(input.entry);
      input.entry = nullptr;
      return OpenEntry(input, error);
    case InputKind::kPlain:
      break;
  }
  if (::lseek(input.fd, 0, SEEK_SET) == 0) return true;
  error = "cannot read " + input.name + " again: " + Reason(errno);
  return false;
}

// The entry is closed before the archive it belongs to, and zip_discard drops the archive without
// writing. Clearing the handles makes a second call harmless.
void CloseGedcomInput(GedcomInput& input) {
  if (input.entry != nullptr) zip_fclose(input.entry);
  if (input.archive != nullptr) zip_discard(input.archive);
  if (input.gz != nullptr) gzclose(input.gz);
  if (input.fd >= 0) ::close(input.fd);
  input.entry = nullptr;
  input.archive = nullptr;
  input.gz = nullptr;
  input.fd = -1;
}
