// SPDX-License-Identifier: MIT
// Damaged databases through the whole program: cycles in every chain,
// links and counts past the ends of the files, truncated files and control
// bytes in the texts. Every run must reach its end through the menus, write
// its worksheets to the screen, the file and the printer, show the summary
// and run the search, and leave the database as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/faults/fault_injection.h"
#include "tests/kit/printer_double.h"
#include "tests/kit/test_support.h"
#include "worksheet/output_channel.h"

namespace {

using Damage = std::function<void(BuiltDatabase&)>;

struct DamageCase {
  const char* name;
  Damage damage;
  int32_t rin = 1;      // the RIN whose worksheet is asked for
  bool inRange = true;  // whether the header count admits it
  const char* description = "hostile_family.txt";
};

void SetNextNote(std::array<uint8_t, kNoteRecordSize>& record, uint16_t next) {
  record[0] = static_cast<uint8_t>(next & 0xFF);
  record[1] = static_cast<uint8_t>(next >> 8);
}

uint16_t NextNote(const std::array<uint8_t, kNoteRecordSize>& record) {
  return static_cast<uint16_t>(record[0] | (record[1] << 8));
}

// The last note record of RIN 1's chain leads back to its first.
void LoopNotes(BuiltDatabase& b) {
  const uint16_t first = b.individuals[1].notes;
  uint16_t last = first;
  while (NextNote(b.notes[last]) != 0) last = NextNote(b.notes[last]);
  SetNextNote(b.notes[last], first);
}

// Every link of RIN 1 and of its first family leads past the ends of the
// files.
void LinkPastTheEnds(BuiltDatabase& b) {
  IndividualRecord& head = b.individuals[1];
  head.surname = 65535;
  head.given1 = 40000;
  head.birthPlace2 = 32768;
  head.parentsMarriage = 65535;
  head.notes = 65535;
  b.marriages[2].wife = 65535;
  b.marriages[2].marriagePlace1 = 50000;
  b.individuals[7].nextSibling = 40000;
  b.individuals[7].firstMarriage = 40000;
  b.marriages[4].firstChild = 65535;
}

// LF, FF, CR, ESC, CSI, BEL and NUL among the text of a note record.
constexpr char kRawNoteBytes[] =
    "A\nB\fC\rD\x1b[2J\x9b"
    "E\a\0\0\x01F";

void PutNoteText(BuiltDatabase& b, std::string_view text) {
  auto& record = b.notes[b.individuals[1].notes];
  std::fill(record.begin() + 2, record.end(), 0);
  std::copy(text.begin(), text.end(), record.begin() + 2);
}

const DamageCase kDamageCases[] = {
    {"Intact", [](BuiltDatabase&) {}},
    {"MarriageChainsCycle",
     [](BuiltDatabase& b) {
       b.marriages[3].husbandNextMarriage = 2;
       b.marriages[2].wifeNextMarriage = 2;
     }},
    {"ChildChainCycles",
     [](BuiltDatabase& b) { b.individuals[9].nextSibling = 7; }},
    {"GrandchildChainCycles",
     [](BuiltDatabase& b) { b.individuals[13].nextSibling = 12; }},
    {"ChildsMarriageChainCycles",
     [](BuiltDatabase& b) { b.marriages[5].husbandNextMarriage = 4; }},
    {"FamilyLeadsBackToItsHead",
     [](BuiltDatabase& b) {
       b.marriages[2].firstChild = 1;
       b.individuals[1].nextSibling = 7;
       b.individuals[1].parentsMarriage = 2;
     }},
    {"NotesChainCycles", LoopNotes},
    {"NameTreeCycles",
     [](BuiltDatabase& b) {
       b.names[1].leftLink = 2;
       b.names[1].rightLink = 1;
       b.names[2].leftLink = 1;
       b.names[2].rightLink = 2;
     }},
    {"LinksPastTheEnds", LinkPastTheEnds},
    {"HeaderCountsBeyondTheFiles",
     [](BuiltDatabase& b) {
       LinkPastTheEnds(b);
       b.individualCount = 30000;
       b.marriageCount = 30000;
     }},
    {"LastIndividualCut",
     [](BuiltDatabase& b) {
       b.individualFileBytes = 16 * kIndividualRecordSize - 30;
     },
     15},
    {"HeaderCountsZero",
     [](BuiltDatabase& b) {
       b.individualCount = 0;
       b.marriageCount = 0;
     },
     1, false},
    {"NameAndMarriageFilesCut",
     [](BuiltDatabase& b) {
       b.nameFileBytes = kNameEntrySize + 7;
       b.marriageFileBytes = 2 * kMarriageRecordSize + 5;
     }},
    {"NamesFillTheirWholeArea",
     [](BuiltDatabase& b) {
       for (size_t i = 1; i < b.names.size(); ++i) {
         b.names[i].text.fill(static_cast<uint8_t>('A' + i % 26));
       }
     }},
    {"DescribedDamage", {}, 1, true, "damaged_family.txt"},
    {"DescribedDamageBeyondTheCutFile", {}, 12, true, "damaged_family.txt"},
    {"ControlBytesAsSexAndInNotes",
     [](BuiltDatabase& b) {
       b.individuals[1].sex = 0x1B;
       b.individuals[8].sex = 0x07;
       b.individuals[12].sex = 0x0A;
       PutNoteText(b, std::string(kRawNoteBytes, sizeof kRawNoteBytes - 1));
     }},
};

class DamagedDatabaseTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(BuildDescribedDatabase(GetParam().description, dir.path(),
                                       GetParam().damage, error))
        << error;
    WriteHostFile(dir.File("INPUT.RIN"),
                  "1, 7 ,15\r\n99999 0 -3,,12\r\n13\x1a"
                  "2 3 4");
    before = DirectoryChecksums(dir.path());
  }

  // A worksheet of the RIN to each target, the search by sex and by a
  // name that is not there, the batch file, and the end.
  void ScriptWholeRun() {
    const std::string rin = std::to_string(GetParam().rin) + "\r";
    console.AddKeys({'1', '1'});  // screen, know RIN
    console.AddText(rin + "Y ");
    console.AddKeys({'4', '3'});  // file
    console.AddText("PRINT.DAT\r");
    console.AddKeys({'1'});
    console.AddText(rin + "Y ");
    console.AddKeys({'4', '2', '0', '1'});  // printer
    console.AddText(rin + "Y ");
    console.AddKeys({'2', kKeyTab, kKeyTab, 'M', kKeyF1, 'N', 'N'});
    console.AddText("2QQQ\t ");
    console.AddKeys({kKeyF2, 'Y'});
    console.AddText("3\r ");
    console.AddKeys({'0'});
  }

  // The screen of the wait that shows `text`; the test fails without one.
  std::string ScreenShowing(std::string_view text) {
    std::string screen = FirstScreenShowing(console.waits, text);
    EXPECT_FALSE(screen.empty()) << "no screen showed " << text;
    return screen;
  }

  HeadlessPlatform platform;
  SnapshotConsole console;
  PrinterDouble printer;
  TempDirectory dir;
  std::map<std::string, uint64_t> before;
};

TEST_P(DamagedDatabaseTest, WholeRunReachesItsEndAndLeavesTheFiles) {
  ScriptWholeRun();
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(FirstScreenShowing(console.waits, "Error number"), "");

  std::map<std::string, uint64_t> after = DirectoryChecksums(dir.path());
  after.erase("PRINT.DAT");
  EXPECT_EQ(after, before);
}

TEST_P(DamagedDatabaseTest, SummaryAndWorksheetsKeepTheirLayout) {
  ScriptWholeRun();
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  if (!GetParam().inRange) {
    ScreenShowing("RINs must be between 1 and 0 .  Hit <Enter>");
    EXPECT_FALSE(HostFileExists(dir.File("PRINT.DAT")));
    return;
  }
  // The texts stay inside their cells: the form around them is whole.
  const std::string summary = ScreenShowing("Is this the individual? (Y/N)");
  EXPECT_EQ(DumpRow(summary, 1), std::string(30, ' ') + "Individual Search");
  const std::string row3 = DumpRow(summary, 3);
  EXPECT_EQ(row3.rfind("Surname: ", 0), 0u) << row3;
  EXPECT_NE(row3.find("Given1: "), std::string::npos) << row3;
  EXPECT_EQ(DumpRow(summary, 21), std::string(79, '='));

  const std::string sheets = ReadHostFile(dir.File("PRINT.DAT"));
  EXPECT_NE(sheets.find("Worksheet for "), std::string::npos);
  EXPECT_NE(printer.received.find("Worksheet for "), std::string::npos);
  EXPECT_EQ(printer.received.back(), '\n');
  // Bounded however the chains run: each worksheet is a few dozen lines.
  EXPECT_LT(std::count(sheets.begin(), sheets.end(), '\n'), 400);
}

TEST_P(DamagedDatabaseTest, SearchAndBatchRunOverTheDamage) {
  ScriptWholeRun();
  std::string failure;
  ASSERT_TRUE(RunProgramToEnd(dir.path(), failure)) << failure;
  ScreenShowing("Name not found in NAME2.DAT.  Hit <Enter>");
  // One printed worksheet for the RIN, one for each batch RIN in 1-15.
  size_t printed = 0;
  for (size_t at = 0;
       (at = printer.received.find("Worksheet for ", at)) != std::string::npos;
       ++at) {
    ++printed;
  }
  if (GetParam().inRange) {
    ScreenShowing("Is this the match? (Y/N)");
    EXPECT_EQ(printed, 6u);
  } else {
    ScreenShowing("No match found.  Hit <Enter>");
    EXPECT_EQ(printed, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDatabaseTest,
                         ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
