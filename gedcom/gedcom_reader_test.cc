// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how ReadGedcom turns text into a tree of records and reports faults by line number. Each
// test passes a literal or generated text through Read, then compares the returned GedcomFile with
// the messages gathered in the ImportReport. The parameterized suite puts one fault after a good
// head and expects a single message, with reading carried on. The other tests cover a well-formed
// file, line ends, text without a head, binary bytes and the text limit of a record.
GedcomFile Read(std::string_view text, ImportReport& report) {
  return ReadGedcom(text, "UTF-8", report);
}

// Joining the messages lets a check against "" print every unexpected fault with its line when it
// fails.
std::string Faults(const ImportReport& report) {
  std::string text;
  for (const ReportMessage& message : report.messages) {
    text += std::to_string(message.line) + ": " + message.text + "\n";
  }
  return text;
}

TEST(GedcomReaderTest, ReadsRecordsIntoATree) {
  ImportReport report;
  GedcomFile file = Read(
      "0 HEAD\n1   SOUR PAF 2.2\n"
      "0 @I1@ INDI\n1 NAME Jo /Sm@@ith/\n1 FAMS @F1@\n1 BIRT\n"
      "2 DATE @#DJULIAN@ 1700\n"
      "1 NOTE first\n2 CONC  part\n2 CONT second line\n"
      "  0 TRLR\n",
      report);
  EXPECT_TRUE(file.isGedcom);
  EXPECT_TRUE(file.hasTrailer);
  EXPECT_EQ(Faults(report), "");
  // HEAD and INDI are the two records; the trailer only sets hasTrailer.
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].children[0].value, "PAF 2.2");
  const GedcomNode& person = file.records[1];
  EXPECT_EQ(person.xref, "I1");
  EXPECT_EQ(person.tag, "INDI");
  EXPECT_EQ(person.line, 3);
  ASSERT_EQ(person.children.size(), 4u);
  // A doubled @ in the text stands for a single one in the value.
  EXPECT_EQ(person.children[0].value, "Jo /Sm@ith/");
  EXPECT_TRUE(person.children[1].pointer);
  EXPECT_EQ(person.children[1].value, "F1");
  // A leading @ alone does not make a pointer: the calendar escape of the date stays in the value,
  // while @F1@ above lost its signs.
  EXPECT_FALSE(person.children[2].children[0].pointer);
  EXPECT_EQ(person.children[2].children[0].value, "@#DJULIAN@ 1700");
  // One space ends the tag CONC and the second belongs to the text, so the join gives "first
  // part"; CONT starts a new line instead.
  EXPECT_EQ(NodeText(person.children[3]), "first part\nsecond line");
  EXPECT_EQ(FindChild(person, "BIRT"), &person.children[2]);
  EXPECT_EQ(FindChild(person, "DEAT"), nullptr);
}

TEST(GedcomReaderTest, CountsEveryKindOfLineEndOnce) {
  // The loop variable is a std::string, not a const char*, so that "0 HEAD" + end below
  // concatenates.
  for (std::string end : {"\n", "\r", "\r\n", "\n\r"}) {
    ImportReport report;
    GedcomFile file =
        Read("0 HEAD" + end + "0 @I1@ INDI" + end + "1 SEX M" + end +
                 "0 TRLR" + end,
             report);
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[1].children[0].line, 3);
    EXPECT_EQ(Faults(report), "");
  }
}

struct FaultCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;   // the lines after "0 HEAD"
  int32_t line;       // where the one fault is reported
  const char* start;  // how its message starts
  size_t kept;        // children of the INDI record kept
};

class GedcomReaderFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GedcomReaderFaultTest, ReportsTheLineAndGoesOn) {
  ImportReport report;
  GedcomFile file = Read("0 HEAD\n" + GetParam().text, report);
  EXPECT_TRUE(file.isGedcom);
  // An ASSERT, because the next lines index messages[0].
  ASSERT_EQ(report.messages.size(), 1u) << Faults(report);
  EXPECT_EQ(report.messages[0].line, GetParam().line);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(report.messages[0].text.rfind(GetParam().start, 0), 0u)
      << report.messages[0].text;
  ASSERT_GE(file.records.size(), 2u);
  // Record 0 is HEAD, so record 1 is the INDI of each case.
  EXPECT_EQ(file.records[1].children.size(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomReaderFaultTest,
    ::testing::Values(
        FaultCase{"LevelJumpLeavesOutItsLines",
                  "0 @I1@ INDI\n2 DATE 1900\n3 TIME 12:00\n1 SEX M\n0 TRLR\n",
                  3, "level 2 follows level 0", 1},
        FaultCase{"NoLevel", "0 @I1@ INDI\nNAME x\n1 SEX M\n0 TRLR\n", 3,
                  "the line does not start with a level", 1},
        FaultCase{"LevelTooDeep", "0 @I1@ INDI\n100 NAME x\n0 TRLR\n", 3,
                  "level 100 is too deep", 0},
        FaultCase{"NoTag", "0 @I1@ INDI\n1\n1 SEX M\n0 TRLR\n", 3,
                  "no tag after the level", 1},
        FaultCase{"BadTag", "0 @I1@ INDI\n1 N#ME x\n0 TRLR\n", 3,
                  "\"N#ME x\" holds no tag", 0},
        FaultCase{"OpenIdentifierDropsTheRecord",
                  "0 @I1@ INDI\n1 SEX M\n0 @I2 INDI\n1 SEX F\n0 TRLR\n", 4,
                  "the record identifier is not closed", 1},
        FaultCase{"LongLineKept",
                  "0 @I1@ INDI\n1 NOTE " + std::string(260, 'x') +
                      "\n0 TRLR\n",
                  3, "the line is longer than 255", 1},
        FaultCase{"ControlBytes",
                  "0 @I1@ INDI\n1 NOTE a\x01\x1B[2J\n0 TRLR\n", 3,
                  "control characters replaced", 1},
        FaultCase{"InvalidBytes",
                  "0 @I1@ INDI\n1 NOTE a\xEF\xBF\xBD\n0 TRLR\n", 3,
                  "bytes that are not valid UTF-8", 1},
        FaultCase{"NoTrailer", "0 @I1@ INDI\n1 SEX M\n", 3,
                  "the file ends without", 1},
        FaultCase{"TextAfterTrailer",
                  "0 @I1@ INDI\n0 TRLR\n\njunk\nmore\n", 5,
                  "text after the \"0 TRLR\"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GedcomReaderTest, TextWithoutHeadIsNoGedcom) {
  // The literal is split because E would be read as another hex digit of \x7F; the length 9 keeps
  // the zero bytes at its end.
  for (std::string text : {std::string("\x7F" "ELF\x02\x01\x01\0\0", 9),
                           std::string("1 HEAD\n0 TRLR\n"),
                           std::string("\n\n"), std::string()}) {
    ImportReport report;
    GedcomFile file = Read(text, report);
    EXPECT_FALSE(file.isGedcom);
    EXPECT_TRUE(file.records.empty());
    EXPECT_NE(Faults(report).find("not a GEDCOM file"), std::string::npos);
  }
}

TEST(GedcomReaderTest, BinaryJunkNeverStopsTheReader) {
  std::string junk = "0 HEAD\n";
  for (int i = 0; i < 4096; ++i) {
    // 7919 is odd, so each run of 256 steps yields every byte value once, zero and line ends
    // included.
    junk += static_cast<char>((i * 7919) % 256);
  }
  ImportReport report;
  GedcomFile file = Read(junk, report);
  EXPECT_TRUE(file.isGedcom);
  EXPECT_FALSE(report.messages.empty());
}

// Many texts of one record, each within its own limit, stop at the
// record's: the lines after the limit are left out, once reported.
TEST(GedcomReaderTest, ARecordKeepsAtMostItsTextLimit) {
  // At 240 characters of text the line stays below the 255 limit, so no long-line fault mixes with
  // the one expected.
  const std::string line = "2 CONC " + std::string(240, 'x') + "\n";
  std::string text = "0 HEAD\n0 @I1@ INDI\n";
  for (int note = 0; note < 3; ++note) {
    text += "1 OCCU y\n";
    for (int i = 0; i < 20000; ++i) text += line;  // 4.8 MB each
  }
  text += "1 SEX F\n0 @I2@ INDI\n1 OCCU z\n0 TRLR\n";
  ImportReport report;
  GedcomFile file = Read(text, report);
  ASSERT_EQ(file.records.size(), 3u);
  size_t kept = 0;
  for (const GedcomNode& child : file.records[1].children) {
    kept += child.value.size();
  }
  EXPECT_LE(kept, kRecordTextLimit);
  // The three values "y" and 43690 whole CONC texts make 10485603 bytes, 157 below 10 MiB; another
  // 240 would pass it.
  EXPECT_GT(kept, kRecordTextLimit - 300);
  EXPECT_EQ(file.records[1].children.size(), 3u);  // SEX is left out
  EXPECT_EQ(file.records[2].children.at(0).value, "z");
  EXPECT_EQ(Faults(report),
            "43696: the record holds more than 10 MiB of text; the rest is "
            "left out\n");
}

}  // namespace
