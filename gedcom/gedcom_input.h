// SPDX-License-Identifier: MIT
// The bytes of a GEDCOM file, read piece by piece from a file, from
// standard input ("-"), from a gzip file or from a zip archive (GEDZIP)
// that holds one .ged file. What it is comes from its first bytes, never
// from its name. Standard input (and a pipe or device given as the file)
// is kept in an unnamed temporary file so that it can be read twice like
// the others.
#ifndef LINDEN_GEDCOM_GEDCOM_INPUT_H_
#define LINDEN_GEDCOM_GEDCOM_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct gzFile_s;
struct zip;
struct zip_file;

enum class InputKind { kPlain, kGzip, kZip };

struct GedcomInput {
  std::string name;  // for messages: the path, "standard input", or
                     // "archive.zip: family.ged"
  InputKind kind = InputKind::kPlain;
  int fd = -1;       // the file, or the copy of standard input
  gzFile_s* gz = nullptr;
  zip* archive = nullptr;
  zip_file* entry = nullptr;
  uint64_t entryIndex = 0;
};

// The most a copied stream may hold: far more than any GEDCOM file of
// 32,767 individuals.
constexpr uint64_t kCopiedInputLimit = uint64_t{1} << 30;

// Opens the file ("-": standard input). Standard input, a pipe or a device
// is copied first, up to `limit` bytes. A text whose first bytes show that
// it is no GEDCOM file is refused at once. False with a message naming the
// file and the reason.
bool OpenGedcomInput(const std::string& path, GedcomInput& input,
                     std::string& error, uint64_t limit = kCopiedInputLimit);

// What the first bytes of a file tell: a GEDCOM file begins with "0"
// after blanks (and a byte order mark), in one byte or two a character.
enum class GedcomStart { kUndecided, kMayBeGedcom, kNoGedcom, kCompressed };
// `whole` when `bytes` is the whole file.
GedcomStart LookAtStart(std::string_view bytes, bool whole);
// Up to `size` bytes of the (uncompressed) text; 0 at its end, -1 with a
// message on a failure.
int64_t ReadGedcomInput(GedcomInput& input, char* buffer, size_t size,
                        std::string& error);
// Back to the first byte.
bool RewindGedcomInput(GedcomInput& input, std::string& error);
void CloseGedcomInput(GedcomInput& input);

#endif  // LINDEN_GEDCOM_GEDCOM_INPUT_H_
