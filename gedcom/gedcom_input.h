// The bytes of a GEDCOM file, read piece by piece from a file, from
// standard input ("-"), from a gzip file or from a zip archive (GEDZIP)
// that holds one .ged file. What it is comes from its first bytes, never
// from its name. Standard input is kept in an unnamed temporary file so
// that it can be read twice like the others.
#ifndef LINDEN_GEDCOM_GEDCOM_INPUT_H_
#define LINDEN_GEDCOM_GEDCOM_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>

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

// Opens the file ("-": standard input). False with a message naming the
// file and the reason.
bool OpenGedcomInput(const std::string& path, GedcomInput& input,
                     std::string& error);
// Up to `size` bytes of the (uncompressed) text; 0 at its end, -1 with a
// message on a failure.
int64_t ReadGedcomInput(GedcomInput& input, char* buffer, size_t size,
                        std::string& error);
// Back to the first byte.
bool RewindGedcomInput(GedcomInput& input, std::string& error);
void CloseGedcomInput(GedcomInput& input);

#endif  // LINDEN_GEDCOM_GEDCOM_INPUT_H_
