#include "builder/built_database.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string HeaderRecord(int size, int32_t count, const std::string& field) {
  std::string record(size, '\0');
  record[0] = ' ';
  std::string digits = field.empty() ? std::to_string(count) : field;
  if (field.empty() && digits.size() < kHeaderCountWidth) {
    digits.insert(0, kHeaderCountWidth - digits.size(), ' ');
  }
  digits.resize(kHeaderCountWidth, ' ');
  record.replace(kHeaderCountOffset, kHeaderCountWidth, digits);
  return record;
}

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

std::string NotesFile(const BuiltDatabase& built) {
  std::string bytes(kNoteRecordSize, '\0');
  for (size_t i = 1; i < built.notes.size(); ++i) {
    bytes.append(built.notes[i].begin(), built.notes[i].end());
  }
  return bytes;
}

bool WriteFile(const std::filesystem::path& path, std::string bytes,
               int64_t cut, std::string& error) {
  if (cut >= 0) bytes.resize(static_cast<size_t>(cut), '\0');
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteDatabase(const BuiltDatabase& built, const std::string& dir,
                   std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(dir, failure);
  if (failure) {
    error = "cannot make directory " + dir + ": " + failure.message();
    return false;
  }
  std::filesystem::path base(dir);
  return WriteFile(base / kIndividualFileName, IndividualFile(built),
                   built.individualFileBytes, error) &&
         WriteFile(base / kMarriageFileName, MarriageFile(built),
                   built.marriageFileBytes, error) &&
         WriteFile(base / kNameFileName, NameFile(built), built.nameFileBytes,
                   error) &&
         WriteFile(base / kNotesFileName, NotesFile(built),
                   built.notesFileBytes, error);
}
