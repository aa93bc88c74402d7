#include "worksheet/marriages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/kit/worksheet_fixture.h"

namespace {

const std::array<std::string, 4> kTown = {"Town", "Co", "St", "US"};
constexpr char kBlankSpouse[] =
    "Spouse: __________________ marriage date: ____________ at "
    "______________, ______________, ______________, ______________";

// Everyone is born on 1 Jan 1900 and married on 2 Feb 1920, in Town.
IndividualPlan Kin(int32_t rin, std::string given, std::string surname,
                   uint8_t sex = 'M') {
  IndividualPlan person = Person(rin, std::move(given), std::move(surname),
                                 sex);
  person.birth = Event("1 Jan 1900", kTown);
  return person;
}

MarriagePlan Wed(int32_t ref, int32_t husband, int32_t wife,
                 std::vector<int32_t> children = {}) {
  MarriagePlan couple = Couple(ref, husband, wife, std::move(children));
  couple.marriage = Event("2 Feb 1920", kTown);
  return couple;
}

std::string Spouse(const std::string& name) {
  return "Spouse: " + name + " marriage date: 2 Feb 1920 at Town, Co, St, US";
}

std::string Child(char sex, const std::string& name) {
  return std::string("  Child: (") + sex + ") " + name +
         " 1 Jan 1900 Town, Co, St, US";
}

std::string ChildSpouse(const std::string& label, const std::string& name) {
  return "    " + label + ": " + name +
         " marriage date: 2 Feb 1920 at Town, Co, St, US";
}

std::string Grandchild(char sex, const std::string& name) {
  return std::string("        grandchild: (") + sex + ") " + name +
         "  1 Jan 1900 at Town, Co, St, US";
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A man with two wives; the first marriage has three children, the oldest
// of whom (Pat, in chain order first) married twice.
DatabasePlan Family() {
  DatabasePlan plan;
  plan.individuals = {
      Kin(1, "John", "Smith"),        Kin(2, "Ann", "Adams", 'F'),
      Kin(3, "Beth", "Baker", 'F'),   Kin(4, "Pat", "Smith"),
      Kin(5, "Quin", "Smith", 'F'),   Kin(6, "Rob", "Smith"),
      Kin(7, "Cara", "Cole", 'F'),    Kin(8, "Dora", "Dunn", 'F'),
      Kin(9, "Gus", "Smith"),         Kin(10, "Hal", "Smith"),
      Kin(11, "Ida", "Smith", 'F'),   Kin(12, "Jo", "Smith", 'F'),
  };
  plan.marriages = {
      Wed(1, 1, 2, {4, 5, 6}), Wed(2, 1, 3),
      Wed(3, 4, 7, {9, 10, 11}), Wed(4, 4, 8, {12}),
  };
  return plan;
}

// John's family part, as the undamaged database gives it.
const std::string kJohnsFamily = Lines({
    "",
    Spouse("Ann ADAMS"),
    Child('M', "Rob SMITH"),
    "    No marriage",
    Child('F', "Quin SMITH"),
    "    No marriage",
    Child('M', "Pat SMITH"),
    ChildSpouse("wife", "Cara COLE"),
    Grandchild('F', "Ida SMITH"),
    Grandchild('M', "Hal SMITH"),
    Grandchild('M', "Gus SMITH"),
    ChildSpouse("wife", "Dora DUNN"),
    Grandchild('F', "Jo SMITH"),
    "",
    Spouse("Beth BAKER"),
});

class MarriagesTest : public WorksheetFixture {
 protected:
  // The lines after the burial entry of the worksheet in the file.
  std::string FamilyOf(int32_t rin) {
    std::remove(OutputPath().c_str());
    std::string sheet = LinesFrom(FileWorksheet(rin), "Burial:");
    return sheet.substr(sheet.find('\n') + 1);
  }
};

TEST_F(MarriagesTest, ChildrenAndGrandchildrenComeInReverseChainOrder) {
  Build(Family());
  EXPECT_EQ(FamilyOf(1), kJohnsFamily);
}

TEST_F(MarriagesTest, WomanAndAnyoneNotMaleFollowTheWifeChain) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "Dora", "Dunn", 'F'), Kin(2, "Carl", "Hart"),
                      Kin(3, "Ed", "Ives"),        Kin(4, "Flo", "Gray", 'F'),
                      Kin(5, "Kim", "Lane", '?')};
  plan.marriages = {Wed(1, 2, 1), Wed(2, 2, 4), Wed(3, 3, 1), Wed(4, 2, 5),
                    Wed(5, 3, 5)};
  Build(plan);
  EXPECT_EQ(FamilyOf(1), Lines({"", Spouse("Carl HART"), "",
                                Spouse("Ed IVES")}));
  EXPECT_EQ(FamilyOf(2), Lines({"", Spouse("Dora DUNN"), "",
                                Spouse("Flo GRAY"), "", Spouse("Kim LANE")}));
  EXPECT_EQ(FamilyOf(5), Lines({"", Spouse("Carl HART"), "",
                                Spouse("Ed IVES")}));
}

TEST_F(MarriagesTest, MissingSpouseShowsTheTemplateOnlyWithChildren) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "John", "Smith"), Kin(2, "Ann", "Adams", 'F'),
                      Kin(3, "Tom", "Smith"), Kin(4, "Una", "Smith", 'F')};
  plan.marriages = {Wed(1, 1, 0), Wed(2, 1, 0, {3}), Wed(3, 1, 2),
                    Wed(4, 1, 2), Wed(5, 1, 2, {4})};
  Build(plan, [](BuiltDatabase& db) {
    // Past the end of INDIV2.DAT: an empty record, but a spouse all the
    // same, shown with the marriage's own date and place.
    db.marriages[4].wife = 77;
    db.marriages[5].wife = 65535;
  });
  const std::vector<std::string> lines = {
      "", kBlankSpouse, Child('M', "Tom SMITH"), "    No marriage",
      "", Spouse("Ann ADAMS"),
      "", Spouse("________________"),
      "", Spouse("________________"), Child('F', "Una SMITH"),
      "    No marriage"};
  EXPECT_EQ(FamilyOf(1), Lines(lines));
}

TEST_F(MarriagesTest, PrinterSplitsTheBlankSpouseAndChildWifeEntries) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "John", "Smith"), Kin(2, "Tom", "Smith"),
                      Kin(3, "Ann", "Adams", 'F')};
  plan.marriages = {Wed(1, 1, 0, {2}), Wed(2, 2, 3)};
  Build(plan);
  settings.topMargin = 0;
  EXPECT_EQ(LinesFrom(PrintedWorksheet(1), "Spouse:"),
            Lines({"Spouse: __________________ marriage date: ____________",
                   " at ______________, ______________, ______________, "
                   "______________",
                   "  Child: (M) Tom SMITH 1 Jan 1900",
                   "   at Town, Co, St, US",
                   "    wife: Ann ADAMS marriage date: 2 Feb 1920",
                   "     at Town, Co, St, US"}) +
                "<FF>\n");
}

TEST_F(MarriagesTest, MarriageReferencesAboveTheCountShowNoMarriage) {
  Build(Family(), [](BuiltDatabase& db) {
    db.individuals[4].firstMarriage = 5;  // Pat's, one above the count
    db.individuals[6].firstMarriage = 0;
    db.individuals[1].firstMarriage = 5;  // John's own
  });
  EXPECT_EQ(FamilyOf(1), "  No marriage\n");
  EXPECT_EQ(FamilyOf(2), Lines({"", Spouse("John SMITH"),
                                Child('M', "Rob SMITH"), "    No marriage",
                                Child('F', "Quin SMITH"), "    No marriage",
                                Child('M', "Pat SMITH"), "    No marriage"}));
}

// Each damage turns a link into a loop back to where the chain has been;
// the chain then ends there and the worksheet is the undamaged one.
TEST_F(MarriagesTest, EveryChainEndsAtAnElementAlreadyVisited) {
  struct CycleCase {
    std::string chain;
    std::function<void(BuiltDatabase&)> damage;
  };
  const std::vector<CycleCase> cases = {
      {"marriages", [](BuiltDatabase& db) {
         db.marriages[2].husbandNextMarriage = 1;
       }},
      {"marriage to itself", [](BuiltDatabase& db) {
         db.marriages[2].husbandNextMarriage = 2;
       }},
      {"children",
       [](BuiltDatabase& db) { db.individuals[6].nextSibling = 4; }},
      {"child to itself",
       [](BuiltDatabase& db) { db.individuals[6].nextSibling = 6; }},
      {"grandchildren",
       [](BuiltDatabase& db) { db.individuals[11].nextSibling = 10; }},
      {"child's marriages", [](BuiltDatabase& db) {
         db.marriages[4].husbandNextMarriage = 3;
       }},
  };
  for (const CycleCase& c : cases) {
    Build(Family(), c.damage);
    EXPECT_EQ(FamilyOf(1), kJohnsFamily) << c.chain;
  }
}

// A link past the end of its file reads an empty record: its entry is
// written like any other, and its own links, all 0, end the chain there.
TEST_F(MarriagesTest, LinksPastTheEndsOfTheFilesReadEmptyRecords) {
  const std::string noPlace =
      "____________, ____________, ____________, ____________";
  struct PastTheEndCase {
    std::string link;
    std::function<void(BuiltDatabase&)> damage;
    std::string after;     // the line of John's family the entry follows
    std::string inserted;  // the entry of the empty record, "" for none
  };
  const std::vector<PastTheEndCase> cases = {
      // No spouse and no children: not shown.
      {"next marriage",
       [](BuiltDatabase& db) { db.marriages[2].husbandNextMarriage = 5; },
       Spouse("Beth BAKER"), ""},
      {"next sibling",
       [](BuiltDatabase& db) { db.individuals[6].nextSibling = 13; },
       Spouse("Ann ADAMS"),
       "  Child: (<00>) ________________ ___ ____ _____ " + noPlace +
           "\n    No marriage"},
      {"next grandchild",
       [](BuiltDatabase& db) { db.individuals[11].nextSibling = 40000; },
       ChildSpouse("wife", "Cara COLE"),
       "        grandchild: (<00>) ________________  ___ ____ _____ at " +
           noPlace},
      {"child's next marriage",
       [](BuiltDatabase& db) { db.marriages[4].husbandNextMarriage = 9; },
       Grandchild('F', "Jo SMITH"),
       "    wife: ________________ marriage date: ___ ____ _____ at " +
           noPlace},
  };
  for (const PastTheEndCase& c : cases) {
    Build(Family(), c.damage);
    std::string expected = kJohnsFamily;
    if (!c.inserted.empty()) {
      const size_t at = expected.find(c.after + "\n");
      ASSERT_NE(at, std::string::npos) << c.link;
      expected.insert(at + c.after.size() + 1, c.inserted + "\n");
    }
    EXPECT_EQ(FamilyOf(1), expected) << c.link;
  }
}

TEST_F(MarriagesTest, ChildsSpouseOutsideTheIndividualsIsAnEmptyName) {
  for (uint16_t wife : {0, 13, 50000}) {
    Build(Family(), [wife](BuiltDatabase& db) { db.marriages[4].wife = wife; });
    const std::string family = FamilyOf(1);
    EXPECT_NE(family.find(ChildSpouse("wife", "________________") + "\n" +
                          Grandchild('F', "Jo SMITH")),
              std::string::npos)
        << "wife " << wife << "\n" << family;
  }
}

TEST_F(MarriagesTest, LongChainsAreListedWhole) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "John", "Smith"), Kin(2, "Son", "Smith")};
  std::vector<int32_t> children = {2}, grandchildren;
  for (int32_t rin = 3; rin < 43; ++rin) {
    plan.individuals.push_back(Kin(rin, "Kid", "Smith"));
    children.push_back(rin);
  }
  for (int32_t rin = 43; rin < 83; ++rin) {
    plan.individuals.push_back(Kin(rin, "Grand", "Smith"));
    grandchildren.push_back(rin);
  }
  plan.marriages = {Wed(1, 1, 0, children), Wed(2, 2, 0, grandchildren)};
  for (int32_t ref = 3; ref < 28; ++ref) {
    plan.individuals.push_back(Kin(80 + ref, "Wife", "Smith", 'F'));
    plan.marriages.push_back(Wed(ref, 1, 80 + ref));
  }
  Build(plan);
  const std::string family = FamilyOf(1);
  auto count = [&family](const std::string& what) {
    int found = 0;
    for (size_t at = family.find(what); at != std::string::npos;
         at = family.find(what, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count("Spouse: "), 26);
  EXPECT_EQ(count("  Child: "), 41);
  EXPECT_EQ(count("grandchild: "), 40);
}

// The pages of a printed worksheet: the counted lines before each form
// feed (the top margin included).
std::vector<int> PageLengths(const std::string& printed) {
  std::vector<int> pages;
  int lines = 0;
  for (size_t i = 0; i < printed.size(); ++i) {
    if (printed.compare(i, 5, "<FF>\n") == 0) {
      pages.push_back(lines);
      lines = 0;
      i += 4;
    } else if (printed[i] == '\n') {
      ++lines;
    }
  }
  return pages;
}

TEST_F(MarriagesTest, PrintedPagesBreakAtTheFirstCheckPastTheLimit) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "John", "Smith")};
  std::vector<int32_t> children;
  for (int32_t rin = 2; rin <= 41; ++rin) {
    plan.individuals.push_back(Kin(rin, "Kid", "Smith"));
    children.push_back(rin);
  }
  plan.marriages = {Wed(1, 1, 0, children)};
  Build(plan);
  // 23 lines down to the spouse entry, then 3 lines a child: the check
  // after the 13th child's entry finds 61, the one after the 31st child's
  // entry on the second page 60.
  const std::string printed = PrintedWorksheet(1);
  EXPECT_EQ(PageLengths(printed), (std::vector<int>{61, 60, 6 + 1 + 27}));
  EXPECT_NE(printed.find("1 Jan 1900\n   at Town, Co, St, US\n<FF>\n" +
                         EmptyLines(6) + "    No marriage\n"),
            std::string::npos);
}

TEST_F(MarriagesTest, GrandchildrenAreCountedButNotChecked) {
  DatabasePlan plan;
  plan.individuals = {Kin(1, "John", "Smith"), Kin(2, "Son", "Smith"),
                      Kin(3, "Last", "Smith")};
  std::vector<int32_t> grandchildren;
  for (int32_t rin = 4; rin < 54; ++rin) {
    plan.individuals.push_back(Kin(rin, "Grand", "Smith"));
    grandchildren.push_back(rin);
  }
  plan.marriages = {Wed(1, 1, 0, {3, 2}), Wed(2, 2, 0, grandchildren)};
  Build(plan);
  // 23 + son 2 + his wife 2 + 50 grandchildren of 2 lines + the last
  // child's entry 2: one check, after that entry, for all of them.
  EXPECT_EQ(PageLengths(PrintedWorksheet(1)),
            (std::vector<int>{23 + 2 + 2 + 100 + 2, 6 + 1}));
}

// A run keeps one working area for all its worksheets: each worksheet must
// start from nothing listed, whatever the ones before it listed, also when
// the tables' stamps come round again.
TEST_F(MarriagesTest, OneWorkingAreaForManyWorksheetsWritesWhatFreshOnesDo) {
  struct ReuseCase {
    std::string what;
    std::function<void(BuiltDatabase&)> damage;
    uint16_t stampAfterFirst;  // 0: as the first worksheet left it
  };
  const std::vector<ReuseCase> cases = {
      {"sound database", {}, 0},
      {"sound database, stamps coming round", {}, 0xFFFF},
      {"ring of children", [](BuiltDatabase& db) {
         db.individuals[6].nextSibling = 4;
       }, 0xFFFF},
      {"ring of a child's marriages", [](BuiltDatabase& db) {
         db.marriages[4].husbandNextMarriage = 3;
       }, 0xFFFE},
  };
  settings.outputTarget = OutputFile;
  const std::vector<int32_t> rins = {1, 1, 4, 2, 1, 12, 9, 1};
  for (const ReuseCase& c : cases) {
    Build(Family(), c.damage);
    std::remove(OutputPath().c_str());
    for (int32_t rin : rins) {
      WriteOneWorksheet(rin, individual, marriage, settings);
    }
    const std::string fresh = ReadHostFile(OutputPath());
    std::remove(OutputPath().c_str());
    DatabaseView view(RunDatabaseDir(settings));
    WorksheetWork work;
    for (size_t i = 0; i < rins.size(); ++i) {
      WorksheetWriter(rins[i], individual, marriage, settings, view, nullptr,
                      work);
      if (i == 0 && c.stampAfterFirst != 0) {
        work.family.childListings.stamp = c.stampAfterFirst;
        work.family.otherMarriageListings.stamp = c.stampAfterFirst;
        work.family.grandchildOwners.stamp = c.stampAfterFirst;
      }
    }
    EXPECT_EQ(ShowBytes(ReadHostFile(OutputPath())), ShowBytes(fresh))
        << c.what;
  }
}

}  // namespace
