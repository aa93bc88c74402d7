// SPDX-License-Identifier: MIT
#include "shell/config_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/kit/test_support.h"

namespace {

// Checks the configuration file from both sides: the exact bytes that FormatConfigFile and
// SaveConfigFile produce, and what ApplyConfigText and LoadConfigFile take from whole, damaged,
// short and overlong texts. The fixture gives each test a temporary directory and a headless
// platform of its own. Dir() ends in a backslash because the functions under test append the file
// name directly to what they are given. The damage tests change one line of a sound file and begin
// with settings unlike it, which tells a kept value from one that was read.
class ConfigFileTest : public ::testing::Test {
 protected:
  std::string Dir() const { return directory.path() + "\\"; }

  HeadlessPlatform platform;
  TempDirectory directory;
};

// Four groups, not the five of the constant of the same name in config_file.cc: the tests write
// the first group themselves.
const std::string kEmptyGroups = "\\   \\   \\   \\   ";

// The printer settings of two records side by side, for comparisons.
std::string PrinterFields(const RunSettings& s) {
  std::string text = std::to_string(s.compressed) + " " +
                     std::to_string(s.printNotes) + " on " +
                     std::to_string(s.compressOnCount) + ":";
  for (int code : s.compressOnCodes) text += " " + std::to_string(code);
  text += " off " + std::to_string(s.compressOffCount) + ":";
  for (int code : s.compressOffCodes) text += " " + std::to_string(code);
  for (int value : {s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin,
                    s.paperHeight, s.paperWidth}) {
    text += " " + std::to_string(value);
  }
  return text;
}

TEST_F(ConfigFileTest, DefaultSettingsWriteTheDefaultFileExactly) {
  // A number carries a blank after it and, unless it is negative, one before it. Each code line
  // has one used group, matching the count of 1 above it.
  const std::string expected =
      "N\r\n 1 \r\n\\015" + kEmptyGroups + "\r\n 1 \r\n\\018" + kEmptyGroups +
      "\r\n 6 \r\n 6 \r\n 0 \r\n 0 \r\n 66 \r\n 80 \r\nY\r\n";
  EXPECT_EQ(FormatConfigFile(RunSettings{}), expected);
  // The older text shows that saving replaces the file's content, not just adds to it.
  WriteHostFile(directory.File("LINDEN.CFG"),
                "an older file, longer than the new one");
  SaveConfigFile(Dir(), RunSettings{});
  EXPECT_EQ(ReadHostFile(directory.File("LINDEN.CFG")), expected);
  // The intermediate file has to be gone once it has taken the old one's place.
  EXPECT_FALSE(HostFileExists(directory.File("LINDEN.NEW")));
}

TEST_F(ConfigFileTest, ThreeCodesAreSavedAsGroupsAndLoadBack) {
  RunSettings settings;
  // The last two codes lie past the count of 3, so the text below holds empty groups for them and
  // not 255.
  settings.compressOnCodes = {7, 27, 120, 255, 255};
  settings.compressOnCount = 3;
  const std::string text = FormatConfigFile(settings);
  EXPECT_NE(text.find("\r\n 3 \r\n\\007\\027\\120\\   \\   \r\n"),
            std::string::npos);
  SaveConfigFile(Dir(), settings);
  RunSettings loaded;
  LoadConfigFile(Dir(), loaded);
  EXPECT_EQ(loaded.compressOnCount, 3);
  EXPECT_EQ(loaded.compressOnCodes[0], 7);
  EXPECT_EQ(loaded.compressOnCodes[1], 27);
  EXPECT_EQ(loaded.compressOnCodes[2], 120);
}

TEST_F(ConfigFileTest, EveryPrinterSettingSurvivesSaveAndLoad) {
  RunSettings settings;
  settings.compressed = kTrue;
  settings.printNotes = kFalse;
  // A full line of five codes, with 0 and 255 as the two ends of a byte.
  settings.compressOnCodes = {27, 15, 0, 255, 1};
  settings.compressOnCount = 5;
  settings.compressOffCodes = {18, 255, 255, 255, 255};
  // With a count of 0 not even the code 18 is written, and the whole line consists of empty
  // groups.
  settings.compressOffCount = 0;
  settings.topMargin = 123;
  settings.bottomMargin = 0;
  settings.leftMargin = -4;
  settings.rightMargin = 999;
  settings.paperHeight = 72;
  settings.paperWidth = 132;
  SaveConfigFile(Dir(), settings);
  // Starts from the defaults, so a setting that was not saved or not loaded would show in the
  // comparison.
  RunSettings loaded;
  LoadConfigFile(Dir(), loaded);
  // Codes past the count are saved as empty groups, which load as 0.
  settings.compressOffCodes = {0, 0, 0, 0, 0};
  EXPECT_EQ(PrinterFields(loaded), PrinterFields(settings));
  const std::string text = ReadHostFile(directory.File("LINDEN.CFG"));
  EXPECT_NE(text.find("\r\n 0 \r\n\\   " + kEmptyGroups + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n-4 \r\n"), std::string::npos);
}

// A file whose lines are those of the defaults, with line `number` (1-12)
// replaced.
std::string DefaultFileWithLine(int number, const std::string& line) {
  std::vector<std::string> lines = {"N",
                                    " 1 ",
                                    "\\015" + kEmptyGroups,
                                    " 1 ",
                                    "\\018" + kEmptyGroups,
                                    " 6 ",
                                    " 6 ",
                                    " 0 ",
                                    " 0 ",
                                    " 66 ",
                                    " 80 ",
                                    "Y"};
  // `number` counts from 1 and the vector from 0.
  lines[number - 1] = line;
  std::string text;
  for (const std::string& each : lines) text += each + "\r\n";
  return text;
}

TEST_F(ConfigFileTest, DamagedFieldsKeepTheirPreviousValues) {
  struct Case {
    int line;
    std::string text;
    std::function<int(const RunSettings&)> field;
    int expected;  // the previous value is 44 (or -1 for flags)
  };
  auto compressed = [](const RunSettings& s) { return s.compressed; };
  auto notes = [](const RunSettings& s) { return s.printNotes; };
  auto onCount = [](const RunSettings& s) { return s.compressOnCount; };
  // Makes a getter for one slot of the codes. The index is captured by value because the getter is
  // called after this lambda has returned.
  auto code = [](int i) {
    return [i](const RunSettings& s) { return s.compressOnCodes[i]; };
  };
  auto top = [](const RunSettings& s) { return s.topMargin; };
  auto width = [](const RunSettings& s) { return s.paperWidth; };
  // The cases sit on the limits: 5 is the highest count and 6 is refused, -32768 and 32767 are
  // taken while -32769 and 40000 are not. In the code lines a bad group leaves 44 and the next
  // group is still read, an empty group overwrites 44 with 0, a group of fewer than four
  // characters is ignored, and so is a sixth group.
  const Case cases[] = {
      {1, "X", compressed, -1},
      {1, "c", compressed, -1},
      {1, "N", compressed, 0},
      {1, " N ", compressed, 0},
      {12, "y", notes, -1},
      {12, "N", notes, 0},
      {2, " 6 ", onCount, 4},
      {2, "-1 ", onCount, 4},
      {2, " three ", onCount, 4},
      {2, "", onCount, 4},
      {2, "  5  ", onCount, 5},
      {2, " 0 ", onCount, 0},
      {3, "\\300\\027", code(0), 44},
      {3, "\\300\\027", code(1), 27},
      {3, "\\2x5\\   ", code(0), 44},
      {3, "\\2x5\\   ", code(1), 0},
      {3, "\\ 7 ", code(0), 7},
      {3, "\\01", code(0), 44},
      {3, "\\015\\02", code(1), 44},
      {3, "\\015\\002\\003\\004\\005\\006", code(4), 5},
      {6, " 40000 ", top, 44},
      {6, "-32769 ", top, 44},
      {6, "-32768 ", top, -32768},
      {6, " 32767 ", top, 32767},
      {6, " 12abc ", top, 44},
      {6, " 1 2 ", top, 44},
      {6, "+12", top, 12},
      {11, std::string("\x00\xff", 2), width, 44},
  };
  for (const Case& c : cases) {
    // The sound lines would give 6 for the top margin and 80 for the width, so a 44 found
    // afterwards means that the damaged line left the field alone.
    RunSettings settings;
    settings.compressed = kTrue;
    settings.printNotes = kTrue;
    settings.compressOnCount = 4;
    settings.compressOnCodes = {44, 44, 44, 44, 44};
    settings.topMargin = 44;
    settings.paperWidth = 44;
    ApplyConfigText(DefaultFileWithLine(c.line, c.text), settings);
    EXPECT_EQ(c.field(settings), c.expected)
        << "line " << c.line << ": \"" << c.text << "\"";
  }
}

TEST_F(ConfigFileTest, MissingLinesKeepTheirSettings) {
  RunSettings settings;
  settings.paperHeight = 50;
  settings.printNotes = kFalse;
  // The third line has no line end and only two groups; both codes are still taken. The nine lines
  // after it are missing, so their settings stay as they were.
  ApplyConfigText("C\r\n 2 \r\n\\027\\015", settings);
  EXPECT_EQ(settings.compressed, kTrue);
  EXPECT_EQ(settings.compressOnCount, 2);
  EXPECT_EQ(settings.compressOnCodes[1], 15);
  EXPECT_EQ(settings.compressOffCount, 1);
  EXPECT_EQ(settings.paperHeight, 50);
  EXPECT_EQ(settings.printNotes, kFalse);
  // An empty text has no lines at all, so even the first setting stays.
  ApplyConfigText("", settings);
  EXPECT_EQ(settings.compressed, kTrue);
}

TEST_F(ConfigFileTest, LineEndsOfEveryKindAndAnEndOfTextMark) {
  struct Case {
    std::string text;
    int16_t paperHeight;
    int16_t printNotes;
  };
  // The paper height of 70 and the N for the notes differ from the defaults, 66 and Y, so each
  // shows whether its line was reached.
  const std::string lines[] = {"C",   " 1 ", "\\015", " 1 ",  "\\018", " 6 ",
                               " 6 ", " 0 ", " 0 ",   " 70 ", " 80 ",  "N"};
  auto joined = [&](const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
  };
  // In the last case the mark opens the ninth line, so eight lines are applied, and the tenth and
  // twelfth, for height and notes, keep the defaults.
  const Case cases[] = {
      {joined("\r\n"), 70, kFalse},
      {joined("\n"), 70, kFalse},
      {joined("\r"), 70, kFalse},
      // A Ctrl-Z ends the text: the lines after it are missing.
      {"C\r\n 1 \r\n\\015\r\n 1 \r\n\\018\r\n 6 \r\n 6 \r\n 0 \r\n\x1a"
       " 0 \r\n 70 \r\n 80 \r\nN\r\n",
       66, kTrue},
  };
  for (const Case& c : cases) {
    RunSettings settings;
    ApplyConfigText(c.text, settings);
    EXPECT_EQ(settings.compressed, kTrue);
    EXPECT_EQ(settings.paperHeight, c.paperHeight);
    EXPECT_EQ(settings.printNotes, c.printNotes);
  }
}

TEST_F(ConfigFileTest, LinesPastTheTwelfthAreIgnored) {
  RunSettings settings;
  // If the rows began again after the twelfth line, the added C would turn `compressed` on.
  ApplyConfigText(DefaultFileWithLine(12, "N") + "C\r\n 9 \r\n", settings);
  EXPECT_EQ(settings.compressed, kFalse);
  EXPECT_EQ(settings.printNotes, kFalse);
}

TEST_F(ConfigFileTest, AFileThatCannotBeWrittenIsARunTimeError) {
  ScriptedConsole& console = platform.console;
  // The directory MISSING does not exist, so the new file can't be opened. The error goes to the
  // screen, and with no keys in the script the run ends in ScriptExhausted.
  EXPECT_THROW(SaveConfigFile(Dir() + "MISSING\\", RunSettings{}),
               ScriptExhausted);
  EXPECT_EQ(ScreenRowUtf8(1).substr(0, 13), "Error number ");
  EXPECT_EQ(console.KeysLeft(), 0u);
}

}  // namespace
