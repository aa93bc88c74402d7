// SPDX-License-Identifier: MIT
#include "database/database_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/name_lookup.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"
#include "ui/console.h"

namespace {

// A console that notes how many database files are open each time the
// program waits for a key.
class WatchingConsole : public ScriptedConsole {
 public:
  std::vector<int> openAtWait;
  KeyCode ReadKey(const ScreenModel& screen) override {
    openAtWait.push_back(OpenDatabaseFileCount());
    return ScriptedConsole::ReadKey(screen);
  }
};

class DatabaseViewTest : public ::testing::Test {
 protected:
  // `count` individuals whose fields all differ, the last record cut short
  // by `cut` bytes; a marriage per individual; a name tree; notes.
  void WriteDatabase(int count, int cut) {
    std::vector<IndividualRecord> individuals;
    std::vector<MarriageRecord> marriages;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      IndividualRecord individual;
      individual.surname = static_cast<NameRef>(i % 40 + 1);
      individual.given1 = static_cast<NameRef>(i % 7);
      individual.sex = static_cast<uint8_t>("MFD"[i % 3]);
      individual.birthDate = {static_cast<uint8_t>(i), 1, 2, 3};
      individual.nextSibling = static_cast<StoredRin>(i * 7);
      individual.notes = static_cast<uint16_t>(i + 40000);
      individuals.push_back(individual);
      MarriageRecord marriage;
      marriage.husband = static_cast<StoredRin>(i);
      marriage.wife = static_cast<StoredRin>(count - i);
      marriage.extraByte = static_cast<uint8_t>(i);
      marriages.push_back(marriage);
    }
    for (int i = 0; i < 45; ++i) {
      names.push_back("Name" + std::to_string(i) + std::string(i % 3, ' '));
    }
    std::string indiv = IndividualFileBytes(individuals);
    indiv.resize(indiv.size() - cut);
    WriteHostFile(dir.File("INDIV2.DAT"), indiv);
    WriteHostFile(dir.File("MARR2.DAT"), MarriageFileBytes(marriages));
    WriteHostFile(dir.File("NAME2.DAT"), NameFileBytes(names));
    std::string notes;
    for (int i = 0; i < 30; ++i) notes += std::string(256, char('a' + i % 26));
    notes.resize(notes.size() - 100);
    WriteHostFile(dir.File("NOTES2.DAT"), notes);
  }

  // What one read alone gives, as bytes.
  std::string Direct(int32_t rin) {
    IndividualRecord individual;
    individual = IndividualAt(dir.Prefix(), rin);
    return IndividualBytes(individual);
  }
  std::string Viewed(DatabaseView& view, int32_t rin) {
    IndividualRecord individual;
    individual.surname = 0xFFFF;  // every field must be replaced
    ReadIndividual(view, rin, individual);
    return IndividualBytes(individual);
  }
  std::string Note(DatabaseView& view, int64_t index) {
    std::string record(256, '?');
    ReadViewBytes(view, kNotesFile, index * 256,
                  reinterpret_cast<uint8_t*>(record.data()), 256);
    return record;
  }

  HeadlessPlatform platform;
  TempDirectory dir;
};

TEST_F(DatabaseViewTest, GivesWhatTheReadsOneAtATimeGiveWhateverTheBlocks) {
  const int count = 300;
  WriteDatabase(count, 5);
  struct Shape {
    int32_t cacheBytes;
    int32_t blockSize;
  };
  // One block of each size kept (every read past the first evicts), and
  // room for every block.
  for (Shape shape : {Shape{0, 8192}, Shape{21, 21}, Shape{92, 92},
                      Shape{100, 100},
                      Shape{8192, 8192}, Shape{1 << 20, 8192},
                      Shape{1 << 20, 65536}}) {
    SCOPED_TRACE(std::to_string(shape.blockSize) + " byte blocks");
    DatabaseView view(dir.Prefix(), shape.cacheBytes, shape.blockSize);
    for (int32_t rin : {-1, 0, 1, 2, 150, 299, 300, 301, 70000, 5, 300}) {
      ASSERT_EQ(Viewed(view, rin), Direct(rin)) << rin;
    }
    EXPECT_NE(Viewed(view, count), Viewed(view, count + 1));
    for (int32_t rin = 0; rin <= count + 2; ++rin) {
      ASSERT_EQ(Viewed(view, rin), Direct(rin)) << rin;
    }
    for (int ref : {0, 1, 17, count, count + 1, 65535}) {
      MarriageRecord direct, viewed;
      direct = MarriageAt(dir.Prefix(), static_cast<MarriageRef>(ref));
      ReadMarriage(view, static_cast<MarriageRef>(ref), viewed);
      EXPECT_EQ(MarriageBytes(viewed), MarriageBytes(direct)) << ref;
    }
    for (int ref : {0, 1, 2, 30, 45, 46, 9999}) {
      const NameRef name = static_cast<NameRef>(ref);
      EXPECT_EQ(ReadNameText(view, name), NameTextAt(dir.Prefix(), name))
          << ref;
    }
    EXPECT_EQ(ReadRecordCount(view, kIndividualFile), count);
    EXPECT_EQ(ReadRecordCount(view, kMarriageFile), count);
    EXPECT_EQ(FindName(view, "name30"), 31);
    // Notes: the last record cut short, then nothing but zeros.
    EXPECT_EQ(Note(view, 28), std::string(256, char('a' + 2)));
    EXPECT_EQ(Note(view, 29), std::string(156, char('a' + 3)) +
                                  std::string(100, '\0'));
    EXPECT_EQ(Note(view, 30), std::string(256, '\0'));
    EXPECT_EQ(Note(view, 65535), std::string(256, '\0'));
    EXPECT_LE(static_cast<int32_t>(view.blocks.size()), view.mostBlocks);
  }
}

TEST_F(DatabaseViewTest, EachFileOpensOnceForReadingAndIsReadByTheBlock) {
  WriteDatabase(300, 0);  // INDIV2.DAT: 27,692 bytes, 4 blocks of 8 KiB
  CountingFileSystem counting;
  {
    DatabaseView view(dir.Prefix());
    for (int round = 0; round < 3; ++round) {
      for (int32_t rin = 300; rin >= 0; --rin) Viewed(view, rin);
      ReadNameText(view, 7);
    }
    EXPECT_EQ(counting.opens, 2);
    EXPECT_EQ(counting.openNow, 2);
    EXPECT_EQ(counting.reads, 4 + 1);
    EXPECT_EQ(OpenDatabaseFileCount(), 2);
  }
  EXPECT_EQ(counting.openNow, 0);
  EXPECT_EQ(counting.openForWriting, 0);
  EXPECT_EQ(counting.writes, 0);
  EXPECT_EQ(OpenDatabaseFileCount(), 0);
}

TEST_F(DatabaseViewTest, AFileNotReadIsNeverOpened) {
  WriteDatabase(3, 0);
  std::remove(dir.File("NOTES2.DAT").c_str());
  std::remove(dir.File("MARR2.DAT").c_str());
  DatabaseView view(dir.Prefix());
  EXPECT_EQ(Viewed(view, 2), Direct(2));
  EXPECT_EQ(ReadNameText(view, 0), "");
  IndividualRecord none;
  ReadIndividual(view, -5, none);
  EXPECT_EQ(OpenDatabaseFileCount(), 1);
  EXPECT_THROW(Note(view, 1), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  EXPECT_FALSE(HostFileExists(dir.File("NOTES2.DAT")));
}

// A file far larger than any database (here a sparse one of 1 GiB) is
// cached only where records can lie; the rest is read as asked for.
TEST_F(DatabaseViewTest, AHugeFileIsCachedOnlyWhereRecordsLie) {
  WriteDatabase(20, 0);
  std::filesystem::resize_file(dir.File("NOTES2.DAT"), int64_t{1} << 30);
  DatabaseView view(dir.Prefix());
  EXPECT_EQ(Note(view, 3), std::string(256, char('a' + 3)));
  EXPECT_EQ(ViewFileLength(view, kNotesFile), int64_t{1} << 30);
  EXPECT_LE(view.files[kNotesFile].blockSlots.size(), 2048u);
  std::string far(16, '?');
  ReadViewBytes(view, kNotesFile, (int64_t{1} << 30) - 8,
                reinterpret_cast<uint8_t*>(far.data()), 16);
  EXPECT_EQ(far, std::string(16, '\0'));
}

// Waiting for a key closes every file of every view and forgets the
// blocks: what another program wrote meanwhile is read afterwards.
TEST_F(DatabaseViewTest, AKeyWaitClosesTheFilesAndTheChangesAreSeen) {
  WriteDatabase(20, 0);
  WatchingConsole console;
  console.AddKeys({' ', ' '});
  DatabaseView first(dir.Prefix());
  DatabaseView second(dir.Prefix(), 4096, 4096);
  const std::string before = Viewed(first, 5);
  Viewed(second, 6);
  ReadNameText(second, 3);
  EXPECT_EQ(OpenDatabaseFileCount(), 3);
  std::string changed = ReadHostFile(dir.File("INDIV2.DAT"));
  changed[5 * kIndividualRecordSize + 10] = 'X';  // the sex byte
  WriteHostFile(dir.File("INDIV2.DAT"), changed);
  EXPECT_EQ(Viewed(first, 5), before) << "read from the block kept";
  ReadKey();
  EXPECT_EQ(console.openAtWait, std::vector<int>{0});
  EXPECT_NE(Viewed(first, 5), before);
  EXPECT_EQ(Viewed(first, 5), Direct(5));
  EXPECT_EQ(OpenDatabaseFileCount(), 1);
  ReadKey();
  EXPECT_EQ(console.openAtWait, (std::vector<int>{0, 0}));
}

// Another program cuts a file short while the view holds it open: a block
// it has not read yet is error 62 on the fatal screen, never a crash; what
// lies past the length the file had at its open still reads as zeros.
TEST_F(DatabaseViewTest, AFileCutShortWhileOpenIsError62) {
  WriteDatabase(300, 0);
  DatabaseView view(dir.Prefix());
  EXPECT_EQ(Viewed(view, 1), Direct(1));
  WriteHostFile(dir.File("INDIV2.DAT"),
                ReadHostFile(dir.File("INDIV2.DAT")).substr(0, 100));
  EXPECT_NE(Viewed(view, 1), Direct(1)) << "from the block read before";
  EXPECT_EQ(Viewed(view, 400), std::string(kIndividualRecordSize, '\0'));
  EXPECT_THROW(Viewed(view, 250), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  62  has occurred.");
}

// A view that keeps its names gives the texts a read on its own gives,
// the same ones again when asked again, appended after what the buffer
// holds; closed, it reads a changed name file afresh.
TEST_F(DatabaseViewTest, KeptNamesReadAsTheFileHoldsThem) {
  WriteDatabase(20, 0);
  DatabaseView view(dir.Prefix());
  view.keepNames = true;
  for (int pass = 0; pass < 2; ++pass) {
    for (int ref : {1, 2, 3, 30, 45, 46, 9999, 65535, 2}) {
      const NameRef name = static_cast<NameRef>(ref);
      std::string text = "x";
      AppendNameText(view, name, text);
      EXPECT_EQ(text, "x" + NameTextAt(dir.Prefix(), name)) << ref;
    }
  }
  EXPECT_EQ(ReadNameText(view, 0), "");
  const std::string kept = ReadNameText(view, 2);
  WriteHostFile(dir.File("NAME2.DAT"), NameFileBytes({"Other", "Names  "}));
  EXPECT_EQ(ReadNameText(view, 2), kept);
  CloseDatabaseView(view);
  EXPECT_EQ(ReadNameText(view, 2), "Names");
}

}  // namespace
