// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "database/records.h"
#include "gedcom/import_command.h"
#include "sheet/sheet_command.h"
#include "tests/kit/test_database.h"
#include "tests/kit/test_support.h"

namespace {

// Each test runs the import command on a GEDCOM file, from the fixture directory or written on the
// spot, and judges it by two things: the report text, and the database read back as records, name
// texts, raw note bytes or printed worksheets. The class below holds the temporary directory and
// the last report, which its helpers share, so an import has to run before a helper reads the
// database. Tests that quote line numbers count them in the GEDCOM text they build. The
// parameterised classes derive from the same base and feed several inputs through one check.
std::string Fixture(std::string_view name) {
  return std::string(LINDEN_GEDCOM_TESTDATA) + "/" + std::string(name);
}

// Sheets passes its output through here, so that expected worksheets can be written with plain
// newlines whatever line ends RunSheet prints.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The base of all tests here. Each test has a temporary directory of its own, and the database
// goes into a DB directory below it that does not exist until the import makes it.
class GedcomImportTest : public ::testing::Test {
 protected:
  std::string Database() const { return temp_.File("DB"); }
  std::string Prefix() const { return Database() + "/"; }

  // Imports the file; the report is kept in `report_`.
  int ImportFile(const std::string& path,
                 std::vector<std::string> options = {}) {
    // The command takes its options first, then the GEDCOM file, then the database, so the two
    // paths are appended in this order.
    options.push_back(path);
    options.push_back(Database());
    std::ostringstream out, err;
    int status = RunImport(options, out, err);
    // Both streams are joined, so Reported finds a message whichever of them it went to. The text
    // replaces that of an earlier import in the same test.
    report_ = out.str() + err.str();
    return status;
  }
  // Text imports run with --verbose, which gives the messages that name single lines. A test of
  // the plain summary has to write its file and call ImportFile without the option.
  int ImportText(std::string_view gedcom) {
    WriteHostFile(temp_.File("in.ged"), gedcom);
    return ImportFile(temp_.File("in.ged"), {"--verbose"});
  }
  // The database path is put in front of the caller's arguments. The status and the error stream
  // of RunSheet are dropped, so a failed run shows up as a worksheet text that does not match.
  std::string Sheets(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), Database());
    std::ostringstream out, err;
    RunSheet(arguments, {out, err, false});
    return WithoutCarriageReturns(out.str());
  }
  // Reads the record from the database files at each call, so a test sees what was written and not
  // what the importer held in memory.
  IndividualRecord Person(int32_t rin) {
    IndividualRecord person;
    person = IndividualAt(Prefix(), rin);
    return person;
  }
  std::string Text(NameRef ref) { return NameTextAt(Prefix(), ref); }
  bool Reported(std::string_view text) const {
    return report_.find(text) != std::string::npos;
  }

  HeadlessPlatform platform_;
  TempDirectory temp_;
  std::string report_;
};

// Compared as a whole with the printed sheet, so a changed blank, underscore or order of lines
// fails the test. The last line of the notes holds the range that the marriage date field could
// not take; the sheet itself prints AFT 1920 for that marriage.
constexpr std::string_view kJohnSmith =
    "                       Worksheet for John Henry SMITH Jr.\n"
    "RIN:  1            Sex: M    Soundex: S530       ID: AB12\n"
    "Birth: 12 Jan 1900 at Springfield, Clark, Ohio, USA\n"
    "\n"
    "Father: ___________________________\n"
    "\n"
    "Mother: ___________________________\n"
    "\n"
    "Christening: ABT  ___ ____ 1900 at Springfield, ____________, "
    "____________, ____________\n"
    "Death: BEF  3 Mar 1970 at Dayton, Montgomery, Ohio, USA\n"
    "Burial: AFT  ___ ____ 1970 at ____________, ____________, ____________, "
    "____________\n"
    "\n"
    "Spouse: Eve ADAMS marriage date: AFT  ___ ____ 1920 at ____________, "
    "____________, ____________, ____________\n"
    "\n"
    "Spouse: Mary JONES marriage date: 3 Jun 1925 at Dayton, Montgomery, "
    "Ohio, USA\n"
    "  Child: (F) Ann SMITH 2 Feb 1927 Dayton, Montgomery, Ohio, USA\n"
    "    husband: Carl BROWN marriage date: ___ ____ _____ at ____________, "
    "____________, ____________, ____________\n"
    "        grandchild: (M) Paul BROWN  ___ ____ 1700/ 1701 at "
    "____________, ____________, ____________, ____________\n"
    "  Child: (M) Tom SMITH ___ ____ _____ ____________, ____________, "
    "____________, ____________\n"
    "    No marriage\n"
    "  Child: (F) Baby SMITH ___ ____ _____ ____________, ____________, "
    "____________, ____________\n"
    "    No marriage\n"
    "\n"
    "NOTES:\n"
    "Born at home\n"
    "Baptised 1901\n"
    "Served in the army\n"
    "Moved to Dayton 1925\n"
    "Marriage date: BET 1920 AND 1922 (with Eve Adams)\n";

// Marriages in FAMS order (not file order), children in CHIL order, the
// NOTE record and the inline note with CONC and CONT, the range kept in
// the notes.
TEST_F(GedcomImportTest, WorksheetShowsTheFamilyAsTheGedcomHasIt) {
  // A failed import ends the test here and prints the report, since there would be no database to
  // read back.
  ASSERT_EQ(ImportFile(Fixture("family.ged")), 0) << report_;
  EXPECT_EQ(Sheets({"1"}), kJohnSmith);
}

TEST_F(GedcomImportTest, EventsIdsAndTitlesGoToTheirFields) {
  ASSERT_EQ(ImportFile(Fixture("family.ged")), 0) << report_;
  IndividualRecord john = Person(1);
  EXPECT_EQ(Text(john.title), "Jr.");
  // The ID is a field of fixed size, so its bytes are compared one by one: four letters, then a
  // zero at index 4 that ends the text.
  EXPECT_EQ(std::string(john.id.begin(), john.id.begin() + 4), "AB12");
  EXPECT_EQ(john.id[4], 0);
  EXPECT_EQ(Text(john.christeningPlace1), "Springfield");  // from BAPM
  EXPECT_EQ(Person(4).christeningDate, (PafDate{0x78, 0x92, 0x86, 0}));
  EXPECT_EQ(Person(8).deathDate, (PafDate{0x00, 0x09, 0x82, 0}));  // STILLBORN
  EXPECT_EQ(Person(6).birthDate, (PafDate{0x6A, 0x40, 0x02, 1}));  // 1700/01
  IndividualRecord tom = Person(4);
  // The length 3 is given because a string built from the literal alone would stop at the zero.
  // The ID is the record's identifier without its @ signs, which ConvertId falls back to when
  // there is no REFN line.
  EXPECT_EQ(std::string(tom.id.begin(), tom.id.begin() + 3),
            std::string("I4\0", 3));  // the identifier, without a REFN
}

// One encoded file and the name the report must give its character set after "read as ".
struct CharsetCase {
  const char* file;
  const char* set;
};

class GedcomImportCharsetTest
    : public GedcomImportTest,
      public ::testing::WithParamInterface<CharsetCase> {};

// One person is expected from each of the files, with the same stored bytes, so a difference
// points at the decoding of that one set and not at the conversion after it.
TEST_P(GedcomImportCharsetTest, EveryCharacterSetGivesTheSameBytes) {
  ASSERT_EQ(ImportFile(Fixture(GetParam().file)), 0) << report_;
  EXPECT_TRUE(Reported(std::string("read as ") + GetParam().set)) << report_;
  IndividualRecord zoe = Person(1);
  // The expected texts are code page 437 bytes: 0x89 is e with diaeresis, 0x87 c with cedilla,
  // 0x81 u and 0x94 o with diaeresis.
  EXPECT_EQ(Text(zoe.given1), "Zo\x89");
  EXPECT_EQ(Text(zoe.given2), "Fran\x87oise");
  EXPECT_EQ(Text(zoe.surname), "M\x81ller");
  EXPECT_EQ(Text(zoe.birthPlace1), "K\x94ln");
  // Sixteen bytes, the width of a name or place field, so the text ends in the middle of the word.
  EXPECT_EQ(Text(zoe.birthPlace2), "Nordrhein-Westfa");
  EXPECT_EQ(zoe.birthDate, (PafDate{0x76, 0xC0, 0x96, 0}));
  EXPECT_EQ(zoe.sex, 'F');
}

INSTANTIATE_TEST_SUITE_P(
    Files, GedcomImportCharsetTest,
    ::testing::Values(CharsetCase{"ansel.ged", "ANSEL"},
                      CharsetCase{"utf8.ged", "UTF-8"},
                      CharsetCase{"utf8_bom.ged", "UTF-8"},
                      CharsetCase{"utf16le.ged", "UTF-16LE"},
                      CharsetCase{"utf16be.ged", "UTF-16BE"},
                      CharsetCase{"ibmpc.ged", "IBMPC"},
                      CharsetCase{"cp850.ged", "CP850"},
                      CharsetCase{"ansi.ged", "ANSI"}),
    [](const auto& info) {
      // A test name may hold just letters, digits and underscores, so the file name is cut at its
      // first dot: "utf8_bom.ged" becomes "utf8_bom".
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST_F(GedcomImportTest, AsciiFileKeepsItsLetters) {
  ASSERT_EQ(ImportFile(Fixture("ascii.ged")), 0) << report_;
  // Spelled-out umlauts stay two letters; the import does not turn "ue" or "oe" into a single one.
  EXPECT_EQ(Text(Person(1).surname), "Mueller");
  EXPECT_EQ(Text(Person(1).birthPlace1), "Koeln");
}

TEST_F(GedcomImportTest, AnselLettersAndExtensionsAreRead) {
  ASSERT_EQ(ImportFile(Fixture("ansel_special.ged"), {"--verbose"}), 0);
  IndividualRecord person = Person(1);
  EXPECT_EQ(Text(person.given1), "Lukasz");
  // The literal is split after \xE1 because a hex escape takes in all hex digits that follow, and
  // the "e" would become part of it. The byte is the sharp s of code page 437.
  EXPECT_EQ(Text(person.surname), "Stra\xE1" "e");
  EXPECT_EQ(Text(person.birthPlace1), "Gro\xE1" "en");
  EXPECT_EQ(Text(person.birthPlace2), "Sz\x94\x94l");
  EXPECT_EQ(Text(person.birthPlace3), "\x81x");
  EXPECT_EQ(Text(person.birthPlace4), "EUR?");
  // The report quotes the text as it was read, in UTF-8 (\xC5\x81 is the L with stroke), next to
  // what was stored. Code page 437 lacks that letter, so the plain L takes its place.
  EXPECT_TRUE(Reported("line 4: given name \"\xC5\x81ukasz\" stored as "
                       "\"Lukasz\""))
      << report_;
  EXPECT_TRUE(Reported("line 6: bytes that are not valid ANSEL")) << report_;
  EXPECT_TRUE(Reported("line 7: bytes that are not valid ANSEL")) << report_;
}

TEST_F(GedcomImportTest, MalformedFileImportsWhatItCanAndSaysWhere) {
  ASSERT_EQ(ImportFile(Fixture("malformed.ged")), 0) << report_;
  // Each entry is the start of one message with the line it blames. The status is still 0: faults
  // in the file are reported and do not stop the import.
  for (const char* line :
       {"line 5: level 3 follows level 1", "line 8: the line does not start",
        "line 9: FAMS points to @F9@", "line 10: INDI record without an",
        "line 12: the line is longer than 255", "line 13: control characters",
        "line 16: WIFE points to @I77@", "line 18: NOTE points to @N5@",
        "line 19: identifier @I1@ used again",
        "line 24: the record identifier is not closed",
        "line 25: bytes that are not valid UTF-8",
        "line 26: no tag after the level",
        "the file ends without its \"0 TRLR\""}) {
    EXPECT_TRUE(Reported(line)) << line << "\n" << report_;
  }
  EXPECT_FALSE(Reported("line 6:")) << report_;  // under the left-out line
  EXPECT_TRUE(Reported("3 individuals, 1 marriages")) << report_;
  // The number 3 is the place of this individual among those imported, since the file order gives
  // the RINs. The variable is named after the person's name.
  std::string second = Sheets({"3"});
  EXPECT_NE(second.find("Worksheet for Second PERSON"), std::string::npos);
  // A date phrase and a place with too many parts do not fit their fields, so the full texts must
  // turn up among the notes of the sheet.
  EXPECT_NE(second.find("Birth date: (about the war)\n"), std::string::npos);
  EXPECT_NE(second.find("Birth place: Mill, Hamlet, Parish, County, Kingdom "
                        "of Somewhere\n"),
            std::string::npos)
      << second;
}

// Pointers name records before and after them; a record pointed to before
// it comes is no repeat, a second record of the same identifier is, and a
// pointer to no record is reported whichever index it went into.
TEST_F(GedcomImportTest, PointersBeforeTheirRecordsAndRepeatedIdentifiers) {
  ASSERT_EQ(ImportText("0 HEAD\n1 CHAR UTF-8\n"
                       "0 @I1@ INDI\n1 NAME Al /Bo/\n1 FAMS @F1@\n"
                       "0 @I2@ INDI\n1 NAME Cy /Bo/\n1 FAMS @F1@\n"
                       "1 FAMC @F2@\n"
                       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                       "1 CHIL @I3@\n"
                       "0 @F1@ FAM\n1 HUSB @I2@\n0 @I3@ INDI\n"
                       "1 NAME Di /Bo/\n1 FAMC @F1@\n0 TRLR\n"),
            0)
      << report_;
  EXPECT_FALSE(Reported("line 10: identifier @F1@ used again")) << report_;
  EXPECT_TRUE(Reported("line 14: identifier @F1@ used again")) << report_;
  EXPECT_TRUE(Reported("line 9: FAMC points to @F2@")) << report_;
  EXPECT_FALSE(Reported("CHIL points to @I3@")) << report_;
  EXPECT_FALSE(Reported("line 18")) << report_;
}

TEST_F(GedcomImportTest, LongTextsAreCutAndKeptWholeInTheNotes) {
  ASSERT_EQ(ImportText("0 HEAD\n1 CHAR UTF-8\n0 @P1@ INDI\n"
                       "1 NAME Maximilian Alexander Johann Georg "
                       "/Hohenzollern-Sigmaringen/\n1 BIRT\n"
                       "2 PLAC Farm, Mill, Parish, County, State, Land\n"
                       "0 TRLR\n"),
            0);
  IndividualRecord person = Person(1);
  // Four given names share three fields, so the last field takes the third and fourth together: 12
  // bytes, within the 16 it holds.
  EXPECT_EQ(Text(person.given3), "Johann Georg");
  EXPECT_EQ(Text(person.surname), "Hohenzollern-Sig");
  // Six place parts go into four fields. The first three stay together in the first field, "Farm,
  // Mill, Parish", which is then cut to 16 bytes; County, State and Land have a field each.
  EXPECT_EQ(Text(person.birthPlace1), "Farm, Mill, Pari");
  EXPECT_EQ(Text(person.birthPlace2), "County");
  EXPECT_TRUE(Reported("surname \"Hohenzollern-Sigmaringen\" cut to "
                       "\"Hohenzollern-Sig\""));
  EXPECT_TRUE(Reported("has 6 parts"));
  std::string sheet = Sheets({"1", "--notes"});
  // The sheet has the name and the place uncut, each under its label, so the cut fields lose
  // nothing for the reader.
  EXPECT_NE(sheet.find("NOTES:\nName: Maximilian Alexander Johann Georg "
                       "Hohenzollern-Sigmaringen\nBirth place: Farm, Mill, "
                       "Parish, County, State, Land\n"),
            std::string::npos)
      << sheet;
}

TEST_F(GedcomImportTest, RinLinesNumberTheIndividualsWhenEveryOneHasOne) {
  // Ann comes first in the file but asks for RIN 3, so a numbering by file order would swap the
  // two and fail the checks below.
  ASSERT_EQ(ImportText("0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 RIN 3\n"
                       "0 @B@ INDI\n1 NAME Bob /B/\n1 RIN 1\n0 TRLR\n"),
            0);
  EXPECT_TRUE(Reported("RINs from the file"));
  EXPECT_EQ(Text(Person(3).given1), "Ann");
  EXPECT_EQ(Text(Person(1).given1), "Bob");
  EXPECT_EQ(Person(2).sex, 'D');  // the number between them
  // Three records for two people: RIN 2 belongs to nobody and is filled with a deleted record,
  // because a record's number is its place in the file.
  EXPECT_EQ(RecordCountAt(Prefix(), kIndividualFile), 3);
}

TEST_F(GedcomImportTest, RinLinesSharedOrMissingLeaveTheFileOrder) {
  // Both ask for RIN 7, which cannot be granted twice, so the RIN lines are given up for both and
  // they become 1 and 2. A missing RIN line is a case of GedcomRinOrderTest.
  ASSERT_EQ(ImportText("0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 RIN 7\n"
                       "0 @B@ INDI\n1 NAME Bob /B/\n1 RIN 7\n0 TRLR\n"),
            0);
  EXPECT_TRUE(Reported("individuals numbered in file order"));
  EXPECT_EQ(Text(Person(1).given1), "Ann");
  EXPECT_EQ(Text(Person(2).given1), "Bob");
}

TEST_F(GedcomImportTest, ChildOfTwoFamiliesKeepsItsBirthFamily) {
  ASSERT_EQ(ImportText("0 HEAD\n0 @C@ INDI\n1 NAME Cy /C/\n"
                       "1 FAMC @F1@\n2 PEDI adopted\n1 FAMC @F2@\n"
                       "0 @F1@ FAM\n1 CHIL @C@\n0 @F2@ FAM\n1 CHIL @C@\n"
                       "0 TRLR\n"),
            0);
  // @F1@ comes first but its PEDI says adopted, so the later @F2@ counts as the family by birth.
  // Marriages are numbered in file order, which makes @F2@ number 2.
  EXPECT_EQ(Person(1).parentsMarriage, 2);
  EXPECT_TRUE(Reported("@C@ is a child of @F1@ too; the database holds one "
                       "parents' family, @F2@"))
      << report_;
}

TEST_F(GedcomImportTest, FamilyRoleGivesAMissingSexAndConflictsAreReported) {
  ASSERT_EQ(ImportText("0 HEAD\n0 @H@ INDI\n1 NAME Hal /H/\n"
                       "0 @W@ INDI\n1 NAME Wyn /W/\n1 SEX M\n"
                       "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n0 TRLR\n"),
            0);
  // Hal has no SEX line, so being HUSB makes him M. Wyn has SEX M and is WIFE, which contradicts
  // it: the stored sex wins, her marriage link stays 0 and the report says so.
  EXPECT_EQ(Person(1).sex, 'M');
  EXPECT_EQ(Person(1).firstMarriage, 1);
  EXPECT_EQ(Person(2).firstMarriage, 0);
  EXPECT_TRUE(Reported("@W@ is WIFE of a family but of sex M")) << report_;
}

// GEDCOM 7's SEX X says neither: no role makes it M or F.
TEST_F(GedcomImportTest, SexXStaysUnknownWhateverTheFamilyRole) {
  ASSERT_EQ(ImportText("0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                       "0 @H@ INDI\n1 NAME Hal /H/\n1 SEX X\n"
                       "0 @W@ INDI\n1 NAME Wyn /W/\n1 SEX U\n"
                       "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n0 TRLR\n"),
            0);
  // SexOf returns U for both X and U but sets sexNeither only for X. That flag is what keeps Hal
  // at U while Wyn, plain unknown, becomes F from her role as WIFE.
  EXPECT_EQ(Person(1).sex, 'U');
  EXPECT_EQ(Person(2).sex, 'F');
  EXPECT_TRUE(Reported("@H@ is HUSB of a family but of sex U")) << report_;
}

TEST_F(GedcomImportTest, FamilyNotesGoToBothSpouses) {
  ASSERT_EQ(ImportText("0 HEAD\n0 @H@ INDI\n1 NAME Hal /H/\n1 SEX M\n"
                       "0 @W@ INDI\n1 NAME Wyn /W/\n1 SEX F\n"
                       "0 @F1@ FAM\n1 HUSB @H@\n1 WIFE @W@\n"
                       "1 MARR\n2 NOTE In secret\n1 NOTE Two farms\n"
                       "0 TRLR\n"),
            0);
  // Each spouse's line names the other one. A note under MARR and a note directly under FAM get
  // the same label and follow each other in file order.
  EXPECT_NE(Sheets({"1"}).find("NOTES:\nMarriage (with Wyn W): In secret\n"
                               "Marriage (with Wyn W): Two farms\n"),
            std::string::npos)
      << Sheets({"1"});
  EXPECT_NE(Sheets({"2"}).find("NOTES:\nMarriage (with Hal H): In secret\n"),
            std::string::npos);
}

// Two people more than the database holds, each with a surname of their
// own, and one long note: the individuals, names and note records beyond
// the limits are left out and counted.
TEST_F(GedcomImportTest, LimitsOfTheDatabaseAreReportedNotHidden) {
  std::string gedcom = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 32769; ++i) {
    std::string n = std::to_string(i);
    gedcom += "0 @I" + n + "@ INDI\n1 NAME A /S" + n + "/\n1 NOTE n" + n +
              "\n";
    // This note has 602 characters and needs three note records of 254 bytes, where the other
    // notes need one each. The note records therefore run out before the last of the 32767
    // individuals.
    if (i == 1) gedcom += "2 CONC " + std::string(600, 'x') + "\n";
  }
  gedcom += "0 TRLR\n";
  ASSERT_EQ(ImportText(gedcom), 0);
  EXPECT_EQ(RecordCountAt(Prefix(), kIndividualFile), 32767);
  EXPECT_TRUE(Reported("individual @I32768@ left out: the database holds "
                       "32767"));
  EXPECT_TRUE(Reported("no room for another name or place"));
  EXPECT_TRUE(Reported("notes of @I32767@ left out"));
  // The report has a great many lines by now, so a failure prints just its last 400 characters,
  // where the summary stands.
  EXPECT_TRUE(Reported("records beyond what the database holds: 5"))
      << report_.substr(report_.size() - 400);
  EXPECT_EQ(Text(Person(1).surname), "S1");
  EXPECT_EQ(Person(32767).surname, 0);  // "A" and S1-S32765 fill the tree
}

// The summary names the records each kind of case comes from: the record
// being read, the record a line of a link belongs to, the first five.
TEST_F(GedcomImportTest, SummaryLinesNameTheirFirstRecords) {
  std::string gedcom = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 7; ++i) {
    std::string n = std::to_string(i);
    // The surname has 17 letters and a digit, 18 bytes for a field of 16, so each of the seven
    // people adds one cut text. "Bartholomew" fits with its 11.
    gedcom += "0 @P" + n + "@ INDI\n1 NAME Bartholomew /Featherstonehaugh" +
              n + "/\n";
  }
  // One case for each of the other summary lines: @P1@ as husband and child of the same family is
  // a link the database cannot hold, @X9@ is no record and counts as a fault, and @N1@ is a note
  // nobody points to.
  gedcom += "0 @F1@ FAM\n1 HUSB @P1@\n1 CHIL @P1@\n1 CHIL @X9@\n"
            "0 @N1@ NOTE unused\n0 TRLR\n";
  WriteHostFile(temp_.File("in.ged"), gedcom);
  // Imported without --verbose, because the summary lines checked here end with the hint to use
  // that option.
  ASSERT_EQ(ImportFile(temp_.File("in.ged")), 0) << report_;
  for (const char* line : {
           "texts cut to their field (16 bytes, ID 10): 7, in @P1@, @P2@, "
           "@P3@, @P4@, @P5@ and others (--verbose lists each)\n",
           "faults in the GEDCOM file (see the messages): 1, in @F1@ "
           "(--verbose lists each)\n",
           "links the database cannot hold as given: 1, in @F1@ (--verbose "
           "lists each)\n",
           "(listed below): 1, in @N1@ (--verbose lists each)\n"}) {
    EXPECT_TRUE(Reported(line)) << line << report_;
  }
}

}  // namespace

namespace {

TEST_F(GedcomImportTest, RinGapsAreSaidAlways) {
  WriteHostFile(temp_.File("gaps.ged"),
                "0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 RIN 2\n"
                "0 @B@ INDI\n1 NAME Bob /B/\n1 RIN 6\n0 TRLR\n");
  ASSERT_EQ(ImportFile(temp_.File("gaps.ged")), 0) << report_;
  // The RINs 2 and 6 leave 1, 3, 4 and 5 empty: four numbers, the lowest 1 and the highest 5. The
  // message has to appear without --verbose.
  EXPECT_TRUE(Reported("4 RINs between 1 and 5 have no record and are "
                       "stored as deleted records.\n"))
      << report_;
  EXPECT_TRUE(Reported(": 2 individuals, 4 deleted records in RIN gaps, "))
      << report_;
  EXPECT_EQ(Person(5).sex, 'D');
}

struct RinOrderCase {
  const char* name;
  const char* rins[2];  // the RIN lines of two individuals, nullptr: none
  // The reason as the report words it, without the full stop, which the test adds.
  const char* reason;
};

class GedcomRinOrderTest : public GedcomImportTest,
                           public ::testing::WithParamInterface<RinOrderCase> {
};

TEST_P(GedcomRinOrderTest, TheReportSaysWhyTheFileOrderWasUsed) {
  std::string gedcom = "0 HEAD\n";
  for (int i = 0; i < 2; ++i) {
    gedcom += "0 @P" + std::to_string(i) + "@ INDI\n1 NAME P /Q/\n";
    if (GetParam().rins[i] != nullptr) {
      gedcom += std::string("1 RIN ") + GetParam().rins[i] + "\n";
    }
  }
  WriteHostFile(temp_.File("order.ged"), gedcom + "0 TRLR\n");
  ASSERT_EQ(ImportFile(temp_.File("order.ged")), 0) << report_;
  EXPECT_TRUE(Reported(std::string("Individuals numbered in file order, not "
                                   "by their RIN lines: ") +
                       GetParam().reason + ".\n"))
      << report_;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GedcomRinOrderTest,
    ::testing::Values(
        RinOrderCase{"Missing", {"4", nullptr}, "1 individual has no RIN line"},
        RinOrderCase{"OutOfRange",
                     {"40000", "2"},
                     "1 RIN line is not a number from 1 to 32767 (line 4: "
                     "\"40000\")"},
        RinOrderCase{"Shared", {"7", "7"}, "RIN 7 is given twice (lines 4 "
                                           "and 7)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GedcomImportTest, NotImportedListNeedsNoVerboseAndVerboseGivesLines) {
  WriteHostFile(temp_.File("chan.ged"),
                "0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 CHAN\n2 DATE 1 JAN "
                "2000\n1 _UID 12\n0 @S@ SUBM\n1 NAME Me\n0 TRLR\n");
  ASSERT_EQ(ImportFile(temp_.File("chan.ged")), 0) << report_;
  // The three entries must follow each other directly, so the DATE under CHAN gets none of its own
  // between them: a line not imported stands for what is below it.
  EXPECT_TRUE(Reported("  INDI.CHAN: 1\n  INDI._UID: 1\n  SUBM record: 1\n"))
      << report_;
  EXPECT_FALSE(Reported("line 4:")) << report_;
  ASSERT_EQ(ImportFile(temp_.File("chan.ged"), {"--verbose"}), 1);  // exists
  // The import refuses a database that already exists, as the status 1 above shows, so the
  // directory has to go before the next run can succeed.
  std::filesystem::remove_all(Database());
  ASSERT_EQ(ImportFile(temp_.File("chan.ged"), {"--verbose"}), 0);
  EXPECT_TRUE(Reported("line 4: INDI.CHAN not imported\n")) << report_;
  EXPECT_TRUE(Reported("line 7: SUBM record not imported\n")) << report_;
}

}  // namespace

namespace {

std::string NotesFile(const std::string& database) {
  return ReadHostFile(database + "/NOTES2.DAT");
}

// A note length on either side of a record's 254 bytes, with the chain it needs. The line end
// counts as one byte: 253 + 1 fills one record, 254 + 1 takes a second, and 508 + 1 takes a third.
struct ChainCase {
  size_t length;     // characters of the one note
  size_t records;    // note records of its chain
};

class GedcomNoteChainTest : public GedcomImportTest,
                            public ::testing::WithParamInterface<ChainCase> {
};

// The worksheet reads a full last record on into whatever follows; the
// chain ends its last line itself, with a record whose filler writes
// nothing and whose last byte ends the line when the text fills its last.
TEST_P(GedcomNoteChainTest, EveryChainEndsItsLastLine) {
  std::string note(GetParam().length, 'x');
  ASSERT_EQ(ImportText("0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 NOTE " +
                       note.substr(0, 200) + "\n2 CONC " + note.substr(200) +
                       "\n0 @B@ INDI\n1 NAME Bob /B/\n0 TRLR\n"),
            0);
  std::string notes = NotesFile(Database());
  // The notes file starts with one record of its own before the chains, hence the 1. Each record
  // is 256 bytes, of which 254 are text.
  EXPECT_EQ(notes.size(), (1 + GetParam().records) * 256);
  std::string sheets = Sheets({"--all", "--notes"});
  size_t end = sheets.find("NOTES:\n" + note + "\n");
  ASSERT_NE(end, std::string::npos) << sheets;
  // The 8 skips "NOTES:", its newline and the newline after the note. From there only blanks may
  // come before Bob's title; a chain without an end of its own would print something else first.
  EXPECT_EQ(sheets.find_first_not_of(' ', end + 8 + note.size()),
            sheets.find("Worksheet for Bob B"));
}

INSTANTIATE_TEST_SUITE_P(Lengths, GedcomNoteChainTest,
                         ::testing::Values(ChainCase{253, 1},
                                           ChainCase{254, 2},
                                           ChainCase{255, 2},
                                           ChainCase{508, 3}),
                         [](const auto& info) {
                           return std::to_string(info.param.length);
                         });

TEST_F(GedcomImportTest, ANoteLongerThanTheNotesFileKeepsWhatFits) {
  // 32767 records of 254 bytes make 8322818. The cut is expected after 8322817, one less, because
  // the last byte is needed to end the line.
  const size_t capacity = 32767 * 254;
  std::string gedcom = "0 HEAD\n0 @A@ INDI\n1 NAME Ann /A/\n1 NOTE start\n";
  std::string line(200, 'y');
  // Counting starts at 5 for the word "start" already written and goes on until the note is over
  // 1000 characters longer than the file can hold.
  for (size_t written = 5; written < capacity + 1000; written += 200) {
    gedcom += "2 CONC " + line + "\n";
  }
  gedcom += "0 @B@ INDI\n1 NAME Bob /B/\n1 NOTE lost\n0 TRLR\n";
  ASSERT_EQ(ImportText(gedcom), 0) << report_.substr(0, 400);
  EXPECT_TRUE(Reported("notes of @A@ cut after 8322817 of ")) << report_;
  EXPECT_TRUE(Reported("notes of @B@ left out: the notes file holds 32767"));
  std::string notes = NotesFile(Database());
  ASSERT_EQ(notes.size(), 32768u * 256);
  // The text starts behind the 256 bytes of the first record and the two bytes that lead each note
  // record.
  EXPECT_EQ(notes.substr(256 + 2, 5), "start");
  EXPECT_EQ(notes.back(), '\x01');  // the last line ends
  // Ann's note has used up the file, so Bob has no chain and his reference is 0, though he is
  // still imported.
  EXPECT_EQ(Person(2).notes, 0);
}

}  // namespace

namespace {

// The name of the case and the lines that offer another form of the name. The birth place has its
// own ROMN line in the shared text, so it is tested in each case.
struct RomanisedCase {
  const char* name;
  const char* lines;  // under "1 NAME 太郎 /山田/"
};

class GedcomRomanisedTest
    : public GedcomImportTest,
      public ::testing::WithParamInterface<RomanisedCase> {};

// A name whose letters have no code-page-437 form takes the romanised form
// the file gives: GEDCOM 5.5.1 ROMN or FONE, GEDCOM 7 TRAN. Kana in a FONE
// line are no better and are passed over.
TEST_P(GedcomRomanisedTest, TheRomanisedFormIsStored) {
  ASSERT_EQ(ImportText(std::string("0 HEAD\n1 CHAR UTF-8\n0 @J@ INDI\n"
                                   "1 NAME \xE5\xA4\xAA\xE9\x83\x8E "
                                   "/\xE5\xB1\xB1\xE7\x94\xB0/\n") +
                       GetParam().lines +
                       "1 BIRT\n2 PLAC \xE6\x9D\xB1\xE4\xBA\xAC\n"
                       "3 ROMN Tokyo\n0 TRLR\n"),
            0);
  EXPECT_EQ(Text(Person(1).given1), "Taro");
  EXPECT_EQ(Text(Person(1).surname), "Yamada");
  EXPECT_EQ(Text(Person(1).birthPlace1), "Tokyo");
  EXPECT_TRUE(Reported("stored in its romanised form \"Taro /Yamada/\""))
      << report_;
  EXPECT_TRUE(Reported("birth place \"\xE6\x9D\xB1\xE4\xBA\xAC\" stored in "
                       "its romanised form \"Tokyo\""))
      << report_;
  // The four letters of the name and the two of the place are counted as replaced, even though the
  // stored texts are romanised and hold no question mark.
  EXPECT_TRUE(Reported("texts with characters replaced: 2 (6 characters)"))
      << report_;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GedcomRomanisedTest,
    ::testing::Values(
        RomanisedCase{"Romn", "2 ROMN Taro /Yamada/\n3 TYPE romaji\n"},
        RomanisedCase{"KanaFoneThenRomn",
                      "2 FONE \xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86 "
                      "/\xE3\x82\x84\xE3\x81\xBE\xE3\x81\xA0/\n"
                      "2 ROMN Taro /Yamada/\n"},
        RomanisedCase{"Tran", "2 TRAN Taro /Yamada/\n3 LANG ja-Latn\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GedcomImportTest, WithoutARomanisedFormTheLettersBecomeQuestionMarks) {
  ASSERT_EQ(ImportText("0 HEAD\n1 CHAR UTF-8\n0 @J@ INDI\n"
                       "1 NAME \xE5\xA4\xAA /\xD0\x98\xD0\xB2\xD0\xB0"
                       "\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0/\n0 TRLR\n"),
            0);
  // No ROMN, FONE or TRAN line offers a better form, so the single letter becomes a single
  // question mark.
  EXPECT_EQ(Text(Person(1).given1), "?");
  EXPECT_EQ(Text(Person(1).surname), "Ivanova");  // Cyrillic has a Latin form
}

}  // namespace

namespace {

TEST_F(GedcomImportTest, Gedcom7IsReadAndSaysSo) {
  ASSERT_EQ(ImportFile(Fixture("gedcom7.ged")), 0) << report_;
  EXPECT_TRUE(Reported("Read as GEDCOM 7.0")) << report_;
  EXPECT_FALSE(Reported("VOID")) << report_;  // a pointer to nothing
  EXPECT_FALSE(Reported("faults")) << report_;
  EXPECT_FALSE(Reported("Not imported")) << report_;
  EXPECT_EQ(Person(1).sex, 'U');  // SEX X
  EXPECT_EQ(Person(1).parentsMarriage, 0);
  EXPECT_EQ(Person(1).birthDate, (PafDate{0x6A, 0x40, 0x86, 0}));
  std::string sheet = Sheets({"1", "--notes"});
  // Checked as one text, so the order counts too: the date as given, the shared note, the
  // associate, then the source.
  EXPECT_NE(sheet.find("NOTES:\nBirth date: JULIAN 1 JAN 1700\n"
                       "Shared among many\nand kept where referenced\n"
                       "Associate: Mr Stockdale, Landlord\n"
                       "Source: Entry 5\n"),
            std::string::npos)
      << sheet;
  EXPECT_NE(
      sheet.find("Source: Entry 5\nAssociate: Mrs Stockdale, godparent\n"),
      std::string::npos)
      << sheet;  // GEDCOM 7's ROLE in words
}

}  // namespace
