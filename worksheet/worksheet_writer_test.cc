// SPDX-License-Identifier: MIT
#include "worksheet/worksheet_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/kit/worksheet_fixture.h"
#include "ui/console.h"

namespace {

// A place with all four parts missing: four rules of 12 characters and three separators, 54
// characters in all. The tests of line breaks count on that length.
constexpr char kPlaceRule[] =
    "____________, ____________, ____________, ____________";

// John Henry Smith (RIN 25), his father, his wife Mary, their children
// Tom and Ann (sibling chain in that order), Ann's husband Carl and their
// son Paul.
DatabasePlan WorkedExample() {
  const std::array<std::string, 4> dayton = {"Dayton", "Montgomery", "Ohio",
                                             "USA"};
  DatabasePlan plan;
  plan.individuals = {
      Person(1, "", "Smith"),           Person(2, "Mary", "Jones", 'F'),
      Person(3, "Ann", "Smith", 'F'),   Person(4, "Tom", "Smith"),
      Person(5, "Carl", "Brown"),       Person(6, "Paul", "Brown"),
      Person(25, "John", "Smith"),
  };
  // These indexes are positions in the list, not RINs: 2 is Ann (RIN 3) and 6 is John (RIN 25).
  plan.individuals[2].birth = Event("2 Feb 1927", dayton);
  IndividualPlan& john = plan.individuals[6];
  john.given2 = "Henry";
  john.birth = Event("12 Jan 1900", {"Springfield", "Clark", "Ohio", "USA"});
  john.id = "AB12";
  // The arguments are the marriage's reference, husband, wife and children. The 0 leaves John
  // without a mother, so her name comes out as the rule. The worksheet lists children in the
  // reverse of the order given here: Ann before Tom.
  plan.marriages = {Couple(1, 1, 0, {25}), Couple(2, 25, 2, {4, 3}),
                    Couple(3, 5, 3, {6})};
  plan.marriages[1].marriage = Event("3 Jun 1925", dayton);
  return plan;
}

// The father has no given name, so a rule stands before his surname, and each missing date or
// place part gets a rule too. A child's place follows the date without "at", and a grandchild's
// date has two blanks before it; both belong to the format and must not be tidied away.
constexpr char kWorkedExampleFile[] =
    R"(                         Worksheet for John Henry SMITH
RIN:  25           Sex: M    Soundex: S530       ID: AB12
Birth: 12 Jan 1900 at Springfield, Clark, Ohio, USA

Father: ________________ SMITH

Mother: ___________________________

Christening: ___ ____ _____ at ____________, ____________, ____________, ____________
Death: ___ ____ _____ at ____________, ____________, ____________, ____________
Burial: ___ ____ _____ at ____________, ____________, ____________, ____________

Spouse: Mary JONES marriage date: 3 Jun 1925 at Dayton, Montgomery, Ohio, USA
  Child: (F) Ann SMITH 2 Feb 1927 Dayton, Montgomery, Ohio, USA
    husband: Carl BROWN marriage date: ___ ____ _____ at ____________, ____________, ____________, ____________
        grandchild: (M) Paul BROWN  ___ ____ _____ at ____________, ____________, ____________, ____________
  Child: (M) Tom SMITH ___ ____ _____ ____________, ____________, ____________, ____________
    No marriage
)";

class WorksheetWriterTest : public WorksheetFixture {};

TEST_F(WorksheetWriterTest, WorkedExampleComesOutInTheFileByteForByte) {
  Build(WorkedExample());
  EXPECT_EQ(FileWorksheet(25), kWorkedExampleFile);
  EXPECT_EQ(printer.received, "");
}

TEST_F(WorksheetWriterTest, TwoWorksheetsFollowEachOtherInTheFile) {
  Build(WorkedExample());
  FileWorksheet(25);
  // The second call returns both worksheets, because the file is added to and read back whole.
  // Tests that want one worksheet at a time remove the file in between.
  EXPECT_EQ(FileWorksheet(25),
            std::string(kWorkedExampleFile) + kWorkedExampleFile);
}

TEST_F(WorksheetWriterTest, FileTargetShowsOnlyTheNotice) {
  Build(WorkedExample());
  FileWorksheet(25);
  std::string file = OutputPath();
  // The screen shows the path in capitals, so the expected path is put into capitals as well.
  for (char& c : file) c = static_cast<char>(std::toupper(c));
  EXPECT_EQ(ScreenRowUtf8(10),
            std::string(22, ' ') + "Writing to file: " + file);
  // The notice puts 24 blanks before the title, one fewer than the heading in the file has.
  EXPECT_EQ(ScreenRowUtf8(15),
            std::string(24, ' ') + "Worksheet for John Henry SMITH");
  for (int row : {1, 2, 3, 9, 11, 14, 16, 25}) {
    EXPECT_EQ(ScreenRowUtf8(row), "") << "row " << row;
  }
}

// In normal print each entry takes two lines, the second starting with "at" and indented by 1, 3,
// 5 or 10 blanks for the person's own events and spouse, a child, a child's spouse and a
// grandchild. No empty line comes before "Father:", unlike in the file.
TEST_F(WorksheetWriterTest, PrintedWithDefaultsSplitsTheEntries) {
  Build(WorkedExample());
  EXPECT_EQ(PrintedWorksheet(25),
            EmptyLines(6) +
                R"(                         Worksheet for John Henry SMITH
RIN:  25           Sex: M    Soundex: S530       ID: AB12
Birth: 12 Jan 1900
 at Springfield, Clark, Ohio, USA
Father: ________________ SMITH

Mother: ___________________________

Christening: ___ ____ _____
 at ____________, ____________, ____________, ____________
Death: ___ ____ _____
 at ____________, ____________, ____________, ____________
Burial: ___ ____ _____
 at ____________, ____________, ____________, ____________

Spouse: Mary JONES marriage date: 3 Jun 1925
 at Dayton, Montgomery, Ohio, USA
  Child: (F) Ann SMITH 2 Feb 1927
   at Dayton, Montgomery, Ohio, USA
    husband: Carl BROWN marriage date: ___ ____ _____
     at ____________, ____________, ____________, ____________
        grandchild: (M) Paul BROWN  ___ ____ _____
          at ____________, ____________, ____________, ____________
  Child: (M) Tom SMITH ___ ____ _____
   at ____________, ____________, ____________, ____________
    No marriage
<FF>
)");
  EXPECT_EQ(printer.jobs, 1);
}

// Compressed lines still go on at the line width (80 by default).
TEST_F(WorksheetWriterTest, PrintedCompressedSendsTheCodesAroundTheParents) {
  Build(WorkedExample());
  settings.compressed = kTrue;
  // The christening line has 85 characters (31 up to the place and 54 for it), so 5 go on to the
  // next line. The burial line has exactly 80 and is followed by no extra empty line. A child's
  // date and place are joined by "   at ", the start of the second line in normal print, and not
  // by the single blank of the file.
  EXPECT_EQ(PrintedWorksheet(25),
            EmptyLines(6) +
                R"(                         Worksheet for John Henry SMITH
RIN:  25           Sex: M    Soundex: S530       ID: AB12
<SI>Birth: 12 Jan 1900 at Springfield, Clark, Ohio, USA
<DC2>Father: ________________ SMITH

Mother: ___________________________
<SI>
Christening: ___ ____ _____ at ____________, ____________, ____________, _______
_____
Death: ___ ____ _____ at ____________, ____________, ____________, ____________
Burial: ___ ____ _____ at ____________, ____________, ____________, ____________

Spouse: Mary JONES marriage date: 3 Jun 1925 at Dayton, Montgomery, Ohio, USA
  Child: (F) Ann SMITH 2 Feb 1927   at Dayton, Montgomery, Ohio, USA
    husband: Carl BROWN marriage date: ___ ____ _____ at ____________, _________
___, ____________, ____________
        grandchild: (M) Paul BROWN  ___ ____ _____ at ____________, ____________
, ____________, ____________
  Child: (M) Tom SMITH ___ ____ _____   at ____________, ____________, _________
___, ____________
    No marriage
<DC2><FF>
)");
}

TEST_F(WorksheetWriterTest, PrintedWithOddSettingsKeepsToThem) {
  Build(WorkedExample());
  settings.compressed = kTrue;
  // With a count of 0 nothing is sent to turn compressed printing on, yet the codes that turn it
  // off still go out, and the entries keep the one-line form because the setting itself is on.
  settings.compressOnCount = 0;
  settings.compressOffCount = 2;
  // A count of 2 sends 27 and 18, shown as <ESC><DC2>, and leaves the zeros out.
  settings.compressOffCodes = {27, 18, 0, 0, 0};
  // Without a top margin the heading is the first thing on the page.
  settings.topMargin = 0;
  settings.paperWidth = 140;
  settings.rightMargin = 8;
  EXPECT_EQ(PrintedWorksheet(25),
            "                         Worksheet for John Henry SMITH\n" +
                std::string(R"(RIN:  25           Sex: M    Soundex: S530       ID: AB12
Birth: 12 Jan 1900 at Springfield, Clark, Ohio, USA
<ESC><DC2>Father: ________________ SMITH

Mother: ___________________________

Christening: ___ ____ _____ at ____________, ____________, ____________, ____________
Death: ___ ____ _____ at ____________, ____________, ____________, ____________
Burial: ___ ____ _____ at ____________, ____________, ____________, ____________

Spouse: Mary JONES marriage date: 3 Jun 1925 at Dayton, Montgomery, Ohio, USA
  Child: (F) Ann SMITH 2 Feb 1927   at Dayton, Montgomery, Ohio, USA
    husband: Carl BROWN marriage date: ___ ____ _____ at ____________, ____________, ____________, ____________
        grandchild: (M) Paul BROWN  ___ ____ _____ at ____________, ____________, ____________, ____________
  Child: (M) Tom SMITH ___ ____ _____   at ____________, ____________, ____________, ____________
    No marriage
<ESC><DC2><FF>
)"));
  // The paper width less the right margin: 140 - 8 = 132. The longest line, that of the husband,
  // has 111 characters and so stays whole.
  EXPECT_EQ(printer.lineWidth, 132);
}

TEST_F(WorksheetWriterTest, ScreenTargetShowsTheWorksheetFromTheTop) {
  Build(WorkedExample());
  settings.outputTarget = OutputScreen;
  WriteOneWorksheet(25, individual, marriage, settings);
  const std::vector<std::string> rows = {
      "                         Worksheet for John Henry SMITH",
      "RIN:  25           Sex: M    Soundex: S530       ID: AB12",
      "Birth: 12 Jan 1900 at Springfield, Clark, Ohio, USA",
      "",
      "Father: ________________ SMITH",
      "",
      "Mother: ___________________________",
      "",
      "Christening: ___ ____ _____ at ____________, ____________, "
      "____________, _______",
      "_____",
      "Death: ___ ____ _____ at " + std::string(kPlaceRule),
      "Burial: ___ ____ _____ at " + std::string(kPlaceRule),
      "",
      "Spouse: Mary JONES marriage date: 3 Jun 1925 at Dayton, Montgomery, "
      "Ohio, USA",
      "  Child: (F) Ann SMITH 2 Feb 1927 Dayton, Montgomery, Ohio, USA",
      "    husband: Carl BROWN marriage date: ___ ____ _____ at "
      "____________, _________",
      "___, ____________, ____________",
      "        grandchild: (M) Paul BROWN  ___ ____ _____ at ____________, "
      "____________",
      ", ____________, ____________",
      "  Child: (M) Tom SMITH ___ ____ _____ ____________, ____________, "
      "____________,",
      "____________",
      "    No marriage",
      "",
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(ScreenRowUtf8(static_cast<int>(i) + 1), rows[i])
        << "row " << i + 1;
  }
  EXPECT_EQ(printer.received, "");
}

TEST_F(WorksheetWriterTest, DeletedIndividualShowsTheNoticeAndWritesNothing) {
  DatabasePlan plan = WorkedExample();
  plan.individuals.push_back(Person(26, "", "Gone", 'D'));
  Build(plan);
  for (int16_t target : {OutputFile, OutputPrinter, OutputScreen}) {
    settings.outputTarget = target;
    // Text in another row shows that the notice clears its own row only.
    MoveCursor(2, 1);
    WriteText("kept");
    // No key is waiting, so the wait throws and the screen stays as it was with the notice up,
    // which lets the next lines look at it.
    EXPECT_THROW(WriteOneWorksheet(26, individual, marriage, settings),
                 ScriptExhausted);
    EXPECT_EQ(ScreenRowUtf8(23), "Individual record is deleted.  Hit <Enter>");
    EXPECT_EQ(ScreenAttributeAt(23, 1), 0x4E);
    // The notice has 42 characters, so the cursor stands in column 43.
    EXPECT_EQ(CursorColumn(), 43);
    // Any key ends the wait, though the notice asks for <Enter>; Escape stands for the others
    // here.
    platform.console.AddKeys({kKeyEscape});
    WriteOneWorksheet(26, individual, marriage, settings);
    EXPECT_EQ(ScreenRowUtf8(23), "");
    // Column 60 is the last one the notice's blanks reach, and it has to be back in the normal
    // colours.
    EXPECT_EQ(ScreenAttributeAt(23, 60), 0x17);
    EXPECT_EQ(ScreenRowUtf8(2), "kept");
  }
  // Checked after all three targets: a deleted record must not even create the file or start a
  // print job.
  EXPECT_FALSE(HostFileExists(OutputPath()));
  EXPECT_EQ(printer.received, "");
  EXPECT_EQ(printer.jobs, 0);
}

TEST_F(WorksheetWriterTest, ParentsAreShownOnlyWhenTheirReferencesHold) {
  DatabasePlan plan;
  plan.individuals = {
      Person(1, "Carl", "Hart"),    Person(2, "Mary", "Hart", 'F'),
      Person(3, "", "Nobody"),      Person(4, "", "Nofather"),
      Person(5, "", "Nomother"),    Person(6, "", "Faroff"),
      Person(7, "", "Strayref"),
  };
  // RIN 4 has no father and RIN 5 no mother, each given as 0. RIN 3 is in no marriage as a child,
  // so it has no parents at all.
  plan.marriages = {Couple(1, 0, 2, {4}), Couple(2, 1, 0, {5}),
                    Couple(3, 1, 2, {6})};
  // The references are spoiled in the built database, where records are indexed by RIN and by
  // marriage reference, after the plan has been turned into records.
  Build(plan, [](BuiltDatabase& db) {
    db.marriages[3].husband = 8;      // above the individuals
    db.marriages[3].wife = 40000;     // above any RIN
    db.individuals[7].parentsMarriage = 4;  // above the marriages
  });
  const std::string none = "___________________________";
  struct ParentsCase {
    int32_t rin;
    std::string father;
    std::string mother;
  };
  const std::vector<ParentsCase> cases = {
      {3, none, none},
      {4, none, "Mary HART"},
      {5, "Carl HART", none},
      {6, none, none},
      {7, none, none},
  };
  for (const ParentsCase& c : cases) {
    std::string sheet = FileWorksheet(c.rin);
    // The file is not removed between the cases, so it also holds the earlier worksheets; the
    // search for the parents has to start at this RIN's identity line.
    sheet = LinesFrom(sheet, "RIN: " + FormatNumber(c.rin));
    // The 9 is the 8 characters of "Father: " and the newline. With the newline compared, extra
    // text after the name fails the test too.
    EXPECT_EQ(LinesFrom(sheet, "Father:").substr(0, 9 + c.father.size()),
              "Father: " + c.father + "\n")
        << "RIN " << c.rin;
    EXPECT_EQ(LinesFrom(sheet, "Mother:").substr(0, 9 + c.mother.size()),
              "Mother: " + c.mother + "\n")
        << "RIN " << c.rin;
  }
}

// One entry of a worksheet in both forms: the file's one line is `head` +
// `tail`; the printer, with compressed printing off, writes `head` and, when
// it is not empty, `splitTail` as a second line.
struct Entry {
  std::string head;
  std::string tail;
  std::string splitTail;
};

constexpr char kNoDate[] = " ___ ____ _____";

// A line that is the same in both forms: with an empty second line, Block writes it whole even
// when splitting.
Entry Line(std::string text) { return {std::move(text), "", ""}; }

Entry SpouseEntry(const std::string& name) {
  return {"Spouse: " + name + " marriage date:" + kNoDate,
          std::string(" at ") + kPlaceRule, std::string(" at ") + kPlaceRule};
}

// The two forms differ in more than the break: the file has only a blank before a child's place,
// the printer "at" with its indent.
Entry ChildEntry(char sex, const std::string& name) {
  return {std::string("  Child: (") + sex + ") " + name + kNoDate,
          std::string(" ") + kPlaceRule, std::string("   at ") + kPlaceRule};
}

Entry ChildSpouseEntry(const std::string& label, const std::string& name) {
  return {"    " + label + ": " + name + " marriage date:" + kNoDate,
          std::string(" at ") + kPlaceRule,
          std::string("     at ") + kPlaceRule};
}

// The blank added here and the one kNoDate starts with make the two blanks before a grandchild's
// date.
Entry GrandchildEntry(char sex, const std::string& name) {
  return {std::string("        grandchild: (") + sex + ") " + name + " " +
              kNoDate,
          std::string(" at ") + kPlaceRule,
          std::string("          at ") + kPlaceRule};
}

std::string Block(const std::vector<Entry>& entries, bool split) {
  std::string text;
  for (const Entry& e : entries) {
    // An entry is split only when it has a second line to give; otherwise head and tail are joined
    // as in the file.
    if (split && !e.splitTail.empty()) {
      text += e.head + "\n" + e.splitTail + "\n";
    } else {
      text += e.head + e.tail + "\n";
    }
  }
  return text;
}

// RINs and marriage references found in the records are followed wherever
// they point, also above the header counts, except for the tests that
// stay: the individual's own first marriage and a child's against the
// marriage count, the father's and mother's RINs against the individual
// count. Every record here is in the files; only the counts are low.
TEST_F(WorksheetWriterTest, LinksBeyondTheHeaderCountsAreFollowed) {
  struct BeyondCase {
    std::string link;
    std::vector<IndividualPlan> individuals;
    std::vector<MarriagePlan> marriages;
    // The counts written over the real ones after the build, low enough that the link under test
    // points above them.
    int32_t individualCount;
    int32_t marriageCount;
    int32_t rin;                 // whose worksheet
    std::vector<Entry> entries;  // lines the worksheet holds in a row
  };
  // Carl is RIN 1 in each case and the one whose worksheet is read, except in the two cases about
  // parents, which read that of his child, RIN 2.
  const IndividualPlan carl = Person(1, "Carl", "Pa");
  // Each case puts one link just past a count. In "next sibling" the count of individuals is 3 and
  // Bob is RIN 4, yet he is listed, and before Ann, as the children come in the reverse of the
  // plan's order. In the last case the marriage is followed past a count of 0, but the mother, RIN
  // 3 with a count of 2, gives the rule.
  const std::vector<BeyondCase> cases = {
      {"spouse",
       {carl, Person(2, "Ann", "Pa", 'F'), Person(3, "Rose", "Ma", 'F')},
       {Couple(1, 1, 3, {2})},
       2, 1, 1,
       {Line(""), SpouseEntry("Rose MA"), ChildEntry('F', "Ann PA"),
        Line("    No marriage")}},
      {"first child",
       {carl, Person(2, "Rose", "Ma", 'F'), Person(3, "Ann", "Pa", 'F')},
       {Couple(1, 1, 2, {3})},
       2, 1, 1,
       {SpouseEntry("Rose MA"), ChildEntry('F', "Ann PA"),
        Line("    No marriage")}},
      {"next sibling",
       {carl, Person(2, "Rose", "Ma", 'F'), Person(3, "Ann", "Pa", 'F'),
        Person(4, "Bob", "Pa")},
       {Couple(1, 1, 2, {3, 4})},
       3, 1, 1,
       {SpouseEntry("Rose MA"), ChildEntry('M', "Bob PA"),
        Line("    No marriage"), ChildEntry('F', "Ann PA"),
        Line("    No marriage")}},
      {"child's spouse and grandchild",
       {carl, Person(2, "Rose", "Ma", 'F'), Person(3, "Ann", "Pa", 'F'),
        Person(4, "Sam", "So"), Person(5, "Kim", "So", 'F')},
       {Couple(1, 1, 2, {3}), Couple(2, 4, 3, {5})},
       3, 2, 1,
       {ChildEntry('F', "Ann PA"), ChildSpouseEntry("husband", "Sam SO"),
        GrandchildEntry('F', "Kim SO")}},
      {"next marriage",
       {carl, Person(2, "Rose", "Ma", 'F'), Person(3, "Meg", "Me", 'F')},
       {Couple(1, 1, 2), Couple(2, 1, 3)},
       3, 1, 1,
       {Line(""), SpouseEntry("Rose MA"), Line(""), SpouseEntry("Meg ME")}},
      {"child's next marriage",
       {carl, Person(2, "Rose", "Ma", 'F'), Person(3, "Ann", "Pa", 'F'),
        Person(4, "Sam", "So"), Person(5, "Tom", "Te")},
       {Couple(1, 1, 2, {3}), Couple(2, 4, 3), Couple(3, 5, 3)},
       5, 2, 1,
       {ChildEntry('F', "Ann PA"), ChildSpouseEntry("husband", "Sam SO"),
        ChildSpouseEntry("husband", "Tom TE")}},
      {"parents' marriage",
       {carl, Person(2, "Ann", "Pa", 'F'), Person(3, "Rose", "Ma", 'F')},
       {Couple(1, 1, 3, {2})},
       3, 0, 2,
       {Line("Father: Carl PA"), Line(""), Line("Mother: Rose MA")}},
      {"parents' marriage, mother above the individuals",
       {carl, Person(2, "Ann", "Pa", 'F'), Person(3, "Rose", "Ma", 'F')},
       {Couple(1, 1, 3, {2})},
       2, 0, 2,
       {Line("Father: Carl PA"), Line(""),
        Line("Mother: ___________________________")}},
  };
  for (const BeyondCase& c : cases) {
    DatabasePlan plan;
    plan.individuals = c.individuals;
    plan.marriages = c.marriages;
    // Only the header counts change, after the records are made, so a followed link still finds a
    // real record.
    Build(plan, [&c](BuiltDatabase& db) {
      db.individualCount = c.individualCount;
      db.marriageCount = c.marriageCount;
    });
    std::remove(OutputPath().c_str());
    // The newline put in front lets a block match at the start of a line only, the very first line
    // included.
    const std::string file = "\n" + FileWorksheet(c.rin);
    EXPECT_NE(file.find("\n" + Block(c.entries, false)), std::string::npos)
        << c.link << ", file:" << file;
    const std::string printed = "\n" + PrintedWorksheet(c.rin);
    // Compressed printing is left off in this test, so the printed worksheet must hold the entries
    // in their two-line form.
    EXPECT_NE(printed.find("\n" + Block(c.entries, true)), std::string::npos)
        << c.link << ", printer:" << printed;
  }
}

TEST_F(WorksheetWriterTest, HeadingIsCentredOnEightyColumns) {
  const std::string g(17, 'g');
  DatabasePlan plan;
  plan.individuals = {Person(1, "Ann", "Lee")};
  // Names of 64, 65 and 66 characters: titles of 78, 79 and 80.
  for (int32_t rin = 2; rin <= 4; ++rin) {
    // Three given names of 17 letters and their blanks make 54 characters, and the surname adds 8
    // + RIN: 10, 11 and 12.
    plan.individuals.push_back(
        Person(rin, g, std::string(8 + rin, 's')));
    plan.individuals.back().given2 = g;
    plan.individuals.back().given3 = g;
  }
  Build(plan);
  const std::string names = g + " " + g + " " + g + " ";
  // "Worksheet for Ann LEE" has 21 characters, so 59 / 2 is rounded down to 29 blanks. The title
  // of 78 gets one blank, and those of 79 and 80 none, as 1 / 2 is 0.
  const std::vector<std::string> headings = {
      std::string(29, ' ') + "Worksheet for Ann LEE",
      " Worksheet for " + names + "SSSSSSSSSS",
      "Worksheet for " + names + "SSSSSSSSSSS",
      "Worksheet for " + names + "SSSSSSSSSSSS",
  };
  for (int32_t rin = 1; rin <= 4; ++rin) {
    std::remove(OutputPath().c_str());
    std::string sheet = FileWorksheet(rin);
    EXPECT_EQ(sheet.substr(0, sheet.find('\n')), headings[rin - 1]);
  }
}

TEST_F(WorksheetWriterTest, IdentityLineKeepsItsColumns) {
  DatabasePlan plan;
  plan.individuals = {Person(7, "", "Ashcraft", 'F'),
                      Person(8, "", "", 'X'), Person(12345, "", "Lee")};
  plan.individuals[0].id = "0123456789";
  plan.individuals[1].id = "AB  ";
  // Makes the ID "A", a NUL and two blanks. Only NULs at the very end are dropped, so all four
  // characters must come out.
  Build(plan, [](BuiltDatabase& db) { db.individuals[8].id[1] = 0; });
  struct IdentityCase {
    int32_t rin;
    std::string line;
  };
  // The labels keep their columns whatever stands before them: a RIN of one or five digits, a
  // sound code of three or four characters. An empty ID leaves the line ending in "ID: ".
  const std::vector<IdentityCase> cases = {
      {7, "RIN:  7            Sex: F    Soundex: A226       ID: 0123456789"},
      {8, "RIN:  8            Sex: X    Soundex: 000        ID: A<00>  "},
      {12345,
       "RIN:  12345        Sex: M    Soundex: L000       ID: "},
  };
  for (const IdentityCase& c : cases) {
    std::remove(OutputPath().c_str());
    std::string identity = LinesFrom(FileWorksheet(c.rin), "RIN:");
    EXPECT_EQ(identity.substr(0, identity.find('\n')), c.line);
  }
}

TEST_F(WorksheetWriterTest, NotesFollowTheFamilyWhenSwitchedOn) {
  DatabasePlan plan = WorkedExample();
  // Position 6 is John (RIN 25) and position 5 is Paul (RIN 6), who has no notes and must still
  // get the heading.
  plan.individuals[6].notes = "Born at home\nBaptised 1901";
  plan.individuals[5].notes = "";
  Build(plan);
  settings.printNotes = kTrue;
  EXPECT_EQ(LinesFrom(FileWorksheet(25), "    No marriage"),
            "    No marriage\n\nNOTES:\nBorn at home\nBaptised 1901\n");
  std::remove(OutputPath().c_str());
  // Paul's own missing marriage is indented by 2 blanks, a child's by 4, so the two searches look
  // for different lines.
  EXPECT_EQ(LinesFrom(FileWorksheet(6), "  No marriage"),
            "  No marriage\n\nNOTES:\n");
  std::remove(OutputPath().c_str());
  settings.printNotes = kFalse;
  EXPECT_EQ(LinesFrom(FileWorksheet(25), "    No marriage"),
            "    No marriage\n");
}

TEST_F(WorksheetWriterTest, SoundCodesFollowTheTable) {
  struct SoundexCase {
    std::string surname;
    std::string code;
  };
  // ASHCRAFT gives A226 because the H between S and C separates them and both are written. JACKSON
  // writes one 2 for C, K and S together, and Lloyd none for its second L. The apostrophe in
  // O'Brien and the blanks in "de la Cruz" are left out before coding. Aeiouhwy has only letters
  // without a digit and Bbfpv only letters with the code of B, so each keeps its first letter and
  // three zeros.
  const std::vector<SoundexCase> cases = {
      {"SMITH", "S530"},    {"ASHCRAFT", "A226"}, {"PFISTER", "P236"},
      {"JACKSON", "J250"},  {"LEE", "L000"},      {"LEA", "L000"},
      {"TYMCZAK", "T522"},  {"", "000"},          {"1234-", "000"},
      {"smith", "S530"},    {"Lloyd", "L300"},    {"O'Brien", "O165"},
      {"Guti\x82rrez", "G362"}, {"  de la Cruz", "D426"},
      {"Aeiouhwy", "A000"}, {"Bbfpv", "B000"},
  };
  for (const SoundexCase& c : cases) {
    EXPECT_EQ(ComputeSoundex(c.surname), c.code) << c.surname;
  }
}

}  // namespace
