/*
 * Converts fixed-length database records between raw bytes and structs, and reads records, names
 * and header counts through a DatabaseView. Each record type has one walker listing its fields in
 * file order; handing it a FieldReader decodes and handing it a FieldWriter encodes, so both
 * directions share the same offsets. The Read functions compute an offset from an index, fetch the
 * bytes through the view and then decode them. Name texts can also be kept in the view, which
 * holds their characters in one string and a packed span per entry. Path, identity and open
 * helpers work on the file system directly.
 */
#include "database/records.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "database/database_view.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace {

// The highest index a 16-bit record field can hold; header counts above it
// name records no field can point to.
constexpr int32_t kHighestStoredIndex = 65535;
// Header records are read this far; a file shorter than this has no count.
constexpr int32_t kHeaderReadSize = 21;

// Spelled in capitals because IsDatabaseFileName compares them with an upper-cased name.
constexpr std::string_view kDatabaseFileNames[] = {
    kIndividualFileName, kMarriageFileName, kNameFileName, kNotesFileName};

// Walks the bytes of one record in field order, so that the offsets follow
// from the widths of the fields before them.
struct FieldReader {
  // Neither walker struct carries a length: the buffer must hold the whole record.
  const uint8_t* bytes;
  int at = 0;
};

struct FieldWriter {
  uint8_t* bytes;
  int at = 0;
};

void Take(FieldReader& reader, uint16_t& value) {
  // Little-endian in the file: the two bytes load as one word where the
  // machine is little-endian too.
  if constexpr (std::endian::native == std::endian::little) {
    // Copied rather than read through a cast pointer, since fields after the one-byte sex lie at
    // odd offsets, such as birthPlace1 at 15.
    std::memcpy(&value, reader.bytes + reader.at, sizeof value);
  } else {
    value = static_cast<uint16_t>(reader.bytes[reader.at] |
                                  (reader.bytes[reader.at + 1] << 8));
  }
  reader.at += 2;
}

void Take(FieldReader& reader, uint8_t& value) {
  value = reader.bytes[reader.at];
  reader.at += 1;
}

// Serves the dates and the id; the array's length N decides how far the walk advances.
template <size_t N>
void Take(FieldReader& reader, std::array<uint8_t, N>& value) {
  std::copy_n(reader.bytes + reader.at, N, value.begin());
  reader.at += static_cast<int>(N);
}

// Low byte first on any machine: 0x1234 is stored as 0x34, 0x12.
void Put(FieldWriter& writer, uint16_t value) {
  writer.bytes[writer.at] = static_cast<uint8_t>(value & 0xFF);
  writer.bytes[writer.at + 1] = static_cast<uint8_t>(value >> 8);
  writer.at += 2;
}

void Put(FieldWriter& writer, uint8_t value) {
  writer.bytes[writer.at] = value;
  writer.at += 1;
}

template <size_t N>
void Put(FieldWriter& writer, const std::array<uint8_t, N>& value) {
  std::copy_n(value.begin(), N, writer.bytes + writer.at);
  writer.at += static_cast<int>(N);
}

// Field(reader, value) reads; Field(writer, value) writes.
template <typename Value>
void Field(FieldReader& reader, Value& value) {
  // The field's declared type picks the overload. Changing a field's type in the struct therefore
  // changes how many bytes it takes and moves the fields after it.
  Take(reader, value);
}

template <typename Value>
void Field(FieldWriter& writer, const Value& value) {
  Put(writer, value);
}

// One field list for both directions; always inlined, so that each field's
// offset is a constant of the decoding.
template <typename Walker, typename Record>
[[gnu::always_inline]] inline void WalkIndividual(Walker& walker, Record& r) {
  // The order of these lines is the file layout. Five 2-byte references fill bytes 0-9, sex is
  // byte 10, and the widths must add up to kIndividualRecordSize, 92.
  Field(walker, r.surname);
  Field(walker, r.given1);
  Field(walker, r.given2);
  Field(walker, r.given3);
  Field(walker, r.title);
  Field(walker, r.sex);
  // Each event takes 12 bytes, a 4-byte date and four references, so the events start at 11, 23,
  // 35 and 47.
  Field(walker, r.birthDate);
  Field(walker, r.birthPlace1);
  Field(walker, r.birthPlace2);
  Field(walker, r.birthPlace3);
  Field(walker, r.birthPlace4);
  Field(walker, r.christeningDate);
  Field(walker, r.christeningPlace1);
  Field(walker, r.christeningPlace2);
  Field(walker, r.christeningPlace3);
  Field(walker, r.christeningPlace4);
  Field(walker, r.deathDate);
  Field(walker, r.deathPlace1);
  Field(walker, r.deathPlace2);
  Field(walker, r.deathPlace3);
  Field(walker, r.deathPlace4);
  Field(walker, r.burialDate);
  Field(walker, r.burialPlace1);
  Field(walker, r.burialPlace2);
  Field(walker, r.burialPlace3);
  Field(walker, r.burialPlace4);
  // Three pairs of a 3-byte date and a 2-byte word fill bytes 59-73.
  Field(walker, r.statusDate1);
  Field(walker, r.statusWord1);
  Field(walker, r.statusDate2);
  Field(walker, r.statusWord2);
  Field(walker, r.statusDate3);
  Field(walker, r.statusWord3);
  Field(walker, r.nextSibling);
  Field(walker, r.firstMarriage);
  Field(walker, r.parentsMarriage);
  Field(walker, r.id);
  Field(walker, r.notes);
}

template <typename Walker, typename Record>
[[gnu::always_inline]] inline void WalkMarriage(Walker& walker, Record& r) {
  // Widths here add up to kMarriageRecordSize: the date is at 6, the places at 10-17, the status
  // date at 18 and the extra byte at 27.
  Field(walker, r.husband);
  Field(walker, r.wife);
  Field(walker, r.firstChild);
  Field(walker, r.marriageDate);
  Field(walker, r.marriagePlace1);
  Field(walker, r.marriagePlace2);
  Field(walker, r.marriagePlace3);
  Field(walker, r.marriagePlace4);
  Field(walker, r.statusDate);
  Field(walker, r.statusWord);
  Field(walker, r.husbandNextMarriage);
  Field(walker, r.wifeNextMarriage);
  Field(walker, r.extraByte);
}

template <typename Walker, typename Record>
void WalkNameEntry(Walker& walker, Record& r) {
  // The 2-byte link puts the text at offset 2, which ReadTrimmedName and its callers rely on
  // without decoding the entry.
  Field(walker, r.leftLink);
  Field(walker, r.text);
  Field(walker, r.rightLink);
}

bool IsBlank(uint8_t c) { return c == ' '; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

void DecodeIndividual(const uint8_t* bytes, IndividualRecord& individual) {
  FieldReader reader{bytes};
  WalkIndividual(reader, individual);
}

// Writes all 92 bytes of `bytes`, so nothing of the buffer's former content remains.
void EncodeIndividual(const IndividualRecord& individual, uint8_t* bytes) {
  FieldWriter writer{bytes};
  WalkIndividual(writer, individual);
}

void DecodeMarriage(const uint8_t* bytes, MarriageRecord& marriage) {
  FieldReader reader{bytes};
  WalkMarriage(reader, marriage);
}

void EncodeMarriage(const MarriageRecord& marriage, uint8_t* bytes) {
  FieldWriter writer{bytes};
  WalkMarriage(writer, marriage);
}

void DecodeNameEntry(const uint8_t* bytes, NameEntry& entry) {
  FieldReader reader{bytes};
  WalkNameEntry(reader, entry);
}

void EncodeNameEntry(const NameEntry& entry, uint8_t* bytes) {
  FieldWriter writer{bytes};
  WalkNameEntry(writer, entry);
}

// The multiplication is done in 64 bits, because a 32-bit record index times 92 can exceed 32
// bits.
int64_t RecordOffset(int64_t index, int recordSize) {
  return index * recordSize;
}

PlaceRefs EventPlaceRefs(const IndividualRecord& individual,
                         IndividualEvent event) {
  PlaceRefs refs{};
  // `event` is used as an index without a check, so it must be one of the four enumerators, whose
  // values match the order of kEventFields.
  const EventFields& fields = kEventFields[static_cast<size_t>(event)];
  for (int part = 0; part < kPlaceParts; ++part) {
    refs[part] = individual.*fields.places[part];
  }
  return refs;
}

PlaceRefs MarriagePlaceRefs(const MarriageRecord& marriage) {
  PlaceRefs refs{};
  for (int part = 0; part < kPlaceParts; ++part) {
    refs[part] = marriage.*kMarriagePlaceFields[part];
  }
  return refs;
}

std::string NameEntryText(const NameEntry& entry) {
  auto end = std::find(entry.text.begin(), entry.text.end(), 0);
  return std::string(entry.text.begin(), end);
}

std::string DatabaseFilePath(std::string_view databaseDir,
                             std::string_view fileName) {
  std::string path(databaseDir);
  // No separator is added: `databaseDir` must already end in one, or be empty for a bare file
  // name.
  path += fileName;
  return path;
}

bool IsDatabaseFileName(std::string_view path) {
  // The colon counts as a separator too, so "c:name2.dat" is cut to "name2.dat" and matches. A
  // path ending in a separator leaves an empty name and gives false.
  const size_t separator = path.find_last_of("\\/:");
  const std::string name = UpperCaseLetters(
      separator == std::string_view::npos ? path : path.substr(separator + 1));
  for (std::string_view file : kDatabaseFileNames) {
    if (name == file) return true;
  }
  return false;
}

bool IsDatabaseFile(std::string_view databaseDir,
                    const FileIdentity& identity) {
  for (std::string_view file : kDatabaseFileNames) {
    FileIdentity database;
    // A file that cannot be identified is skipped, and the search goes on with the next name.
    if (Files().IdentifyFile(DatabaseFilePath(databaseDir, file), database) &&
        database == identity) {
      return true;
    }
  }
  return false;
}

int16_t OpenDatabaseFile(std::string_view databaseDir,
                         std::string_view fileName, FileHandle& file) {
  return Files().OpenFile(DatabaseFilePath(databaseDir, fileName),
                          FileMode::kRead, file);
}

int16_t ReadZeroFilled(FileHandle file, int64_t offset, uint8_t* bytes,
                       int32_t size) {
  int32_t got = 0;
  int16_t error = Files().ReadAt(file, offset, bytes, size, got);
  if (error != 0) return error;
  // Blanks the part that was not delivered: with size 21 and 19 bytes got, the last 2 become 0.
  // The clamp keeps the start of the fill inside the buffer. On an error the function has already
  // returned and nothing is filled.
  std::fill(bytes + std::clamp(got, 0, size), bytes + size, 0);
  return 0;
}

void ReadIndividual(DatabaseView& view, int32_t rin,
                    IndividualRecord& individual) {
  // Zeroed at the start because a negative `rin` skips the read, and the record then decodes with
  // all fields 0.
  uint8_t bytes[kIndividualRecordSize] = {};
  if (rin >= 0) {
    ReadViewBytes(view, kIndividualFile,
                  RecordOffset(rin, kIndividualRecordSize), bytes,
                  kIndividualRecordSize);
  }
  DecodeIndividual(bytes, individual);
}

void ReadMarriage(DatabaseView& view, MarriageRef marriageRef,
                  MarriageRecord& marriage) {
  uint8_t bytes[kMarriageRecordSize];
  // A reference of 0 is not filtered out here; it would decode the header record as a marriage, so
  // callers test for 0 first.
  ReadViewBytes(view, kMarriageFile,
                RecordOffset(marriageRef, kMarriageRecordSize), bytes,
                kMarriageRecordSize);
  DecodeMarriage(bytes, marriage);
}

namespace {

// The text of entry `nameRef` without its trailing blanks: its length in
// `bytes`, the entry as read.
int32_t ReadTrimmedName(DatabaseView& view, NameRef nameRef,
                        uint8_t (&bytes)[kNameEntrySize]) {
  ReadViewBytes(view, kNameFile, RecordOffset(nameRef, kNameEntrySize), bytes,
                kNameEntrySize);
  // Steps over leftLink to the text area.
  const uint8_t* entry = bytes + 2;
  // The first loop stops at a NUL or after 17 bytes, so rightLink is never taken as text; the
  // second drops blanks from the end. "SMITH", three blanks and a NUL give 8, then 5. Leading
  // blanks stay.
  int32_t length = 0;
  while (length < kNameTextSize && entry[length] != 0) ++length;
  while (length > 0 && IsBlank(entry[length - 1])) --length;
  return length;
}

}  // namespace

namespace {

// The kept span of entry `nameRef`, read and kept at its first use.
uint32_t KeptNameSpan(DatabaseView& view, NameRef nameRef) {
  // 0 means not read yet. Any other value is one more than the packed span, so that an empty text
  // at offset 0 is stored as 1 and is not read again.
  uint32_t& span = view.nameSpans[nameRef];
  if (span == 0) {
    uint8_t bytes[kNameEntrySize];
    const int32_t length = ReadTrimmedName(view, nameRef, bytes);
    // Offset and length share 32 bits: 5 bits suffice for a length of at most 17. "Miller" kept
    // first gives (0 << 5 | 6) + 1 = 7; "BAKER" after it starts at 6 and gives (6 << 5 | 5) + 1 =
    // 198. The offset is the size before the append, so this must come first.
    span = ((static_cast<uint32_t>(view.nameTexts.size()) << 5) |
            static_cast<uint32_t>(length)) + 1;
    view.nameTexts.append(reinterpret_cast<const char*>(bytes + 2),
                          static_cast<size_t>(length));
  }
  return span - 1;
}

}  // namespace

// `out` needs room for kNameTextSize bytes; no NUL is written after the text, and the result is
// its length.
int32_t CopyNameText(DatabaseView& view, NameRef nameRef, char* out) {
  if (nameRef == 0) return 0;
  if (view.keepNames) {
    if (view.nameSpans.empty()) {
      // One span for each entry the file holds.
      const int64_t entries =
          ViewFileLength(view, kNameFile) / kNameEntrySize + 1;
      // 65536 is the number of values a NameRef can take, so more spans could not be reached.
      view.nameSpans.assign(
          static_cast<size_t>(std::min<int64_t>(entries, 65536)), 0);
    }
    // A reference beyond the table falls through to the direct read below and is not kept.
    if (nameRef < view.nameSpans.size()) {
      const uint32_t stored = KeptNameSpan(view, nameRef);
      // Undoes the packing: 197 & 31 is 5 and 197 >> 5 is 6, the length and offset of "BAKER"
      // above.
      const int32_t length = static_cast<int32_t>(stored & 31);
      std::memcpy(out, view.nameTexts.data() + (stored >> 5),
                  static_cast<size_t>(length));
      return length;
    }
  }
  uint8_t bytes[kNameEntrySize];
  const int32_t length = ReadTrimmedName(view, nameRef, bytes);
  std::memcpy(out, bytes + 2, static_cast<size_t>(length));
  return length;
}

void AppendNameText(DatabaseView& view, NameRef nameRef, std::string& text) {
  char bytes[kNameTextSize];
  // The call that fills `bytes` is an argument of append, so it has finished before append reads
  // the buffer.
  text.append(bytes, static_cast<size_t>(CopyNameText(view, nameRef, bytes)));
}

std::string ReadNameText(DatabaseView& view, NameRef nameRef) {
  std::string text;
  AppendNameText(view, nameRef, text);
  return text;
}

int32_t ReadRecordCount(DatabaseView& view, DatabaseFile file) {
  // The length is checked first because reads past the end yield zero bytes, and an empty file
  // would otherwise pass for a count of 0.
  RunWithRetry([&]() -> int16_t {
    return ViewFileLength(view, file) < kHeaderReadSize ? kErrorInputPastEnd
                                                        : 0;
  });
  uint8_t bytes[kHeaderReadSize];
  ReadViewBytes(view, file, 0, bytes, kHeaderReadSize);
  return DecodeRecordCount(bytes, kHeaderReadSize);
}

int32_t DecodeRecordCount(const uint8_t* bytes, int32_t size) {
  // A buffer shorter than the count field ends the scan early; with `size` of 1 or less the loop
  // does not run and the count is 0.
  const int32_t end = std::min(size, kHeaderCountOffset + kHeaderCountWidth);
  int32_t count = 0;
  for (int32_t at = kHeaderCountOffset; at < end; ++at) {
    const uint8_t c = bytes[at];
    if (IsBlank(c)) continue;
    if (!IsDigit(c)) break;
    // Capping after each digit keeps the product small, at most 65535 * 10 + 9, so ten nines
    // cannot overflow. "1 2 3" runs through 1, 12 and 123.
    count = std::min(count * 10 + (c - '0'), kHighestStoredIndex);
  }
  return count;
}
