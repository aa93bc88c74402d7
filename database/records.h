// SPDX-License-Identifier: MIT
// The database files as this program reads them: INDIV2.DAT, MARR2.DAT and
// NAME2.DAT, records of fixed length addressed by index + 1 (record 1 of the
// individual and marriage files is a header holding the highest index in
// use). All 16-bit fields are little-endian; text is code page 437.
#ifndef LINDEN_DATABASE_RECORDS_H_
#define LINDEN_DATABASE_RECORDS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dates/paf_date.h"

struct FileHandle;    // platform/file_system.h
struct FileIdentity;  // platform/file_system.h

constexpr int kIndividualRecordSize = 92;
constexpr int kMarriageRecordSize = 28;
constexpr int kNameEntrySize = 21;
constexpr int kNameTextSize = 17;
constexpr int kIdSize = 10;
constexpr int kHeaderCountOffset = 1;
constexpr int kHeaderCountWidth = 10;

constexpr std::string_view kIndividualFileName = "INDIV2.DAT";
constexpr std::string_view kMarriageFileName = "MARR2.DAT";
constexpr std::string_view kNameFileName = "NAME2.DAT";
constexpr std::string_view kNotesFileName = "NOTES2.DAT";

// Indices into NAME2.DAT and MARR2.DAT (record number - 1); 0 means none.
// Stored as 16 bits; read unsigned, so 32768-65535 name those records.
using NameRef = uint16_t;
using MarriageRef = uint16_t;
// A RIN as stored inside a record.
using StoredRin = uint16_t;

struct IndividualRecord {
  NameRef surname = 0;
  NameRef given1 = 0;
  NameRef given2 = 0;
  NameRef given3 = 0;
  NameRef title = 0;
  uint8_t sex = 0;  // 'M', 'F'; 'D' marks a deleted record
  PafDate birthDate{};
  NameRef birthPlace1 = 0;
  NameRef birthPlace2 = 0;
  NameRef birthPlace3 = 0;
  NameRef birthPlace4 = 0;
  PafDate christeningDate{};
  NameRef christeningPlace1 = 0;
  NameRef christeningPlace2 = 0;
  NameRef christeningPlace3 = 0;
  NameRef christeningPlace4 = 0;
  PafDate deathDate{};
  NameRef deathPlace1 = 0;
  NameRef deathPlace2 = 0;
  NameRef deathPlace3 = 0;
  NameRef deathPlace4 = 0;
  PafDate burialDate{};
  NameRef burialPlace1 = 0;
  NameRef burialPlace2 = 0;
  NameRef burialPlace3 = 0;
  NameRef burialPlace4 = 0;
  PafStatusDate statusDate1{};
  uint16_t statusWord1 = 0;
  PafStatusDate statusDate2{};
  uint16_t statusWord2 = 0;
  PafStatusDate statusDate3{};
  uint16_t statusWord3 = 0;
  StoredRin nextSibling = 0;
  MarriageRef firstMarriage = 0;
  MarriageRef parentsMarriage = 0;
  std::array<uint8_t, kIdSize> id{};  // NUL-padded
  uint16_t notes = 0;  // index into NOTES2.DAT; 0 = no notes
};

struct MarriageRecord {
  StoredRin husband = 0;
  StoredRin wife = 0;
  StoredRin firstChild = 0;
  PafDate marriageDate{};
  NameRef marriagePlace1 = 0;
  NameRef marriagePlace2 = 0;
  NameRef marriagePlace3 = 0;
  NameRef marriagePlace4 = 0;
  PafStatusDate statusDate{};
  uint16_t statusWord = 0;
  MarriageRef husbandNextMarriage = 0;
  MarriageRef wifeNextMarriage = 0;
  uint8_t extraByte = 0;
};

struct NameEntry {
  NameRef leftLink = 0;
  std::array<uint8_t, kNameTextSize> text{};  // NUL-ended when shorter
  NameRef rightLink = 0;
};

// The four events of an individual, in the order of the record.
enum IndividualEvent : int8_t {
  kBirthEvent = 0,
  kChristeningEvent = 1,
  kDeathEvent = 2,
  kBurialEvent = 3,
};
constexpr int kIndividualEventCount = 4;
constexpr int kPlaceParts = 4;

// Which date and place fields belong to which event: the one table every
// reader and writer of events goes through.
struct EventFields {
  PafDate IndividualRecord::*date;
  std::array<NameRef IndividualRecord::*, kPlaceParts> places;
};
inline constexpr std::array<EventFields, kIndividualEventCount> kEventFields =
    {{
        {&IndividualRecord::birthDate,
         {&IndividualRecord::birthPlace1, &IndividualRecord::birthPlace2,
          &IndividualRecord::birthPlace3, &IndividualRecord::birthPlace4}},
        {&IndividualRecord::christeningDate,
         {&IndividualRecord::christeningPlace1,
          &IndividualRecord::christeningPlace2,
          &IndividualRecord::christeningPlace3,
          &IndividualRecord::christeningPlace4}},
        {&IndividualRecord::deathDate,
         {&IndividualRecord::deathPlace1, &IndividualRecord::deathPlace2,
          &IndividualRecord::deathPlace3, &IndividualRecord::deathPlace4}},
        {&IndividualRecord::burialDate,
         {&IndividualRecord::burialPlace1, &IndividualRecord::burialPlace2,
          &IndividualRecord::burialPlace3, &IndividualRecord::burialPlace4}},
    }};
inline constexpr std::array<NameRef MarriageRecord::*, kPlaceParts>
    kMarriagePlaceFields = {
        &MarriageRecord::marriagePlace1, &MarriageRecord::marriagePlace2,
        &MarriageRecord::marriagePlace3, &MarriageRecord::marriagePlace4};

// The place parts of one event, Place1 first.
using PlaceRefs = std::array<NameRef, kPlaceParts>;
PlaceRefs EventPlaceRefs(const IndividualRecord& individual,
                         IndividualEvent event);
PlaceRefs MarriagePlaceRefs(const MarriageRecord& marriage);

// Field-by-field decoding and encoding of one record's bytes.
void DecodeIndividual(const uint8_t* bytes, IndividualRecord& individual);
void EncodeIndividual(const IndividualRecord& individual, uint8_t* bytes);
void DecodeMarriage(const uint8_t* bytes, MarriageRecord& marriage);
void EncodeMarriage(const MarriageRecord& marriage, uint8_t* bytes);
void DecodeNameEntry(const uint8_t* bytes, NameEntry& entry);
void EncodeNameEntry(const NameEntry& entry, uint8_t* bytes);

// The byte offset of record `index` + 1 in a file of `recordSize` records.
int64_t RecordOffset(int64_t index, int recordSize);

// The text area of an entry up to its first NUL (all 17 bytes without one),
// trailing blanks kept.
std::string NameEntryText(const NameEntry& entry);

// The host-independent path of a database file: `databaseDir` + `fileName`.
std::string DatabaseFilePath(std::string_view databaseDir,
                             std::string_view fileName);
// True when the last component of `path` is the name of a database file,
// in any case, in any directory.
bool IsDatabaseFileName(std::string_view path);
// True when `identity` is that of one of the database files of
// `databaseDir`, whatever name led to it (a link, a hard link, another
// spelling of the path).
bool IsDatabaseFile(std::string_view databaseDir,
                    const FileIdentity& identity);
// Opens a database file for reading (it is never created); 0 or the
// run-time error number.
int16_t OpenDatabaseFile(std::string_view databaseDir,
                         std::string_view fileName, FileHandle& file);
// Reads `size` bytes from `offset` of an open file; bytes past the end of
// the file come back as 0 (no error). 0 or the run-time error number.
int16_t ReadZeroFilled(FileHandle file, int64_t offset, uint8_t* bytes,
                       int32_t size);

// The header count from the bytes of a header record (`size` of them):
// the decimal number in bytes 1-10, blanks ignored, ending at the first
// other character; no digits give 0, more than 65535 gives 65535.
int32_t DecodeRecordCount(const uint8_t* bytes, int32_t size);

#endif  // LINDEN_DATABASE_RECORDS_H_
