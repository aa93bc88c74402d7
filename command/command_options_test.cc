// SPDX-License-Identifier: MIT
#include "command/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// A program with a value option that has a letter, a flag with a letter,
// and two flags that share a beginning.
enum : size_t { kOutput, kQuiet, kNotes, kNoNotes };
// The order must match the enumerators above, since a parsed option is reported by its index in
// this table. "notes" and "no-notes" share the beginning "no", which the case of the ambiguous
// option needs.
constexpr CommandOption kOptions[] = {
    {"output", 'o', "a file name"},
    {"quiet", 'q', ""},
    {"notes", 0, ""},
    {"no-notes", 0, ""},
};

// The options read as "name=value" words, then "|" and the operands.
std::string Read(const Words& arguments) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(arguments, kOptions, line, error)) {
    // Errors come back as text too, so accepted and refused lines can stand in one table of cases.
    return "error: " + error;
  }
  std::string text;
  if (line.help) text += "help ";
  if (line.version) text += "version ";
  for (const GivenOption& given : line.given) {
    text += std::string(kOptions[given.option].name);
    // A flag has an empty value and shows as its bare name. An option that takes a value cannot
    // show that way, because the parser refuses an empty one.
    if (!given.value.empty()) text += "=" + given.value;
    text += ' ';
  }
  text += "|";
  for (const std::string& operand : line.operands) text += " " + operand;
  return text;
}

// `name` becomes the last part of the test's name, so it must be unique among the cases and made
// of letters and digits. `read` is the exact text that Read returns, including the space before
// the bar when an option was given.
struct Case {
  const char* name;
  Words arguments;
  const char* read;
};

class CommandOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandOptionsTest, ReadsTheLine) {
  EXPECT_EQ(Read(GetParam().arguments), GetParam().read);
}

// Some results depend on fine differences. "--no-" fits one name, while "--no" begins both "notes"
// and "no-notes"; "--notes" is a full name and needs no choice. In "-qo x" the q takes no value,
// so o is read as the next letter and x becomes its value. A word after "--output" is its value
// even when it looks like an option, as "--notes" does. "-3" is read as an unknown letter, but
// after "--" it is an operand.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandOptionsTest,
    ::testing::Values(
        Case{"Nothing", {}, "|"},
        Case{"ValueWithEquals", {"--output=x.txt", "db"}, "output=x.txt | db"},
        Case{"ValueAsNextWord", {"--output", "x.txt", "db"},
             "output=x.txt | db"},
        Case{"LetterWithValue", {"-o", "x.txt"}, "output=x.txt |"},
        Case{"LetterJoinedToValue", {"-ox.txt"}, "output=x.txt |"},
        Case{"DashIsAValue", {"--output", "-", "db"}, "output=- | db"},
        Case{"DashIsAnOperand", {"-", "db"}, "| - db"},
        Case{"OptionsAfterOperands", {"db", "1", "--quiet", "2"},
             "quiet | db 1 2"},
        Case{"DoubleDashEndsOptions", {"--quiet", "--", "--notes", "-3"},
             "quiet | --notes -3"},
        Case{"ValueMayStartWithADash", {"--output", "--notes"},
             "output=--notes |"},
        Case{"LettersTogether", {"-qo", "x"}, "quiet output=x |"},
        Case{"UniqueAbbreviation", {"--qu", "--no-"}, "quiet no-notes |"},
        Case{"ExactNameBeatsLongerOne", {"--notes"}, "notes |"},
        Case{"InOrderGiven", {"--notes", "--no-notes", "--notes"},
             "notes no-notes notes |"},
        Case{"Help", {"--help"}, "help |"},
        Case{"HelpLetter", {"-h"}, "help |"},
        Case{"Version", {"--version"}, "version |"},
        Case{"UnknownLong", {"--colour", "db"},
             "error: unknown option --colour"},
        Case{"UnknownLongWithValue", {"--colour=red"},
             "error: unknown option --colour"},
        Case{"UnknownLetter", {"db", "-3"}, "error: unknown option -3"},
        Case{"Ambiguous", {"--no"},
             "error: option --no is ambiguous (--notes, --no-notes)"},
        Case{"MissingValueAtTheEnd", {"db", "--output"},
             "error: --output needs a file name"},
        Case{"MissingValueOfALetter", {"-o"}, "error: -o needs a file name"},
        Case{"EmptyValue", {"--output=", "db"},
             "error: --output needs a file name"},
        Case{"ValueNotTaken", {"--quiet=yes"}, "error: --quiet takes no value"},
        Case{"HelpTakesNoValue", {"--help=me"}, "error: --help takes no value"},
        Case{"HelpWithAnOperand", {"--help", "extra"},
             "error: --help takes no other arguments"},
        Case{"VersionWithAnOption", {"--quiet", "--version"},
             "error: --version takes no other arguments"},
        Case{"HelpAndVersion", {"--help", "--version"},
             "error: --help takes no other arguments"},
        Case{"CapitalsAreOtherOptions", {"--HELP"},
             "error: unknown option --HELP"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every parse starts afresh: a refused line leaves nothing behind for the
// next one.
TEST(CommandOptionsStateTest, EachParseStartsAfresh) {
  // The error stops the parse with "x" still unread, so a position kept by getopt_long would spoil
  // the next call. The line after it is then read twice, because an operand before the option
  // makes getopt_long reorder its words, and that must not carry over either.
  EXPECT_EQ(Read({"-q", "--bad", "x"}), "error: unknown option --bad");
  EXPECT_EQ(Read({"a", "-q", "b"}), "quiet | a b");
  EXPECT_EQ(Read({"a", "-q", "b"}), "quiet | a b");
}

// A program that gives the letter h to an option of its own keeps it.
TEST(CommandOptionsStateTest, AProgramMayTakeTheLetterH) {
  // Since h is taken, the parser adds no letter of its own and builds ":h:", so "25" is read as
  // the value of -h and not as an operand.
  constexpr CommandOption kHeight[] = {{"height", 'h', "a number"}};
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"-h", "25"}, kHeight, line, error)) << error;
  EXPECT_FALSE(line.help);
  // This must stop the test on failure, because the next line reads the first element.
  ASSERT_EQ(line.given.size(), 1u);
  EXPECT_EQ(line.given[0].value, "25");
}

TEST(CommandOptionsTextTest, MessagesFollowOneForm) {
  EXPECT_EQ(UsageErrorText("linden-sheet", "unknown option --x",
                           "usage: linden-sheet DIR RIN...\n"),
            "linden-sheet: unknown option --x\n"
            "usage: linden-sheet DIR RIN...\n"
            "Try 'linden-sheet --help' for more.\n");
  // The expected text is built from the same macro as the answer, so a new version number needs no
  // change here.
  EXPECT_EQ(VersionText("linden-gendb"),
            std::string("linden-gendb ") + LINDEN_VERSION + "\n");
  EXPECT_EQ(FileLineMessage("linden-mkdb", "family.txt", 6, "wife RIN 9"),
            "linden-mkdb: family.txt:6: wife RIN 9");
  EXPECT_EQ(FileLineMessage("linden-mkdb", "family.txt", 0, "empty"),
            "linden-mkdb: family.txt: empty");
}

}  // namespace
