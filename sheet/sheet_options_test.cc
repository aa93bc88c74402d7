// SPDX-License-Identifier: MIT
#include "sheet/sheet_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Bare words and options may come mixed: the first bare word, db, is the directory and the later
// ones are RINs. 5-7 is spelled out where it stands, so 3, 5-7, 2 gives 3, 5, 6, 7, 2, in
// command-line order and not sorted.
TEST(SheetOptionsTest, ReadsEveryOption) {
  SheetOptions options;
  std::string error;
  ASSERT_TRUE(ParseSheetOptions({"--printer", "db", "3", "--output", "x.txt",
                                 "5-7", "--no-notes", "--utf8", "2"},
                                options, error))
      << error;
  EXPECT_EQ(options.directory, "db");
  EXPECT_EQ(options.rins, (std::vector<int32_t>{3, 5, 6, 7, 2}));
  EXPECT_EQ(options.outputPath, "x.txt");
  EXPECT_TRUE(options.printer);
  EXPECT_EQ(options.format, SheetFormat::kUtf8);
  EXPECT_EQ(options.notes, NotesChoice::kOff);
  EXPECT_FALSE(options.all);
}

TEST(SheetOptionsTest, AllTakesNoRinsAndNotesDefaultToTheConfiguration) {
  SheetOptions options;
  std::string error;
  ASSERT_TRUE(ParseSheetOptions({"--all", "db"}, options, error)) << error;
  EXPECT_TRUE(options.all);
  // --all fills in no numbers; the flag alone stands for every individual.
  EXPECT_TRUE(options.rins.empty());
  EXPECT_EQ(options.notes, NotesChoice::kFromConfig);
  EXPECT_TRUE(options.outputPath.empty());
}

TEST(SheetOptionsTest, DashIsStandardOutputWhicheverFormNamesIt) {
  for (const Arguments& arguments :
       {Arguments{"--output=-", "db", "1"}, Arguments{"db", "-o", "-", "1"},
        Arguments{"-q", "db", "--output", "-", "1"}}) {
    SheetOptions options;
    // A value other than the default, so that the empty path below can only come from the parser
    // having handled the dash.
    options.outputPath = "before";
    std::string error;
    ASSERT_TRUE(ParseSheetOptions(arguments, options, error)) << error;
    EXPECT_EQ(options.outputPath, "");
    EXPECT_EQ(options.rins, (std::vector<int32_t>{1}));
  }
  SheetOptions options;
  std::string error;
  // After -- a word that begins with a dash is a plain argument, so -db is the directory here and
  // not an unknown option.
  ASSERT_TRUE(ParseSheetOptions({"--quiet", "--all", "--", "-db"}, options,
                                error))
      << error;
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.directory, "-db");
}

// The later option wins in both directions: --utf8 then --format pdf gives PDF, and --format=pdf
// then --utf8 gives UTF-8. The shortened --form is still taken as --format, and utf8 and utf-8
// name the same format.
TEST(SheetOptionsTest, FormatIsTheLastOfFormatAndUtf8) {
  const struct {
    Arguments arguments;
    SheetFormat format;
  } cases[] = {
      {{"db", "1"}, SheetFormat::kCp437},
      {{"--format", "cp437", "db", "1"}, SheetFormat::kCp437},
      {{"db", "1", "--format=utf8"}, SheetFormat::kUtf8},
      {{"--format=utf-8", "db", "1"}, SheetFormat::kUtf8},
      {{"--format", "pdf", "db", "1"}, SheetFormat::kPdf},
      {{"--form=pdf", "db", "1"}, SheetFormat::kPdf},
      {{"--utf8", "--format", "pdf", "db", "1"}, SheetFormat::kPdf},
      {{"--format=pdf", "db", "1", "--utf8"}, SheetFormat::kUtf8},
  };
  for (const auto& c : cases) {
    SheetOptions options;
    std::string error;
    ASSERT_TRUE(ParseSheetOptions(c.arguments, options, error)) << error;
    EXPECT_EQ(options.format, c.format) << c.arguments[0];
  }
}

TEST(SheetOptionsTest, RinsPastTheLastAreKeptToBeReported) {
  SheetOptions options;
  std::string error;
  ASSERT_TRUE(ParseSheetOptions({"db", "99999", "32766-99999999"}, options,
                                error));
  // The range is cut at 32768, so 32766-99999999 adds three numbers and not about a hundred
  // million. The number past 32767 stays in the list so that it can be reported, and a single RIN
  // such as 99999 is kept as given.
  EXPECT_EQ(options.rins, (std::vector<int32_t>{99999, 32766, 32767, 32768}));
}

TEST(SheetOptionsTest, GapsTakeTheRinsOrAllAndAFormat) {
  SheetOptions options;
  std::string error;
  ASSERT_TRUE(ParseSheetOptions({"--gaps", "--format", "csv", "--all", "db"},
                                options, error))
      << error;
  EXPECT_TRUE(options.gaps);
  EXPECT_TRUE(options.all);
  EXPECT_EQ(options.format, SheetFormat::kCsv);
  // The argument `options = {}` clears the first result and passes the same object on, so neither
  // --all nor csv carries over into this parse.
  ASSERT_TRUE(ParseSheetOptions({"db", "--gaps", "4"}, options = {}, error))
      << error;
  EXPECT_TRUE(options.gaps);
  EXPECT_EQ(options.rins, (std::vector<int32_t>{4}));
  // Without --format, --gaps turns the format into text; the struct's own default, kCp437, is for
  // worksheets.
  EXPECT_EQ(options.format, SheetFormat::kText);
}

struct BadCase {
  // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  Arguments arguments;
  // A part of the expected message, looked for anywhere in it.
  const char* error;
};

class SheetOptionsErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SheetOptionsErrorTest, RefusesWithAMessage) {
  SheetOptions options;
  std::string error;
  EXPECT_FALSE(ParseSheetOptions(GetParam().arguments, options, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The edges are chosen on purpose: 1-32767 followed by 1 makes 32768 numbers, one too many; -3
// begins with a dash and so is refused as an option, not as a number; 9-3 is an error and not an
// empty range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetOptionsErrorTest,
    ::testing::Values(
        BadCase{"Nothing", {}, "database directory"},
        BadCase{"NoRins", {"db"}, "give the RINs"},
        BadCase{"RinsAndAll", {"--all", "db", "1"}, "not both"},
        BadCase{"NotANumber", {"db", "ten"}, "\"ten\" is no RIN"},
        BadCase{"NegativeNumber", {"db", "-3"}, "unknown option -3"},
        BadCase{"BackwardRange", {"db", "9-3"}, "\"9-3\" is no RIN"},
        BadCase{"HugeList", {"db", "1-32767", "1"}, "more than 32767"},
        BadCase{"OutputWithoutFile", {"db", "1", "--output"},
                "needs a file name"},
        BadCase{"UnknownOption", {"--colour", "db", "1"},
                "unknown option --colour"},
        BadCase{"FormatWithoutGaps", {"--format", "csv", "db", "1"},
                "goes with --gaps"},
        BadCase{"FormatOfNoPlan", {"--gaps", "--format", "pdf", "db", "1"},
                "takes text or csv"},
        BadCase{"GapsOnThePrinter", {"--gaps", "--printer", "--all", "db"},
                "does not go with --gaps"},
        BadCase{"UnknownFormat", {"--format", "latin1", "db", "1"},
                "unknown format \"latin1\" (--format takes cp437, utf8, "
                "pdf, text or csv)"},
        BadCase{"FormatWithoutValue", {"db", "1", "--format"},
                "--format needs a format"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
