// SPDX-License-Identifier: MIT
#include "sheet/sheet_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "builder/database_builder.h"
#include "builder/family_generator.h"
#include "sheet/sheet_devices.h"
#include "tests/kit/pdf_text.h"
#include "tests/kit/test_support.h"

namespace {

// RIN 1 Hans Müller with a note, RIN 2 deleted, RIN 3 Eva Weber.
DatabasePlan SmallDatabase() {
  // A record's RIN is its place in the plan, counted from 1, so the order of the push_back calls
  // decides which RIN is the deleted one. Many tests name RINs 1 to 3 directly and break if a
  // person is put in between.
  DatabasePlan plan;
  IndividualPlan hans;
  // 0x81 is the u with umlaut in code page 437. The name writer capitalises the letters around it
  // and leaves this byte alone, hence M\x81LLER in the expected text.
  hans.surname = "M\x81ller";
  hans.given1 = "Hans";
  hans.notes = "Miller by trade";
  plan.individuals.push_back(hans);
  IndividualPlan deleted;
  // WriteRin takes a record with this value for a deleted one.
  deleted.sex = 'D';
  plan.individuals.push_back(deleted);
  IndividualPlan eva;
  eva.surname = "Weber";
  eva.given1 = "Eva";
  eva.sex = 'F';
  plan.individuals.push_back(eva);
  return plan;
}

// Gives each test a temporary directory with its own freshly built database, and keeps the text of
// the last run for the checks.
class SheetCommandTest : public ::testing::Test {
 protected:
  SheetCommandTest() { Build(SmallDatabase()); }

  // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow, so the
  // building has a void function of its own. Tests that need more data call it again with a larger
  // plan.
  void Build(const DatabasePlan& plan) {
    std::string error;
    ASSERT_TRUE(BuildDatabase(plan, Database(), error)) << error;
  }
  std::string Database() const { return temp_.File("database"); }
  // The fields of SheetStreams not given here keep their defaults: no progress line, no descriptor
  // to compare with the database's files, and a locale that is not UTF-8. Each call replaces out_
  // and err_, so a test that compares two runs must copy the first result.
  int Run(std::vector<std::string> arguments, bool terminal = false) {
    std::ostringstream out, err;
    int status = RunSheet(arguments, {out, err, terminal});
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  size_t Count(std::string_view text) const {
    size_t count = 0;
    // The search goes on one byte after each match, so overlapping matches would count separately.
    for (size_t at = out_.find(text); at != std::string::npos;
         at = out_.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

  HeadlessPlatform platform_;
  TempDirectory temp_;
  std::string out_, err_;
};

TEST_F(SheetCommandTest, WritesTheFileTargetsBytes) {
  ASSERT_EQ(Run({Database(), "1"}), 0) << err_;
  // rfind with position 0 can match only at the very start, so this checks that nothing comes
  // before the title.
  EXPECT_EQ(out_.rfind("                           Worksheet for Hans M\x81LLER"
                       "\r\nRIN:  1  ",
                       0),
            0u)
      << out_;
  EXPECT_NE(out_.find("\r\n\r\nNOTES:\r\nMiller by trade\r\n"),
            std::string::npos);
  EXPECT_EQ(err_, "");
}

TEST_F(SheetCommandTest, RinsNotWrittenAreReportedAndTheRestWritten) {
  // RIN 2 is deleted and RIN 4 is one past the last. Each sets run.failed and the loop goes on, so
  // the status is 1 although two worksheets come out.
  EXPECT_EQ(Run({Database(), "2", "4", "3", "1"}), 1);
  EXPECT_EQ(err_,
            "linden-sheet: RIN 2 is a deleted record\n"
            "linden-sheet: RIN 4 is out of range (the database holds RINs 1 "
            "to 3)\n");
  EXPECT_EQ(Count("Worksheet for"), 2u);
  // The worksheets follow the order of the arguments, 3 before 1, not the order of the RINs.
  EXPECT_LT(out_.find("Eva WEBER"), out_.find("Hans M"));
}

// The worksheets and the research plan check the RINs asked for alike.
TEST_F(SheetCommandTest, WorksheetsAndPlanTellTheSameRinsNotWritten) {
  // One below the range, one deleted, one just past the end, one that can be written and one far
  // past the end. Status 1 rather than 2 shows that the option parser lets them through and the
  // database's count decides.
  const std::vector<std::string> rins = {"0", "2", "4", "3", "99999"};
  std::vector<std::string> sheets = {Database()};
  sheets.insert(sheets.end(), rins.begin(), rins.end());
  std::vector<std::string> plan = sheets;
  plan.insert(plan.begin(), "--gaps");
  EXPECT_EQ(Run(sheets), 1);
  const std::string sheetErrors = err_;
  EXPECT_EQ(Run(plan), 1);
  EXPECT_EQ(err_, sheetErrors);
  EXPECT_NE(sheetErrors.find("RIN 0 is out of range"), std::string::npos)
      << sheetErrors;
}

TEST_F(SheetCommandTest, AllSkipsDeletedRecords) {
  // With --all, WriteRin leaves out a deleted record before CheckSheetRin is asked, so there is no
  // message and the status stays 0. The same record asked for by number gives status 1.
  EXPECT_EQ(Run({"--all", Database()}), 0) << err_;
  EXPECT_EQ(Count("Worksheet for"), 2u);
  EXPECT_EQ(err_, "");
}

TEST_F(SheetCommandTest, Utf8ForEditorsAndAlwaysForATerminal) {
  // The terminal run is given no option: being a terminal is enough to choose UTF-8.
  for (bool terminal : {false, true}) {
    std::vector<std::string> arguments = {Database(), "1"};
    if (!terminal) arguments.push_back("--utf8");
    ASSERT_EQ(Run(arguments, terminal), 0);
    EXPECT_NE(out_.find("Worksheet for Hans M\xC3\xBCLLER\r\n"),
              std::string::npos)
        << out_;
    // In UTF-8 the letter is the two bytes C3 BC, so a 0x81 left in the text would be a byte that
    // was not converted.
    EXPECT_EQ(out_.find('\x81'), std::string::npos);
  }
}

TEST_F(SheetCommandTest, OutputFileIsReplaced) {
  std::string path = temp_.File("sheets.txt");
  WriteHostFile(path, "old text that must go");
  ASSERT_EQ(Run({Database(), "3", "--output", path}), 0) << err_;
  EXPECT_EQ(out_, "");
  std::string written = ReadHostFile(path);
  EXPECT_EQ(written.find("old text"), std::string::npos);
  EXPECT_NE(written.find("Worksheet for Eva WEBER"), std::string::npos);
}

const char* const kDatabaseFiles[] = {"INDIV2.DAT", "MARR2.DAT", "NAME2.DAT",
                                      "NOTES2.DAT"};

// The outputs reach the database's files by exact name, by another case, by a roundabout path and
// through links. The links' own names say nothing of the database, so only the device and inode
// can give them away.
TEST_F(SheetCommandTest, AnOutputThatIsADatabaseFileIsRefusedUntouched) {
  const std::string db = Database();
  ASSERT_EQ(::symlink((db + "/INDIV2.DAT").c_str(),
                      temp_.File("soft.txt").c_str()),
            0);
  ASSERT_EQ(::link((db + "/MARR2.DAT").c_str(), temp_.File("hard.txt").c_str()),
            0);
  std::string before;
  for (const char* name : kDatabaseFiles) {
    before += ReadHostFile(db + "/" + name);
  }
  const std::string outputs[] = {
      db + "/INDIV2.DAT",       db + "/indiv2.dat",
      db + "/./NAME2.DAT",      db + "/../database/NOTES2.DAT",
      temp_.File("soft.txt"),   temp_.File("hard.txt"),
      db + "/../hard.txt",
  };
  for (const std::string& output : outputs) {
    EXPECT_EQ(Run({db, "1", "--output", output}), 1) << output;
    // The message repeats the path as it was typed, not the file it leads to.
    EXPECT_EQ(err_, "linden-sheet: " + output + " is a file of the database\n");
    EXPECT_EQ(out_, "");
  }
  std::string after;
  for (const char* name : kDatabaseFiles) {
    after += ReadHostFile(db + "/" + name);
  }
  EXPECT_EQ(after, before);
  // On a file system that tells case apart, the lower-case name is a new file. It has to be
  // refused by name before the output is opened, or an empty file would be left here.
  EXPECT_FALSE(HostFileExists(db + "/indiv2.dat"));
}

// `linden-sheet DB 1 >> DB/INDIV2.DAT`: the shell has opened the file, the
// descriptor tells which it is; worksheets and plans alike are refused.
TEST_F(SheetCommandTest, AStandardOutputThatIsADatabaseFileIsRefused) {
  const std::string db = Database();
  ASSERT_EQ(::link((db + "/NAME2.DAT").c_str(), temp_.File("hard.txt").c_str()),
            0);
  for (const std::string& path : {db + "/INDIV2.DAT", temp_.File("hard.txt")}) {
    // Opened as the shell does for >>, so the file keeps its contents. The command only asks fstat
    // which file the descriptor is; its text would go to the string stream.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(descriptor, 0) << path;
    for (bool gaps : {false, true}) {
      std::vector<std::string> arguments = {db, "1"};
      if (gaps) arguments.insert(arguments.begin(), "--gaps");
      std::ostringstream out, err;
      EXPECT_EQ(RunSheet(arguments, {out, err, false, false, descriptor}), 1);
      EXPECT_EQ(err.str(),
                "linden-sheet: standard output is a file of the database\n");
      EXPECT_EQ(out.str(), "") << path;
    }
    ::close(descriptor);
  }
  // Another file on the same descriptor slot is written as before.
  const int other = ::open(temp_.File("plain.txt").c_str(),
                           O_WRONLY | O_CREAT | O_APPEND, 0666);
  ASSERT_GE(other, 0);
  std::ostringstream out, err;
  EXPECT_EQ(RunSheet({db, "1"}, {out, err, false, false, other}), 0);
  EXPECT_NE(out.str(), "");
  ::close(other);
}

TEST_F(SheetCommandTest, ATerminalAsOutputGetsTheGlyphs) {
  PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  // Run says that standard output is no terminal, so the glyphs here come from OpenOutput finding
  // that the opened file is one.
  ASSERT_EQ(Run({Database(), "1", "--output", terminal.path()}), 0) << err_;
  const std::string shown = terminal.Read();
  EXPECT_NE(shown.find("Worksheet for Hans M\xC3\xBCLLER\r\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find('\x81'), std::string::npos);
}

TEST_F(SheetCommandTest, NotesFollowTheOptionOverTheConfiguration) {
  // Without a configuration the notes are printed, as the first test shows; this file turns them
  // off. LoadSettings applies the option after reading the file, so --notes wins.
  WriteHostFile(Database() + "/LINDEN.CFG",
                "N\r\n 1 \r\n\\015\\   \\   \\   \\   \r\n 1 \r\n"
                "\\018\\   \\   \\   \\   \r\n 6 \r\n 6 \r\n 0 \r\n 0 \r\n"
                " 66 \r\n 80 \r\nN\r\n");
  ASSERT_EQ(Run({Database(), "1"}), 0);
  EXPECT_EQ(out_.find("NOTES:"), std::string::npos);
  ASSERT_EQ(Run({Database(), "1", "--notes"}), 0);
  EXPECT_NE(out_.find("NOTES:\r\nMiller by trade"), std::string::npos);
  ASSERT_EQ(Run({Database(), "1", "--no-notes"}), 0);
  EXPECT_EQ(out_.find("NOTES:"), std::string::npos);
}

TEST_F(SheetCommandTest, PrinterStreamUsesTheSettingsOfTheConfiguration) {
  // The printer codes are written in decimal: \027\015 comes out as the bytes 1B 0F before
  // "Birth:", and \018 as the 12 near the end.
  WriteHostFile(Database() + "/LINDEN.CFG",
                "C\r\n 2 \r\n\\027\\015\\   \\   \\   \r\n 1 \r\n"
                "\\018\\   \\   \\   \\   \r\n 2 \r\n 6 \r\n 0 \r\n 0 \r\n"
                " 66 \r\n 80 \r\nY\r\n");
  ASSERT_EQ(Run({"--printer", Database(), "3"}), 0) << err_;
  EXPECT_EQ(out_.rfind("\r\n\r\n                            Worksheet for "
                       "Eva WEBER\r\n",
                       0),
            0u)
      << out_;
  // The literal is split because B is a hex digit: in one piece, the escape would take it in as
  // \x0FB.
  EXPECT_NE(out_.find("\x1B\x0F" "Birth:"), std::string::npos);
  // The last page ends with the printer code, a form feed and a CR LF; the PDF test counts pages
  // by that same form feed and line end.
  EXPECT_EQ(out_.substr(out_.size() - 4), "\x12\x0C\r\n");
}

// $LINDEN_CONFIG names `path` for one test.
class ScopedConfigPath {
 public:
  explicit ScopedConfigPath(const std::string& path) {
    // The value is copied at once, since the pointer from getenv may not outlive the setenv that
    // follows.
    if (const char* value = std::getenv("LINDEN_CONFIG")) previous_ = value;
    ::setenv("LINDEN_CONFIG", path.c_str(), 1);
  }
  ~ScopedConfigPath() {
    if (previous_) {
      ::setenv("LINDEN_CONFIG", previous_->c_str(), 1);
    } else {
      ::unsetenv("LINDEN_CONFIG");
    }
  }

 private:
  // Empty when the variable was not set, so that the destructor removes it again instead of
  // leaving it set to an empty text.
  std::optional<std::string> previous_;
};

TEST_F(SheetCommandTest, PdfHoldsThePrinterStreamsPagesInOneDocument) {
  if (!HavePdfTools()) GTEST_SKIP() << "poppler-utils is needed";
  const std::string config = temp_.File("linden.conf");
  // The second line is wrong on purpose: its problem must be reported with its line number, while
  // the paper from the first line still counts.
  WriteHostFile(config, "paper = letter\nprinter format = postscript\n");
  ScopedConfigPath named(config);
  ASSERT_EQ(Run({"--printer", Database(), "1", "3"}), 0) << err_;
  const size_t formFeeds = Count("\f\r\n");
  // A second printer run, in UTF-8, because the text taken from the PDF is compared with it. The
  // form feeds were counted before, as this run replaces out_.
  ASSERT_EQ(Run({"--printer", "--utf8", Database(), "1", "3"}), 0) << err_;
  const std::string printed = out_;
  ASSERT_EQ(Run({"--format", "pdf", Database(), "1", "3"}), 0) << err_;
  ASSERT_EQ(out_.rfind("%PDF-", 0), 0u);
  // Each worksheet on pages of its own: its form feed ends its last page.
  const TextPages pages = PagesOf(PdfText(out_, "-fixed 7.2"));
  EXPECT_EQ(pages, PagesOf(printed));
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(PdfPageCount(out_), static_cast<int>(formFeeds));
  EXPECT_NE(PdfInfo(out_).find("(letter)"), std::string::npos);
  // The configuration's problems are told; its paper holds.
  EXPECT_EQ(err_, "linden-sheet: " + config +
                      ":2: printer format \"postscript\" is not raw, text "
                      "or pdf\n");
}

TEST_F(SheetCommandTest, APdfIsNotWrittenToATerminal) {
  ScopedConfigPath named(temp_.File("none.conf"));
  // Here OpenStream refuses from the flag alone. With -o below, the terminal is recognised only
  // once it is open, so the output is discarded before a byte is written.
  EXPECT_EQ(Run({"--format=pdf", Database(), "1"}, true), 1);
  EXPECT_EQ(out_, "");
  EXPECT_NE(err_.find("a PDF is not written to a terminal"), std::string::npos)
      << err_;
  PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  EXPECT_EQ(Run({"--format=pdf", Database(), "1", "-o", terminal.path()}), 1);
  EXPECT_EQ(terminal.Read(), "");
  EXPECT_NE(err_.find("a PDF is not written to a terminal"), std::string::npos)
      << err_;
}

TEST_F(SheetCommandTest, ALongDatabasePathStillWorks) {
  std::string deep = temp_.File(std::string(70, 'd'));
  // The database is moved, not copied: from here on Database() names nothing.
  std::filesystem::rename(Database(), deep);
  EXPECT_EQ(Run({deep, "3"}), 0) << err_;
  EXPECT_NE(out_.find("Worksheet for Eva WEBER"), std::string::npos);
}

TEST_F(SheetCommandTest, ADirectoryWithoutADatabaseIsRefused) {
  // The temporary directory exists but only holds the database's directory. CheckDatabase stops at
  // the first file it misses, and NAME2.DAT is the first it looks for.
  EXPECT_EQ(Run({temp_.path(), "1"}), 1);
  EXPECT_NE(err_.find("holds no database (NAME2.DAT is missing)"),
            std::string::npos)
      << err_;
  EXPECT_EQ(Run({temp_.File("nowhere"), "1"}), 1);
  EXPECT_NE(err_.find("is not a directory"), std::string::npos) << err_;
}

TEST_F(SheetCommandTest, AFatalErrorStopsWithItsNumber) {
  // CheckDatabase does not ask for the notes file, so the run starts. RIN 3 has no note and is
  // written; RIN 1 has one, and reading it stops the run. The worksheet of RIN 3 still comes out
  // because the sink is finished before the stop is reported.
  std::filesystem::remove(Database() + "/NOTES2.DAT");
  EXPECT_EQ(Run({Database(), "3", "1"}), 1);
  EXPECT_NE(out_.find("Worksheet for Eva WEBER"), std::string::npos);
  EXPECT_NE(err_.find("linden-sheet: stopped at RIN 1:\n  Error number  53  "
                      "has occurred.\n"),
            std::string::npos)
      << err_;  // Which file and why, beside the number.
  EXPECT_NE(err_.find("has occurred.\n  " + Database() +
                      "/NOTES2.DAT: No such file or directory\n  The program"),
            std::string::npos)
      << err_;
}

// Counts the writes that reach the stream, and looks at the temporary
// directory at each.
class CountingBuffer : public std::streambuf {
 public:
  explicit CountingBuffer(std::string temporary)
      : temporary_(std::move(temporary)) {}
  int writes = 0;
  size_t bytes = 0;
  bool temporaryEmpty = true;
  // Writes are counted from 1, so -1 matches none.
  int failFrom = -1;  // the first write that fails (a reader gone away)

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    // Only this one write fails, which is enough: a short count sets the stream's badbit, and
    // later writes then no longer reach the buffer.
    if (++writes == failFrom) return 0;
    bytes += static_cast<size_t>(count);
    temporaryEmpty = temporaryEmpty && std::filesystem::is_empty(temporary_);
    return count;
  }
  int overflow(int c) override {
    // The buffer has no put area, so single characters arrive here. They count as a write of one
    // byte; the null pointer is harmless because xsputn never looks at its data.
    xsputn(nullptr, 1);
    return c;
  }

 private:
  std::string temporary_;
};

// The worksheets go straight to the stream in blocks of 64 KiB and more;
// nothing is made in the temporary directory on the way.
TEST_F(SheetCommandTest, WritesStraightToTheStreamInLargeBlocks) {
  Build(GenerateFamilyDatabase(400, 3));
  const std::string temporary = temp_.File("tmp");
  std::filesystem::create_directory(temporary);
  const char* previous = std::getenv("TMPDIR");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("TMPDIR", temporary.c_str(), 1);
  CountingBuffer buffer(temporary);
  std::ostream out(&buffer);
  std::ostringstream err;
  const int status = RunSheet({"--all", "--notes", Database()}, {out, err});
  // TMPDIR is put back before the first ASSERT, which would leave the test at once and pass the
  // changed value on to later tests.
  if (previous != nullptr) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_GT(buffer.bytes, 4 * 65536u);
  // With 300,000 bytes the division gives 4, so at most 5 writes are allowed: four full blocks and
  // the rest. The check above makes sure that there are several blocks to judge by.
  EXPECT_LE(buffer.writes, static_cast<int>(buffer.bytes / 65536) + 1);
  EXPECT_TRUE(buffer.temporaryEmpty);
}

// A stream that fails (a reader that went away) ends the run with a
// message; nothing more is written.
TEST_F(SheetCommandTest, AFailedWriteEndsTheRun) {
  // The output must be larger than one block, or the second write, the one that fails, would never
  // come.
  Build(GenerateFamilyDatabase(400, 3));
  CountingBuffer buffer(temp_.path());
  buffer.failFrom = 2;
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(RunSheet({"--all", Database()}, {out, err}), 1);
  // No reason follows the message: an errno is kept only for writes to --output's file, not for a
  // stream.
  EXPECT_EQ(err.str(),
            "linden-sheet: cannot write the worksheets to standard output\n");
  // The failed write is the last: the loop breaks once the sink reports failure, and finishing
  // adds nothing.
  EXPECT_EQ(buffer.writes, 2);
}

// Memory that runs out while the worksheets are written: a message that
// names the output and the reason, status 1, no abort.
TEST_F(SheetCommandTest, RunningOutOfMemoryIsTold) {
  struct NoMemoryBuffer : std::streambuf {
    std::streamsize xsputn(const char*, std::streamsize) override {
      throw std::bad_alloc();
    }
    int overflow(int) override { throw std::bad_alloc(); }
  } buffer;
  std::ostream out(&buffer);
  // By default an ostream swallows an exception from its buffer and only sets badbit. With this
  // mask it throws the bad_alloc on, so that it reaches WriteOrRunOutOfMemory, which sets ENOMEM
  // as the reason.
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunSheet({Database(), "1"}, {out, err}), 1);
  EXPECT_EQ(err.str(),
            "linden-sheet: cannot write the worksheets to standard output: "
            "Cannot allocate memory\n");
}

TEST_F(SheetCommandTest, UsageErrorsExitWithTwo) {
  EXPECT_EQ(Run({}), 2);
  EXPECT_NE(err_.find("usage: linden-sheet"), std::string::npos);
  // A RIN that is not a number is a usage error, found while the arguments are parsed and before
  // the database is looked at.
  EXPECT_EQ(Run({Database(), "one"}), 2);
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.find("usage: linden-sheet"), std::string::npos);
}

}  // namespace
