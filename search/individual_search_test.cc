// SPDX-License-Identifier: MIT
#include "search/individual_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "tests/kit/keys.h"
#include "tests/kit/plans.h"
#include "tests/kit/test_support.h"
#include "ui/console.h"
#include "ui/key_codes.h"

namespace {

// The real file system, counting the files it holds open.
class CountingFileSystem : public PosixFileSystem {
 public:
  // Keeps two counts apart: `open` rises only when the call succeeds, `opens` at each attempt. A
  // test that expects `opens` to be 0 therefore also catches an attempt that failed.
  int16_t OpenFile(std::string_view path, FileMode mode,
                   FileHandle& file) override {
    int16_t error = PosixFileSystem::OpenFile(path, mode, file);
    if (error == 0) ++open;
    ++opens;
    return error;
  }
  void CloseFile(FileHandle& file) override {
    // Looked at before the base class gets the handle, which it may change. A handle with a
    // negative descriptor holds no file, so closing it must not lower the count.
    if (file.descriptor >= 0) --open;
    PosixFileSystem::CloseFile(file);
  }
  int open = 0;
  int opens = 0;
};

// Notes what the screen asks at each key and whether a file is open then.
class WatchingConsole : public ScriptedConsole {
 public:
  // Only a reference is kept, so the file system must outlive the console.
  explicit WatchingConsole(const CountingFileSystem& files) : files_(files) {}
  // The notes are taken before the base class supplies the key, so a question is recorded even
  // when the script has no key left to answer it.
  KeyCode ReadKey(const ScreenModel& screen) override {
    const std::string question = ScreenRowUtf8(23);
    // Only the match question begins this way; the one about continuing is not counted as an
    // offer. The row is noted once per key read, not once per question.
    if (question.starts_with("RIN =")) offers.push_back(question);
    if (files_.open != 0) ++keysWithFileOpen;
    return ScriptedConsole::ReadKey(screen);
  }
  void Present(const ScreenModel& screen) override {
    if (ScreenRowUtf8(23) == "Searching ...") ++searchingPresented;
    ScriptedConsole::Present(screen);
  }
  std::vector<std::string> offers;
  int keysWithFileOpen = 0;
  int searchingPresented = 0;

 private:
  const CountingFileSystem& files_;
};

// The two spaces after the number are intended: the search writes one itself and the formatted
// number brings its own on either side. For RIN 2 the question is 33 characters long.
std::string Offer(int rin) {
  return "RIN = " + std::to_string(rin) + "  Is this the match? (Y/N)";
}

// Ann of `surname`, born on `birthDate` when given.
IndividualPlan Ann(std::string surname, uint8_t sex,
                   std::string birthDate = "") {
  IndividualPlan person = Person(0, "Ann", std::move(surname), sex);
  person.birth.date = std::move(birthDate);
  return person;
}

// Runs whole searches against a database in a temporary directory, with scripted keys and the
// counting file system installed in place of the current one.
class IndividualSearchTest : public ::testing::Test {
 protected:
  IndividualSearchTest() : console(files) {
    previousFiles = InstalledFileSystem();
    InstallFileSystem(&files);
  }
  // Runs before the members are destroyed, so the installed pointer never refers to a `files` that
  // is gone.
  ~IndividualSearchTest() override { InstallFileSystem(previousFiles); }

  // Any `headerCount` from 0 up replaces the count in the header after the records are composed,
  // so the file keeps all its records while the header claims another number. The default of -1
  // leaves the true count.
  void Build(const std::vector<IndividualPlan>& individuals,
             int32_t headerCount = -1) {
    DatabasePlan plan;
    plan.individuals = individuals;
    std::string error;
    ASSERT_TRUE(ComposeDatabase(plan, built, error)) << error;
    if (headerCount >= 0) built.individualCount = headerCount;
    ASSERT_TRUE(WriteDatabase(built, directory.path(), error)) << error;
  }

  // All keys must be queued first, because the search runs to its end inside this call. Normal
  // text is 7 on 1 and alerts are 14 on 4, which the tests read back as attributes 0x17 (1 * 16 +
  // 7) and 0x4E (4 * 16 + 14). `foundRin` goes in as it stands, so a second search in one test has
  // to reset it.
  void Search(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) console.AddKeys({key});
    SearchIndividual(directory.Prefix(), foundRin, 7, 1, 14, 4, individual);
  }

  std::vector<std::string> Offers(std::initializer_list<int> rins) {
    std::vector<std::string> offers;
    for (int rin : rins) offers.push_back(Offer(rin));
    return offers;
  }

  // Declared before `console`, which takes a reference to it on construction.
  CountingFileSystem files;
  FileSystem* previousFiles;
  WatchingConsole console;
  TempDirectory directory;
  BuiltDatabase built;
  int32_t foundRin = 0;
  IndividualRecord individual;
};

// Calls the comparison directly, without a database: names are compared by their reference
// numbers, so any distinct values will do.
TEST_F(IndividualSearchTest, EverySetCriterionMustHoldAndOnlyThose) {
  IndividualRecord record;
  record.surname = 5;
  record.given1 = 6;
  record.given2 = 7;
  record.sex = 'F';
  record.birthDate = {0x76, 0xC0, 0x96, 0x00};
  record.birthPlace2 = 9;
  record.deathDate = {0x76, 0xC0, 0x96, 0x01};  // with a dual year
  record.burialPlace4 = 11;
  using Set = void (*)(SearchCriteria&);
  const struct {
    const char* behaviour;
    Set set;
    bool matches;
  } cases[] = {
      {"no criteria", [](SearchCriteria&) {}, true},
      {"same surname", [](SearchCriteria& c) { c.surname = 5; }, true},
      {"other surname", [](SearchCriteria& c) { c.surname = 6; }, false},
      {"given1 is only the first given name",
       [](SearchCriteria& c) { c.given1 = 7; }, false},
      {"second given name", [](SearchCriteria& c) { c.given2 = 7; }, true},
      {"place part at its position",
       [](SearchCriteria& c) { c.birthPlace2 = 9; }, true},
      {"place part at another position",
       [](SearchCriteria& c) { c.birthPlace1 = 9; }, false},
      {"last place part", [](SearchCriteria& c) { c.burialPlace4 = 11; }, true},
      {"same sex", [](SearchCriteria& c) { c.sex = "F"; }, true},
      {"other sex", [](SearchCriteria& c) { c.sex = "M"; }, false},
      {"same date",
       [](SearchCriteria& c) {
         c.birthDate = {0x76, 0xC0, 0x96, 0x00};
       },
       true},
      {"date with another qualifier",
       [](SearchCriteria& c) {
         // Differs from the stored birth date in the third byte alone, which is enough to fail
         // since dates must agree in full.
         c.birthDate = {0x76, 0xC0, 0x95, 0x00};
       },
       false},
      {"year alone against a full date",
       [](SearchCriteria& c) {
         c.birthDate = {0x76, 0xC0, 0x02, 0x00};
       },
       false},
      {"date without the stored dual year",
       [](SearchCriteria& c) {
         // Only the last byte differs from the stored death date.
         c.deathDate = {0x76, 0xC0, 0x96, 0x00};
       },
       false},
      {"date where none is stored",
       [](SearchCriteria& c) {
         c.burialDate = {0x76, 0xC0, 0x96, 0x00};
       },
       false},
      {"several criteria that all hold",
       [](SearchCriteria& c) {
         c.surname = 5;
         c.sex = "F";
         c.birthPlace2 = 9;
       },
       true},
      {"several criteria, one failing",
       [](SearchCriteria& c) {
         c.surname = 5;
         c.sex = "F";
         // The record's title was never set, so this one criterion fails although the two before
         // it hold.
         c.title = 3;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // A fresh object for each case, so that no criterion carries over from the one before.
    SearchCriteria criteria;
    c.set(criteria);
    EXPECT_EQ(MatchesCriteria(criteria, record), c.matches);
  }
}

// A deleted record carries 'D' as its sex. It passes while no sex is asked for, and any sex
// criterion the form accepts rules it out, as the form refuses the letter D.
TEST_F(IndividualSearchTest, DeletedRecordsAreComparedLikeAnyOther) {
  IndividualRecord record;
  record.surname = 5;
  record.sex = 'D';
  SearchCriteria criteria;
  criteria.surname = 5;
  EXPECT_TRUE(MatchesCriteria(criteria, record));
  criteria.sex = "M";
  EXPECT_FALSE(MatchesCriteria(criteria, record));
}

// RINs follow the position in the list: 1 and 3 are SMITH, 2 is JONES.
const std::vector<IndividualPlan> kThreePeople = {
    Ann("SMITH", 'M'), Ann("JONES", 'F'), Ann("SMITH", 'F')};

TEST_F(IndividualSearchTest, WithNoCriteriaEveryoneIsOfferedInRinOrder) {
  Build(kThreePeople);
  // F1 leaves the form, each N and Y pair passes over one person, in either case of letter, and
  // the last Y accepts RIN 3.
  Search({kKeyF1, 'N', 'Y', 'n', 'y', 'Y'});
  EXPECT_EQ(console.offers, Offers({1, 2, 3}));
  EXPECT_EQ(foundRin, 3);
  // The built records are indexed by RIN, so the third person is at 3, not 2.
  EXPECT_EQ(individual.surname, built.individuals[3].surname);
  EXPECT_EQ(individual.sex, 'F');
}

TEST_F(IndividualSearchTest, AMatchIsShownOnTheFormWithTheQuestion) {
  Build(kThreePeople);
  // The script runs out at the question for RIN 2, and the exception leaves the screen as it was
  // at that moment for the checks below.
  EXPECT_THROW(Search({kKeyF1, 'N', 'Y'}), ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1), std::string(30, ' ') + "Individual Search");
  // Offset 9 is column 10, where the form has its surname field.
  EXPECT_EQ(ScreenRowText(3).substr(9, 5), "JONES");
  EXPECT_EQ(ScreenRowUtf8(23), Offer(2));
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x4E);
  // The question fills columns 1 to 33 in the alert colours; column 34 must be back to normal.
  EXPECT_EQ(ScreenAttributeAt(23, 33), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(23, 34), 0x17);
  // The legend of the form is not drawn again.
  EXPECT_EQ(ScreenRowUtf8(25), "");
}

TEST_F(IndividualSearchTest, NoThenYesGoesOnAndNoThenNoGivesUp) {
  Build(kThreePeople);
  Search({kKeyF1, 'N', 'Y', 'N', 'N'});
  EXPECT_EQ(console.offers, Offers({1, 2}));
  EXPECT_EQ(foundRin, -1);
  // No key left over shows that the search asked exactly as often as expected.
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(IndividualSearchTest, QuestionsIgnoreKeysOtherThanYAndN) {
  Build(kThreePeople);
  // The x, F1 and Enter are passed over before n answers the first question, q and Down before y
  // answers the second; the final Y accepts RIN 2.
  Search({kKeyF1, 'x', kKeyF1, kKeyEnter, 'n', 'q', kKeyDown, 'y', 'Y'});
  EXPECT_EQ(foundRin, 2);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

// The second question has 31 characters, two fewer than the first. Unless the row is blanked in
// between, the end of the old question would remain in columns 32 and 33.
TEST_F(IndividualSearchTest, ContinueQuestionReplacesTheMatchQuestion) {
  Build({Ann("SMITH", 'M'), Ann("JONES", 'F')});
  EXPECT_THROW(Search(Keys("JONES") + std::vector<KeyCode>{kKeyF1, 'N'}),
               ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(23), "Continue with the search? (Y/N)");
  EXPECT_EQ(ScreenAttributeAt(23, 31), 0x4E);
  EXPECT_EQ(ScreenAttributeAt(23, 32), 0x17);
}

// Running out of matches is not giving up: `foundRin` keeps its 0 instead of becoming -1.
TEST_F(IndividualSearchTest, PassingOverTheLastMatchLeavesFoundRinAlone) {
  Build({Ann("SMITH", 'M'), Ann("JONES", 'F')});
  Search(Keys("JONES") + std::vector<KeyCode>{kKeyF1, 'N', 'Y'});
  EXPECT_EQ(console.offers, Offers({2}));
  EXPECT_EQ(foundRin, 0);
  EXPECT_EQ(ScreenRowUtf8(23), "Continue with the search? (Y/N) Y");
}

TEST_F(IndividualSearchTest, NoMatchLeavesFoundRinAndShowsSearching) {
  Build(kThreePeople);
  foundRin = 0;
  // Two Tabs lead from the surname past the first given name to the sex. The only JONES is female,
  // so asking for M leaves nobody.
  Search(Keys("JONES") + std::vector<KeyCode>{kKeyTab, kKeyTab, 'M', kKeyF1});
  EXPECT_TRUE(console.offers.empty());
  EXPECT_EQ(foundRin, 0);
  EXPECT_EQ(ScreenRowUtf8(23), "Searching ...");
  EXPECT_EQ(ScreenAttributeAt(23, 1), 0x17);
  EXPECT_GE(console.searchingPresented, 1);
}

TEST_F(IndividualSearchTest, CriteriaSelectTheirMatchesOnly) {
  Build({Ann("SMITH", 'M', "5 JAN 1900"), Ann("SMITH", 'F', "1900"),
         Ann("JONES", 'M', "5 JAN 1900"), Ann("SMITH", 'M'),
         Ann("SMITH", 'M', "ABT 5 JAN 1900")});
  const std::vector<KeyCode> toSex = {kKeyTab, kKeyTab};
  // Down goes from the surname to the second given name and from there to the birth date.
  const std::vector<KeyCode> toBirth = {kKeyDown, kKeyDown};
  const struct {
    const char* behaviour;
    std::vector<KeyCode> keys;
    std::vector<std::string> offers;
  } cases[] = {
      {"surname", Keys("smith"), Offers({1, 2, 4, 5})},
      {"surname and sex", Keys("SMITH") + toSex + Keys("f"), Offers({2})},
      {"exact birth date", toBirth + Keys("5 JAN 1900"), Offers({1, 3})},
      {"qualifier is compared", toBirth + Keys("ABT 5 JAN 1900"), Offers({5})},
      {"year alone", toBirth + Keys("0 1900"), Offers({2})},
      {"surname and birth date", Keys("JONES") + toBirth + Keys("5 jan 1900"),
       Offers({3})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    console.offers.clear();
    std::vector<KeyCode> keys = c.keys + std::vector<KeyCode>{kKeyF1};
    // One N and Y pair for each expected offer takes the scan to its end; an offer too many would
    // find the script empty.
    for (size_t i = 0; i < c.offers.size(); ++i) {
      keys = keys + std::vector<KeyCode>{'N', 'Y'};
    }
    foundRin = 0;
    Search(keys);
    EXPECT_EQ(console.offers, c.offers);
    EXPECT_EQ(foundRin, 0);
  }
}

TEST_F(IndividualSearchTest,
       DeletedIndividualsAreOfferedUnlessSexExcludesThem) {
  Build({Ann("SMITH", 'M'), Ann("SMITH", 'D')});
  Search(Keys("SMITH") + std::vector<KeyCode>{kKeyF1, 'N', 'Y', 'Y'});
  EXPECT_EQ(console.offers, Offers({1, 2}));
  EXPECT_EQ(foundRin, 2);
  EXPECT_EQ(individual.sex, 'D');
  // Console and `foundRin` still hold the results of the first search, which accepted RIN 2.
  console.offers.clear();
  foundRin = 0;
  Search(Keys("SMITH") +
         std::vector<KeyCode>{kKeyTab, kKeyTab, 'M', kKeyF1, 'N', 'Y'});
  EXPECT_EQ(console.offers, Offers({1}));
  EXPECT_EQ(foundRin, 0);
}

TEST_F(IndividualSearchTest, HeaderCountOfZeroExaminesNobody) {
  Build(kThreePeople, 0);
  foundRin = 0;
  // No answers are queued, so an offer made in spite of the zero count would exhaust the script.
  Search({kKeyF1});
  EXPECT_TRUE(console.offers.empty());
  EXPECT_EQ(foundRin, 0);
}

// The third record is in the file, but the header's count of 2 keeps the scan from reaching it.
TEST_F(IndividualSearchTest, TheHeaderCountEndsTheScan) {
  Build(kThreePeople, 2);
  Search({kKeyF1, 'N', 'Y', 'N', 'Y'});
  EXPECT_EQ(console.offers, Offers({1, 2}));
  EXPECT_EQ(foundRin, 0);
}

TEST_F(IndividualSearchTest, HeaderCountBeyondTheFileEndsAtItsLastRecord) {
  // Records past the end would read as empty individuals, 2e9 of them.
  Build(kThreePeople, 2000000000);
  // The file holds four record slots, RIN 0 included, so the scan stops at the smaller of
  // 2000000000 and 4 - 1 = 3.
  Search({kKeyF1, 'N', 'Y', 'N', 'Y', 'N', 'Y'});
  EXPECT_EQ(console.offers, Offers({1, 2, 3}));
  EXPECT_EQ(foundRin, 0);
}

TEST_F(IndividualSearchTest, QuitOpensNoDatabaseFile) {
  // An empty directory: quitting must not look for the database.
  Search({kKeyF2, 'Y'});
  EXPECT_EQ(foundRin, -1);
  // Counts attempts too, so even a failed open would show. The view made for the name lookups must
  // open nothing until it is read.
  EXPECT_EQ(files.opens, 0);
}

TEST_F(IndividualSearchTest, NoFileIsOpenWhileTheUserIsAsked) {
  Build(kThreePeople);
  Search(Keys("SMITH") + std::vector<KeyCode>{kKeyF1, 'N', 'Y', 'Y'});
  EXPECT_EQ(foundRin, 3);
  // Covers the keys typed into the form as well as the answers to both questions.
  EXPECT_EQ(console.keysWithFileOpen, 0);
  EXPECT_EQ(files.open, 0);
}

}  // namespace
