// SPDX-License-Identifier: MIT
#include "database/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

class RecordsTest : public ::testing::Test {
 protected:
  void Write(std::string_view name, const std::string& bytes) {
    WriteHostFile(dir.File(name), bytes);
  }
  // Bytes 0, 1, 2, ... so every field shows where it was taken from.
  static std::vector<uint8_t> CountingBytes(int size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Byte i holds i + 1, so the first byte is 1 and no byte of these records is 0. A field that
    // was not decoded would keep its default 0 and fail the comparison.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    return bytes;
  }
  // The value a 16-bit field at `offset` must have when its low byte comes first: Word(8) is 9 +
  // 10 * 256 = 2569.
  static uint16_t Word(int offset) {
    return static_cast<uint16_t>((offset + 1) | ((offset + 2) << 8));
  }

  HeadlessPlatform platform;
  TempDirectory dir;
};

TEST_F(RecordsTest, IndividualFieldsComeFromTheirOffsetsLowByteFirst) {
  std::vector<uint8_t> bytes = CountingBytes(kIndividualRecordSize);
  IndividualRecord individual;
  DecodeIndividual(bytes.data(), individual);
  EXPECT_EQ(individual.surname, Word(0));
  EXPECT_EQ(individual.title, Word(8));
  // Sex is the single byte at offset 10, hence 11. From here on the expected offsets are odd until
  // the three status pairs have been passed.
  EXPECT_EQ(individual.sex, 11);
  EXPECT_EQ(individual.birthDate, (PafDate{12, 13, 14, 15}));
  EXPECT_EQ(individual.birthPlace1, Word(15));
  EXPECT_EQ(individual.christeningDate, (PafDate{24, 25, 26, 27}));
  EXPECT_EQ(individual.deathPlace4, Word(45));
  EXPECT_EQ(individual.burialPlace4, Word(57));
  // Offset 59 holds 60. A status date is 3 bytes wide where the event dates are 4, so a mix-up of
  // the two types would shift all the fields behind it.
  EXPECT_EQ(individual.statusDate1, (PafStatusDate{60, 61, 62}));
  EXPECT_EQ(individual.statusWord3, Word(72));
  EXPECT_EQ(individual.nextSibling, Word(74));
  EXPECT_EQ(individual.firstMarriage, Word(76));
  EXPECT_EQ(individual.parentsMarriage, Word(78));
  EXPECT_EQ(individual.id[0], 81);
  EXPECT_EQ(individual.id[9], 90);
  EXPECT_EQ(individual.notes, Word(90));

  // The buffer starts as 0xEE, a value the counting bytes do not reach, so a byte the encoder
  // skips shows up as a difference.
  std::vector<uint8_t> again(kIndividualRecordSize, 0xEE);
  EncodeIndividual(individual, again.data());
  EXPECT_EQ(again, bytes);
}

TEST_F(RecordsTest, MarriageAndNameEntryFieldsComeFromTheirOffsets) {
  std::vector<uint8_t> bytes = CountingBytes(kMarriageRecordSize);
  MarriageRecord marriage;
  DecodeMarriage(bytes.data(), marriage);
  EXPECT_EQ(marriage.husband, Word(0));
  EXPECT_EQ(marriage.firstChild, Word(4));
  // Three references of 2 bytes put the date at offset 6, where the bytes start with 7.
  EXPECT_EQ(marriage.marriageDate, (PafDate{7, 8, 9, 10}));
  EXPECT_EQ(marriage.marriagePlace4, Word(16));
  EXPECT_EQ(marriage.statusDate, (PafStatusDate{19, 20, 21}));
  EXPECT_EQ(marriage.statusWord, Word(21));
  EXPECT_EQ(marriage.husbandNextMarriage, Word(23));
  EXPECT_EQ(marriage.wifeNextMarriage, Word(25));
  EXPECT_EQ(marriage.extraByte, 28);
  std::vector<uint8_t> again(kMarriageRecordSize, 0xEE);
  EncodeMarriage(marriage, again.data());
  EXPECT_EQ(again, bytes);

  bytes = CountingBytes(kNameEntrySize);
  NameEntry entry;
  DecodeNameEntry(bytes.data(), entry);
  EXPECT_EQ(entry.leftLink, Word(0));
  EXPECT_EQ(entry.text[0], 3);
  // The last of the 17 text bytes is at offset 18, directly before rightLink at 19.
  EXPECT_EQ(entry.text[16], 19);
  EXPECT_EQ(entry.rightLink, Word(19));
  again.assign(kNameEntrySize, 0xEE);
  EncodeNameEntry(entry, again.data());
  EXPECT_EQ(again, bytes);
}

TEST_F(RecordsTest, RecordOffsetCountsFromRecordOne) {
  EXPECT_EQ(RecordOffset(0, kIndividualRecordSize), 0);
  EXPECT_EQ(RecordOffset(1, kIndividualRecordSize), 92);
  // The largest index a stored reference can hold, giving 1376235, which would not fit 16 bits.
  EXPECT_EQ(RecordOffset(65535, kNameEntrySize), 65535 * 21);
}

TEST_F(RecordsTest, ReadIndividualReadsRecordRinPlusOneDeletedOrNot) {
  // The two records differ in each field that is checked, so reading the neighbour by mistake
  // cannot pass.
  IndividualRecord first;
  first.surname = 7;
  first.sex = 'M';
  IndividualRecord deleted;
  deleted.surname = 9;
  deleted.sex = 'D';
  deleted.notes = 1234;
  Write(kIndividualFileName, IndividualFileBytes({first, deleted}));

  IndividualRecord individual;
  // RIN 2 is the third record of the file, after the header and `first`. Sex 'D' must not keep it
  // from being read.
  individual = IndividualAt(dir.Prefix(), 2);
  EXPECT_EQ(individual.surname, 9);
  EXPECT_EQ(individual.sex, 'D');
  EXPECT_EQ(individual.notes, 1234);
  individual = IndividualAt(dir.Prefix(), 1);
  EXPECT_EQ(individual.surname, 7);
  EXPECT_EQ(individual.notes, 0);  // every field replaced
}

TEST_F(RecordsTest, ReadsPastTheEndGiveZeroBytes) {
  IndividualRecord full;
  full.surname = 0x0101;
  full.notes = 0x0202;
  std::string bytes = IndividualFileBytes({full, full});
  bytes.resize(bytes.size() - 2);  // the last record loses its notes field
  Write(kIndividualFileName, bytes);

  IndividualRecord individual;
  individual = IndividualAt(dir.Prefix(), 2);
  // The part of the record that is still in the file is decoded as usual; the missing 2 bytes
  // become notes 0.
  EXPECT_EQ(individual.surname, 0x0101);
  EXPECT_EQ(individual.notes, 0);
  individual = full;
  individual = IndividualAt(dir.Prefix(), 3);
  // Comparing the encoded bytes covers all fields at once, and an empty record encodes to zeros.
  EXPECT_EQ(IndividualBytes(individual), IndividualBytes({}));
  individual = full;
  // 70000 is more than 16 bits can hold, which shows that a RIN passed as a parameter is not
  // limited to the stored width.
  individual = IndividualAt(dir.Prefix(), 70000);
  EXPECT_EQ(IndividualBytes(individual), IndividualBytes({}));
}

TEST_F(RecordsTest, NegativeRinReadsAsAllZeroRecord) {
  IndividualRecord full;
  full.surname = 5;
  Write(kIndividualFileName, IndividualFileBytes({full}));
  // An index of -1 would mean offset -92, so these values must be answered without a read.
  // INT32_MIN covers the far end of the range.
  for (int32_t rin : {-1, -2, INT32_MIN}) {
    IndividualRecord individual = full;
    individual = IndividualAt(dir.Prefix(), rin);
    EXPECT_EQ(IndividualBytes(individual), IndividualBytes({})) << rin;
  }
}

TEST_F(RecordsTest, IndicesAboveSignedRangeNameUnsignedRecords) {
  // Taken as signed 16 bits, 40000 would be -25536 and give an offset before the start of the
  // file.
  const NameRef nameRef = 40000;
  // Zero bytes stand in for all entries before this one, 40000 * 21 = 840000 of them.
  std::string names(RecordOffset(nameRef, kNameEntrySize), '\0');
  names += NameEntryBytes(0, "FAR", 0);
  Write(kNameFileName, names);
  EXPECT_EQ(NameTextAt(dir.Prefix(), nameRef), "FAR");

  const MarriageRef marriageRef = 65535;
  MarriageRecord far;
  // Also above 32767, so the husband field is checked for unsigned reading along with the
  // reference.
  far.husband = 33000;
  std::string marriages(RecordOffset(marriageRef, kMarriageRecordSize), '\0');
  marriages += MarriageBytes(far);
  Write(kMarriageFileName, marriages);
  MarriageRecord marriage;
  marriage = MarriageAt(dir.Prefix(), marriageRef);
  EXPECT_EQ(marriage.husband, 33000);
}

TEST_F(RecordsTest, NameTextEndsAtNulAndLosesTrailingBlanks) {
  struct Case {
    // Texts with a NUL inside are built with an explicit length, because a plain literal would end
    // at the first NUL.
    std::string text;  // the 17-byte area as stored
    std::string expected;
  } cases[] = {
      {std::string("\0SMITH", 6), ""},
      {std::string("Smith\0junk", 10), "Smith"},
      {std::string("SMITH   \0", 9), "SMITH"},
      {"  Leading", "  Leading"},
      {"van der Berg  ", "van der Berg"},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
      {"ABCDEFGHIJKLMNOP ", "ABCDEFGHIJKLMNOP"},
      {"                 ", ""},
      {std::string("a\x01\x1b\x82z"), std::string("a\x01\x1b\x82z")},
  };
  // One blank entry for index 0, so the cases begin at reference 1 as `ref` does below.
  std::string names(kNameEntrySize, '\0');
  // rightLink bytes that are no NUL and no blank must not join the text.
  for (const Case& c : cases) names += NameEntryBytes(0, c.text, 0x4141);
  Write(kNameFileName, names);
  NameRef ref = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(NameTextAt(dir.Prefix(), ref), c.expected) << ref;
    ++ref;
  }
}

TEST_F(RecordsTest, NameRefZeroIsEmptyWithoutReadingTheFile) {
  // No NAME2.DAT at all: reading it would end the program.
  EXPECT_EQ(NameTextAt(dir.Prefix(), 0), "");
  EXPECT_FALSE(HostFileExists(dir.File(kNameFileName)));
}

TEST_F(RecordsTest, HeaderCountFormsDecode) {
  struct Case {
    std::string field;  // bytes 1-10
    // Blanks between digits are skipped, so "1 2 3" is 123, while a letter, a minus sign or a NUL
    // ends the number. Ten nines exceed 32 bits and still give 65535, since the cap is applied
    // digit by digit.
    int32_t expected;
  } cases[] = {
      {"    1234  ", 1234},
      {"          ", 0},
      {"1234", 1234},
      {"0000000042", 42},
      {"1 2 3", 123},
      {"12a34", 12},
      {"  -5", 0},
      {std::string("7\0" "9", 3), 7},
      {"XYZ", 0},
      {"65535", 65535},
      {"99999", 65535},
      {"9999999999", 65535},
  };
  for (const Case& c : cases) {
    std::string header = HeaderBytes(21, c.field);
    header[0] = '9';   // byte 0 is not part of the count
    header[11] = '9';  // nor is anything after byte 10
    EXPECT_EQ(DecodeRecordCount(
                  reinterpret_cast<const uint8_t*>(header.data()), 21),
              c.expected)
        << '"' << c.field << '"';
  }
}

TEST_F(RecordsTest, ReadRecordCountReadsBothHeaders) {
  Write(kIndividualFileName, HeaderBytes(kIndividualRecordSize, "  25"));
  // 21 bytes is the least a header read accepts, even though a full marriage record has 28.
  Write(kMarriageFileName, HeaderBytes(21, "7"));
  EXPECT_EQ(RecordCountAt(dir.Prefix(), kIndividualFile), 25);
  EXPECT_EQ(RecordCountAt(dir.Prefix(), kMarriageFile), 7);
}

TEST_F(RecordsTest, UnreadableHeaderEndsOnTheFatalScreen) {
  struct Case {
    const char* what;
    bool present;
    // 20 is one byte short of what the header read demands. Such a file is refused with error 62,
    // the same as an empty one, while a missing file gives 53.
    int size;
    const char* firstLine;
  } cases[] = {
      {"missing", false, 0, "Error number  53  has occurred."},
      {"empty", true, 0, "Error number  62  has occurred."},
      {"20 bytes", true, 20, "Error number  62  has occurred."},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so no file from an earlier case is found in it.
    TempDirectory db;
    if (c.present) {
      WriteHostFile(db.File(kIndividualFileName), HeaderBytes(c.size, "5"));
    }
    // Without a key the fatal screen is left standing for us to read.
    EXPECT_THROW(RecordCountAt(db.Prefix(), kIndividualFile),
                 ScriptExhausted) << c.what;
    EXPECT_EQ(ScreenRowUtf8(1), c.firstLine) << c.what;
    EXPECT_EQ(ScreenRowUtf8(2),
              "The program can not recover from this error.");
    // With a key queued the same failure gets past the screen and ends the program, which the test
    // platform reports as ProgramEnded.
    platform.console.AddText("x");
    EXPECT_THROW(RecordCountAt(db.Prefix(), kIndividualFile),
                 ProgramEnded) << c.what;
    // Whatever was there before must still be the case: a missing file is not created by the
    // attempt, and a short one is not removed.
    EXPECT_EQ(HostFileExists(db.File(kIndividualFileName)), c.present);
  }
}

TEST_F(RecordsTest, MissingFilesAreReportedNotCreated) {
  // Each of the three files is tried by itself, and each must stop on the same error 53.
  IndividualRecord individual;
  EXPECT_THROW(individual = IndividualAt(dir.Prefix(), 1), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  MarriageRecord marriage;
  EXPECT_THROW(marriage = MarriageAt(dir.Prefix(), 1), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  EXPECT_THROW(NameTextAt(dir.Prefix(), 1), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  EXPECT_FALSE(HostFileExists(dir.File(kIndividualFileName)));
  EXPECT_FALSE(HostFileExists(dir.File(kMarriageFileName)));
  EXPECT_FALSE(HostFileExists(dir.File(kNameFileName)));
}

TEST_F(RecordsTest, ReadsLeaveTheFilesAsTheyWere) {
  std::string bytes = IndividualFileBytes({IndividualRecord{}});
  Write(kIndividualFileName, bytes);
  std::string names = NameFileBytes({"SMITH"});
  Write(kNameFileName, names);
  IndividualRecord individual;
  // Both this index and the name index below lie past the end of their files. Reading there yields
  // zeros and must not extend the files.
  individual = IndividualAt(dir.Prefix(), 5);
  NameTextAt(dir.Prefix(), 9);
  RecordCountAt(dir.Prefix(), kIndividualFile);
  // The whole contents are compared, so a changed byte or a changed length would both be noticed.
  EXPECT_EQ(ReadHostFile(dir.File(kIndividualFileName)), bytes);
  EXPECT_EQ(ReadHostFile(dir.File(kNameFileName)), names);
}

}  // namespace
