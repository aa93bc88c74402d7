// SPDX-License-Identifier: MIT
#include "database/name_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"
#include "ui/console.h"

namespace {

const char kNotFound[] = "Name not found in NAME2.DAT.  Hit <Enter>";

class NameLookupTest : public ::testing::Test {
 protected:
  void WriteNames(const std::string& bytes) {
    WriteHostFile(dir.File(kNameFileName), bytes);
  }
  // Looks the name up where it must not be found: the message is shown
  // until a key comes, then cleared.
  void ExpectNotFound(std::string_view name) {
    // With no key queued, the wait for one throws and leaves the message standing, so the row can
    // be examined. The same lookup is then repeated with a key.
    EXPECT_THROW(FindNameAt(dir.Prefix(), name), ScriptExhausted) << name;
    EXPECT_EQ(ScreenRowUtf8(23), kNotFound) << name;
    platform.console.AddText("\r");
    EXPECT_EQ(FindNameAt(dir.Prefix(), name), 0) << name;
    EXPECT_EQ(ScreenRowUtf8(23), "") << name;
    // The lookup must have consumed the key, or it would leak into the next one.
    EXPECT_EQ(platform.console.KeysLeft(), 0u);
  }

  HeadlessPlatform platform;
  TempDirectory dir;
};

TEST_F(NameLookupTest, FindsEveryEntryWithoutRegardToCase) {
  // An entry's NameRef is its position here plus 1, since index 0 means no name: "Miller" is 1 and
  // "New York" is 11.
  const std::vector<std::string> texts = {
      "Miller", "BAKER", "Smith", "ADAMS", "Zimmer", "McDonald", "Ohio",
      "de la Cruz", "Abbott", "Young", "New York"};
  WriteNames(NameFileBytes(texts));
  struct Case {
    const char* typed;
    NameRef expected;
  } cases[] = {
      {"Miller", 1},  {"miller", 1},     {"MILLER", 1},
      {"baker", 2},   {"sMiTh", 3},      {"adams", 4},
      {"ZIMMER", 5},  {"mcdonald", 6},   {"OHIO", 7},
      {"DE LA CRUZ", 8}, {"abbott", 9},  {"young", 10},
      {"new york", 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindNameAt(dir.Prefix(), c.typed), c.expected) << c.typed;
  }
  EXPECT_EQ(ScreenRowUtf8(23), "");
}

TEST_F(NameLookupTest, OnlyTheWholeTextMatches) {
  // "Jones " is stored with a trailing blank, and the search counts it: "Jones" fails while "jones
  // " gives 3.
  WriteNames(NameFileBytes({"MMM", "Smith", "Jones ", "Brown"}));
  for (const char* typed : {"Smit", "Smiths", "Jones", " Smith", "Bro wn",
                            "AAAA", "ZZZZ"}) {
    ExpectNotFound(typed);
  }
  EXPECT_EQ(FindNameAt(dir.Prefix(), "jones "), 3);
}

TEST_F(NameLookupTest, LettersOutsideAToZAreComparedAsStored) {
  // 0x81 is u with diaeresis, 0x9A its capital; both sort after "Z" when
  // bytes are compared unsigned, so the entries hang right of the root.
  WriteNames(NameFileBytes({"MMM", "M\x81LLER", "\x81" "ber", "Zed"}));
  EXPECT_EQ(FindNameAt(dir.Prefix(), "m\x81ller"), 2);
  // The literal is split because a hex escape takes in all hex digits that follow, and "be" would
  // join it.
  EXPECT_EQ(FindNameAt(dir.Prefix(), "\x81" "BER"), 3);
  EXPECT_EQ(FindNameAt(dir.Prefix(), "zed"), 4);
  // 0x9A is not folded to 0x81, so the capital form does not match the stored small letter.
  ExpectNotFound("M\x9aLLER");
  ExpectNotFound("\x9a" "ber");
}

TEST_F(NameLookupTest, MessageIsWrittenInTheCurrentColoursAndCleared) {
  WriteNames(NameFileBytes({"Smith"}));
  // Foreground 14 and background 4 combine to the attribute 0x4E checked below.
  SetColours(14, 4);
  MoveCursor(23, 1);
  WriteText(std::string(80, 'x'));
  // A blank instead of Enter: another key also ends the wait.
  platform.console.AddText(" ");
  EXPECT_EQ(FindNameAt(dir.Prefix(), "Jones"), 0);
  // The message has 41 characters but 60 columns are cleared; the last 20 columns keep their x.
  EXPECT_EQ(ScreenRowUtf8(23), std::string(60, ' ') + std::string(20, 'x'));
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(23, 60), 0x4E);
}

TEST_F(NameLookupTest, BrokenTreesEndAsNotFound) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"no record 2", std::string(kNameEntrySize, '\0')},
      {"root links to itself",
       std::string(kNameEntrySize, '\0') + NameEntryBytes(1, "MMM", 1)},
      {"two entries in a cycle",
       std::string(kNameEntrySize, '\0') + NameEntryBytes(2, "MMM", 2) +
           NameEntryBytes(1, "CCC", 1)},
      {"link past the end",
       std::string(kNameEntrySize, '\0') + NameEntryBytes(900, "MMM", 900)},
      {"record 1 is no entry", NameEntryBytes(0, "AAA", 0) +
                                      NameEntryBytes(0, "MMM", 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNames(c.bytes);
    // "AAA" sorts before the entries searched and follows left links, "ZZZ" follows right links,
    // so both directions of each broken tree are walked. In the last case "AAA" does stand in
    // record 1, which must not count as an entry.
    ExpectNotFound("AAA");
    ExpectNotFound("ZZZ");
  }
}

TEST_F(NameLookupTest, TruncatedLastEntryIsReadWithZeroBytes) {
  std::string bytes = NameFileBytes({"MMM", "Smith"});
  bytes.resize(bytes.size() - 2);  // the last entry loses its rightLink
  WriteNames(bytes);
  EXPECT_EQ(FindNameAt(dir.Prefix(), "smith"), 2);
  // "Smithy" sorts after "Smith", so the search needs the missing rightLink; read as 0, it ends
  // the search.
  ExpectNotFound("Smithy");
}

TEST_F(NameLookupTest, OpensTheNameFileOnceForReadingOnly) {
  WriteNames(NameFileBytes({"M", "F", "T", "C", "H", "P", "W", "A", "D"}));
  CountingFileSystem counting;
  // "D" goes left from M to F, left to C, then right to D, the ninth entry.
  EXPECT_EQ(FindNameAt(dir.Prefix(), "d"), 9);
  EXPECT_EQ(counting.opens, 1);
  EXPECT_EQ(counting.openForWriting, 0);
  // The handle must be closed again by the time the lookup returns.
  EXPECT_EQ(counting.openNow, 0);
  EXPECT_EQ(counting.reads, 4);  // M, F, C, D
}

TEST_F(NameLookupTest, MissingNameFileEndsOnTheFatalScreen) {
  EXPECT_THROW(FindNameAt(dir.Prefix(), "Smith"), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), "Error number  53  has occurred.");
  // The failed open must not leave an empty file behind.
  EXPECT_FALSE(HostFileExists(dir.File(kNameFileName)));
}

}  // namespace
