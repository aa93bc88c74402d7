/*
 * Compares records read through a scan with ReadIndividual's, byte for byte, and counts what the
 * scan does to the file. The fixture writes INDIV2.DAT into a temporary directory; Direct gives
 * the expected bytes and Scanned the bytes under test. Further tests cover reading after the end,
 * a scan left unended and a missing file.
 */
#include "database/individual_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

class IndividualScanTest : public ::testing::Test {
 protected:
  // `count` individuals, each field different; the last record is cut
  // short by `cut` bytes.
  void WriteIndividuals(int count, int cut) {
    std::vector<IndividualRecord> records;
    for (int rin = 1; rin <= count; ++rin) {
      IndividualRecord individual;
      individual.surname = static_cast<NameRef>(rin);
      individual.sex = static_cast<uint8_t>("MFD"[rin % 3]);
      individual.birthDate = {static_cast<uint8_t>(rin), 1, 2, 3};
      individual.nextSibling = static_cast<StoredRin>(rin * 7);
      // From 40,001 up, beyond the signed 16-bit range, so a signed reading of the field would
      // show.
      individual.notes = static_cast<uint16_t>(rin + 40000);
      records.push_back(individual);
    }
    std::string bytes = IndividualFileBytes(records);
    bytes.resize(bytes.size() - cut);
    WriteHostFile(dir.File(kIndividualFileName), bytes);
  }

  std::string Direct(int32_t rin) {
    IndividualRecord individual;
    ReadIndividual(dir.Prefix(), rin, individual);
    return IndividualBytes(individual);
  }

  std::string Scanned(IndividualScan& scan, int32_t rin) {
    IndividualRecord individual;
    individual.surname = 0xFFFF;  // every field must be replaced
    ReadScannedIndividual(scan, rin, individual);
    return IndividualBytes(individual);
  }

  HeadlessPlatform platform;
  TempDirectory dir;
};

TEST_F(IndividualScanTest, GivesWhatReadIndividualGivesForEveryRin) {
  // 1,429 individuals. A block of 65,536 bytes holds 712 whole records of 92 and 32 bytes of the
  // next, so records 712 and 1,424 lie across two blocks.
  const int count = 2 * kScanBufferRecords + 5;
  WriteIndividuals(count, 3);  // the last record loses its notes and more
  IndividualScan scan;
  BeginIndividualScan(scan, dir.Prefix());
  for (int32_t rin = 0; rin <= count + 3; ++rin) {
    ASSERT_EQ(Scanned(scan, rin), Direct(rin)) << rin;
  }
  // The cut record must still hold data; otherwise its comparison above would only set zeros
  // against zeros.
  EXPECT_NE(Direct(count), Direct(count + 1));
  // Jumps back and forth, among them the record across the first block boundary (712), one before
  // the file and some past its end.
  for (int32_t rin : {count, 5, count + 1, kScanBufferRecords,
                      kScanBufferRecords - 1, -1, 1, 70000, 2}) {
    EXPECT_EQ(Scanned(scan, rin), Direct(rin)) << rin;
  }
  EndIndividualScan(scan);
}

TEST_F(IndividualScanTest, SequentialScanOpensOnceAndReadsInBlocks) {
  const int count = 2 * kScanBufferRecords + 5;
  WriteIndividuals(count, 0);
  // Counting begins after the file is written, so openForWriting stays 0 unless the scan itself
  // opens for writing.
  CountingFileSystem counting;
  IndividualScan scan;
  BeginIndividualScan(scan, dir.Prefix());
  for (int32_t rin = 1; rin <= count; ++rin) Scanned(scan, rin);
  EXPECT_EQ(counting.opens, 1);
  EXPECT_EQ(counting.openForWriting, 0);
  // With the header record the file has 1,430 * 92 = 131,560 bytes: two full blocks and 488 bytes
  // more.
  EXPECT_EQ(counting.reads, 3);
  EXPECT_EQ(counting.openNow, 1);
  EndIndividualScan(scan);
  EXPECT_EQ(counting.openNow, 0);
  EndIndividualScan(scan);  // harmless the second time
  EXPECT_EQ(counting.openNow, 0);
}

TEST_F(IndividualScanTest, OutsideAScanReadsLikeReadIndividual) {
  WriteIndividuals(10, 0);
  CountingFileSystem counting;
  IndividualScan scan;
  BeginIndividualScan(scan, dir.Prefix());
  // The end drops the view but keeps the directory, which the next read needs to find the file.
  EndIndividualScan(scan);
  EXPECT_EQ(Scanned(scan, 4), Direct(4));
  EXPECT_EQ(counting.openNow, 0);
}

TEST_F(IndividualScanTest, LeavingAScanUnendedClosesTheFile) {
  WriteIndividuals(3, 0);
  CountingFileSystem counting;
  {
    IndividualScan scan;
    BeginIndividualScan(scan, dir.Prefix());
    Scanned(scan, 1);
    EXPECT_EQ(counting.openNow, 1);
  }
  // Leaving the block destroys the scan and with it the view, whose destructor closes the file.
  EXPECT_EQ(counting.openNow, 0);
}

TEST_F(IndividualScanTest, MissingFileEndsOnTheFatalScreen) {
  IndividualScan scan;
  EXPECT_THROW(BeginIndividualScan(scan, dir.Prefix()), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  // The failed open must not have created the file.
  EXPECT_FALSE(HostFileExists(dir.File(kIndividualFileName)));
}

}  // namespace
