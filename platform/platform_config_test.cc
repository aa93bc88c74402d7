// SPDX-License-Identifier: MIT
#include "platform/platform_config.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/posix_file_system.h"
#include "tests/kit/test_support.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // outlast setenv. An unset variable is kept as nullopt, apart from one set to the empty
    // string.
    saved_.emplace_back(name, old ? std::optional<std::string>(old)
                                  : std::nullopt);
    // A null value unsets the variable for the test.
    if (value) {
      ::setenv(name.c_str(), value, 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class PlatformConfigTest : public testing::Test {
 protected:
  // The environment comes first because the config's defaults are worked out when it is
  // constructed: drive C follows HOME. Clearing the other two variables keeps a configuration of
  // whoever runs the tests from being found.
  void SetUp() override {
    environment.Set("HOME", temp.path().c_str());
    environment.Set("LINDEN_CONFIG", nullptr);
    environment.Set("XDG_CONFIG_HOME", nullptr);
    config = PlatformConfig();  // the defaults under this home
  }

  // Works on the fixture's config without resetting it, so several calls in one test add up. The
  // fixed origin gives messages that start with "linden.conf:".
  std::vector<std::string> Parse(std::string_view text) {
    return ParsePlatformConfig(text, "linden.conf", config);
  }

  // Declared before the environment, so it is constructed first and destroyed last: HOME is put
  // back while this object still exists.
  TempDirectory temp;
  ScopedEnvironment environment;
  PlatformConfig config;
};

TEST_F(PlatformConfigTest, DefaultsMapOnlyDriveCToTheHomeDirectory) {
  for (int drive = 0; drive < 26; ++drive) {
    // Index 2 is drive C; the other 25 entries must be empty.
    EXPECT_EQ(config.drives.roots[drive], drive == 2 ? temp.path() : "")
        << static_cast<char>('A' + drive);
  }
  EXPECT_EQ(config.printer.kind, PrinterKind::kNone);
}

TEST_F(PlatformConfigTest, GoodLinesSetDrivesAndPrinter) {
  // The lines mix what the parser must put up with: a byte order mark, both kinds of line end,
  // leading blanks and a tab, keys in varied case, no blanks around '=', a trailing slash and a
  // bare "~".
  std::vector<std::string> messages = Parse(
      "\xEF\xBB\xBF# Drives and printer\r\n"
      "\n"
      "drive A = /media/floppy\r\n"
      "  DRIVE d=/srv/paf/  \n"
      "drive C = ~/genealogy\n"
      "Drive Z = ~\n"
      "\tprinter = command lp -d Office -o raw -s\n");
  // The streamed message is evaluated when the check fails, that is when there is a first message,
  // so front() is not called on an empty vector.
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(config.drives.roots['A' - 'A'], "/media/floppy");
  EXPECT_EQ(config.drives.roots['C' - 'A'], temp.path() + "/genealogy");
  // Both the trailing blanks and the trailing slash of "/srv/paf/  " are gone.
  EXPECT_EQ(config.drives.roots['D' - 'A'], "/srv/paf");
  EXPECT_EQ(config.drives.roots['Z' - 'A'], temp.path());
  EXPECT_EQ(config.printer.kind, PrinterKind::kCommand);
  EXPECT_EQ(config.printer.target, "lp -d Office -o raw -s");
}

TEST_F(PlatformConfigTest, PrinterLinesChooseTheTarget) {
  const struct {
    const char* line;
    PrinterKind kind;
    std::string target;
  } cases[] = {
      {"printer = device /dev/usb/lp0", PrinterKind::kDevice, "/dev/usb/lp0"},
      {"printer = DEVICE /dev/lp0", PrinterKind::kDevice, "/dev/lp0"},
      {"printer = file ~/printed.prn", PrinterKind::kFile,
       temp.path() + "/printed.prn"},
      {"printer = command cat >> '/tmp/a b'", PrinterKind::kCommand,
       "cat >> '/tmp/a b'"},
      {"printer = none", PrinterKind::kNone, ""},
  };
  for (const auto& c : cases) {
    // Each case starts from a file printer with a target, so the "none" case has to clear both;
    // starting from the defaults it would pass without doing anything.
    config.printer = {PrinterKind::kFile, "/old"};
    EXPECT_TRUE(Parse(c.line).empty()) << c.line;
    EXPECT_EQ(config.printer.kind, c.kind) << c.line;
    EXPECT_EQ(config.printer.target, c.target) << c.line;
  }
}

TEST_F(PlatformConfigTest, OutputFormLinesSetFormatEncodingAndPaper) {
  EXPECT_EQ(config.printer.format, PrinterFormat::kRaw);
  EXPECT_EQ(config.fileEncoding, FileEncoding::kCp437);
  const struct {
    const char* line;
    PrinterFormat format;
    FileEncoding encoding;
    PaperSize paper;
  } cases[] = {
      {"printer format = pdf", PrinterFormat::kPdf, FileEncoding::kCp437,
       PaperSize::kA4},
      {"Printer  Format = TEXT", PrinterFormat::kText, FileEncoding::kCp437,
       PaperSize::kA4},
      {"printer format = raw", PrinterFormat::kRaw, FileEncoding::kCp437,
       PaperSize::kA4},
      {"file encoding = utf-8", PrinterFormat::kRaw, FileEncoding::kUtf8,
       PaperSize::kA4},
      {"file\tencoding = UTF8", PrinterFormat::kRaw, FileEncoding::kUtf8,
       PaperSize::kA4},
      {"file encoding = cp437", PrinterFormat::kRaw, FileEncoding::kCp437,
       PaperSize::kA4},
      {"paper = Letter", PrinterFormat::kRaw, FileEncoding::kCp437,
       PaperSize::kLetter},
      {"paper = A4", PrinterFormat::kRaw, FileEncoding::kCp437,
       PaperSize::kA4},
  };
  for (const auto& c : cases) {
    // A fresh config keeps one case's setting from passing for the next one's. The paper is then
    // fixed at A4, because its default follows the locale of the machine running the test.
    config = PlatformConfig();
    config.printer.paper = PaperSize::kA4;
    EXPECT_TRUE(Parse(c.line).empty()) << c.line;
    EXPECT_EQ(config.printer.format, c.format) << c.line;
    EXPECT_EQ(config.fileEncoding, c.encoding) << c.line;
    EXPECT_EQ(config.printer.paper, c.paper) << c.line;
  }
  // The format holds for whichever printer the file names, before or after.
  config = PlatformConfig();
  // Two printer lines follow the format line: the last one decides the kind, and neither puts the
  // format back to raw.
  EXPECT_TRUE(Parse("printer format = pdf\nprinter = command lp -d Office\n"
                    "printer = file ~/jobs.pdf\n").empty());
  EXPECT_EQ(config.printer.kind, PrinterKind::kFile);
  EXPECT_EQ(config.printer.format, PrinterFormat::kPdf);
}

TEST_F(PlatformConfigTest, PaperComesFromTheLocaleElseA4) {
  EXPECT_EQ(PaperOfWidth(210), PaperSize::kA4);
  EXPECT_EQ(PaperOfWidth(216), PaperSize::kLetter);
  // A width of 0 is no paper size and falls to A4 like any width other than 216.
  EXPECT_EQ(PaperOfWidth(0), PaperSize::kA4);
  // LC_ALL would override LC_PAPER, and LANG would step in where it is unset; with both cleared,
  // LC_PAPER alone decides.
  environment.Set("LC_ALL", nullptr);
  environment.Set("LANG", nullptr);
  environment.Set("LC_PAPER", "C");
  EXPECT_EQ(PaperOfLocale(), PaperSize::kA4);
  environment.Set("LC_PAPER", "xx_NOWHERE.UTF-8");  // not installed
  EXPECT_EQ(PaperOfLocale(), PaperSize::kA4);
  // A locale of Letter paper, built for the test.
  WriteHostFile(temp.File("letter.src"),
                "LC_PAPER\nheight 279\nwidth 216\nEND LC_PAPER\n");
  // The source defines nothing but LC_PAPER, so localedef may warn about the other categories; -c
  // makes it write its output in spite of warnings.
  std::string build = "localedef -c -i " + temp.File("letter.src") +
                      " -f UTF-8 " + temp.File("xx_LETTER.UTF-8") +
                      " >/dev/null 2>&1";
  // The compiled file is the proof of success. The exit status isn't used for that, since warnings
  // can make it nonzero; -1 means that no process could be started.
  if (std::system(build.c_str()) == -1 ||
      !HostFileExists(temp.File("xx_LETTER.UTF-8/LC_PAPER"))) {
    GTEST_SKIP() << "localedef cannot build a test locale";
  }
  // glibc keeps a little memory for every locale looked for under LOCPATH,
  // so these look-ups run in a child process.
  auto paperInChild = [&](const char* all) {
    pid_t child = ::fork();
    // The child changes its own copy of the environment, so the parent's variables need no
    // restoring.
    if (child == 0) {
      ::setenv("LOCPATH", temp.path().c_str(), 1);
      ::setenv("LC_PAPER", "xx_LETTER.UTF-8", 1);
      if (all != nullptr) ::setenv("LC_ALL", all, 1);
      // The two answers travel back as bits of the exit status: 1 when PaperOfLocale gives Letter,
      // 2 when a new config has Letter by default, so 3 means both. Leaving through _exit skips
      // the destructors and exit handlers that belong to the parent's test run.
      bool letter = PaperOfLocale() == PaperSize::kLetter;
      bool configLetter = PlatformConfig().printer.paper == PaperSize::kLetter;
      ::_exit((letter ? 1 : 0) | (configLetter ? 2 : 0));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches neither expected value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(paperInChild(nullptr), 3);  // Letter, and so the default
  EXPECT_EQ(paperInChild("C"), 0);      // LC_ALL comes before LC_PAPER
}

TEST_F(PlatformConfigTest, LaterLinesWinAndAnEmptyDriveIsUnmapped) {
  // "A" and "a" are the same drive, so the second line replaces the first. The empty value for C
  // takes away its default mapping to the home directory.
  EXPECT_TRUE(Parse("drive A = /one\ndrive a = /two\ndrive C =\n"
                    "printer = file /x\nprinter = none\n").empty());
  EXPECT_EQ(config.drives.roots[0], "/two");
  EXPECT_EQ(config.drives.roots[2], "");
  EXPECT_EQ(config.printer.kind, PrinterKind::kNone);
}

TEST_F(PlatformConfigTest, BadLinesAreReportedAndIgnored) {
  // At 70 bytes the key is over the 60 that a message quotes, so the first case expects 60 of them
  // and then "...".
  const std::string longKey(70, 'k');
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {longKey + " = 1", "linden.conf:2: unknown setting \"" +
                             longKey.substr(0, 60) + "...\""},
      {"drive A /media/floppy",
       "linden.conf:2: \"drive A /media/floppy\" is not a setting (KEY = "
       "VALUE)"},
      {"drive AB = /x", "linden.conf:2: \"AB\" is not a drive letter"},
      {"drive 1 = /x", "linden.conf:2: \"1\" is not a drive letter"},
      {"drive A = media/floppy",
       "linden.conf:2: drive A: \"media/floppy\" is not an absolute path"},
      {"colour = blue", "linden.conf:2: unknown setting \"colour\""},
      {"printer = lpt1",
       "linden.conf:2: printer \"lpt1\" is not device, command, file or none"},
      {"printer = device", "linden.conf:2: printer device needs a path"},
      {"printer = command ", "linden.conf:2: printer command needs a command"},
      {"printer = file printed.prn",
       "linden.conf:2: printer file: \"printed.prn\" is not an absolute path"},
      {"printer = none at all",
       "linden.conf:2: printer none takes nothing after it"},
      {"drive A = /x\x1b[2J", "linden.conf:2: control characters in the line"},
      {"unknown\x1b[31m = 1",
       "linden.conf:2: control characters in the line"},
      {"printer format = postscript",
       "linden.conf:2: printer format \"postscript\" is not raw, text or "
       "pdf"},
      {"printer format =",
       "linden.conf:2: printer format \"\" is not raw, text or pdf"},
      {"printerformat = pdf",
       "linden.conf:2: unknown setting \"printerformat\""},
      {"file encoding = latin1",
       "linden.conf:2: file encoding \"latin1\" is not cp437 or utf-8"},
      {"paper = a5", "linden.conf:2: paper \"a5\" is not a4 or letter"},
      {"paper = a4 letter",
       "linden.conf:2: paper \"a4 letter\" is not a4 or letter"},
  };
  for (const auto& c : cases) {
    // Starting again from the defaults lets the checks below show that the bad line changed
    // nothing.
    config = PlatformConfig();
    std::vector<std::string> messages =
        Parse("# first\n" + c.line + "\ndrive B = /b\n");
    // The bad line stands second, after a comment, so the 2 in each message shows that comment
    // lines are counted. The good line after it must still map drive B, which shows that parsing
    // goes on past a problem.
    ASSERT_EQ(messages.size(), 1u) << c.line;
    EXPECT_EQ(messages[0], c.message);
    // Several cases name drive A with a bad value; its root must still be the empty default.
    EXPECT_EQ(config.drives.roots[0], "") << c.line;
    EXPECT_EQ(config.drives.roots[1], "/b") << c.line;
    EXPECT_EQ(config.printer.kind, PrinterKind::kNone) << c.line;
  }
}

TEST_F(PlatformConfigTest, FileIsLookedForWhereTheEnvironmentSays) {
  EXPECT_EQ(PlatformConfigPath(), temp.path() + "/.config/linden/linden.conf");
  environment.Set("XDG_CONFIG_HOME", "relative/config");  // not absolute
  EXPECT_EQ(PlatformConfigPath(), temp.path() + "/.config/linden/linden.conf");
  // An absolute $XDG_CONFIG_HOME takes the place of ~/.config, and $LINDEN_CONFIG then goes before
  // both.
  environment.Set("XDG_CONFIG_HOME", "/etc/xdg-home");
  EXPECT_EQ(PlatformConfigPath(), "/etc/xdg-home/linden/linden.conf");
  environment.Set("LINDEN_CONFIG", "/opt/linden.conf");
  EXPECT_EQ(PlatformConfigPath(), "/opt/linden.conf");
  // Set but empty counts as not set, so the search falls back to $XDG_CONFIG_HOME, which still
  // holds its value from above.
  environment.Set("LINDEN_CONFIG", "");
  EXPECT_EQ(PlatformConfigPath(), "/etc/xdg-home/linden/linden.conf");
}

TEST_F(PlatformConfigTest, MissingDefaultFileMeansTheDefaults) {
  // HOME is the test's own directory and nothing has been written there, so the default file is
  // missing and, not being named by $LINDEN_CONFIG, is no problem.
  EXPECT_TRUE(LoadPlatformConfig(config).empty());
  EXPECT_EQ(config.drives.roots[2], temp.path());
}

TEST_F(PlatformConfigTest, FileFromTheEnvironmentIsLoaded) {
  std::filesystem::create_directories(temp.path() + "/.config/linden");
  WriteHostFile(temp.path() + "/.config/linden/linden.conf",
                "drive A = /floppy\n");
  EXPECT_TRUE(LoadPlatformConfig(config).empty());
  EXPECT_EQ(config.drives.roots[0], "/floppy");
  std::string named = temp.File("mine.conf");
  // One good line and one bad line: the good one must take effect although the file as a whole
  // gives a message.
  WriteHostFile(named, "drive B = /b\nwhat\n");
  environment.Set("LINDEN_CONFIG", named.c_str());
  std::vector<std::string> messages = LoadPlatformConfig(config);
  ASSERT_EQ(messages.size(), 1u);
  // The origin in the message is the full path of the file loaded, not a fixed name.
  EXPECT_EQ(messages[0], named + ":2: \"what\" is not a setting (KEY = VALUE)");
  EXPECT_EQ(config.drives.roots[1], "/b");
}

TEST_F(PlatformConfigTest, UnusableFilesAreReportedAndTheDefaultsKept) {
  std::string missing = temp.File("missing.conf");
  std::string large = temp.File("large.conf");
  // 100000 bytes are more than the limit of 65536. The text is one long comment line that would
  // parse without a message, so the one expected can come from the size check alone.
  WriteHostFile(large, std::string(100000, '#'));
  // A missing file is a problem because mustExist is set. The directory and the large file are
  // reported although it is not set, since it excuses absence and nothing else.
  const struct {
    std::string path;
    bool mustExist;
    std::string message;
  } cases[] = {
      {missing, true, missing + ": cannot be read: No such file or directory"},
      {temp.path(), false, temp.path() + ": is not a regular file"},
      {large, false, large + ": is too large to be a configuration file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> messages =
        LoadPlatformConfigFile(c.path, c.mustExist, config);
    ASSERT_EQ(messages.size(), 1u) << c.path;
    EXPECT_EQ(messages[0], c.message);
  }
  // The same missing path without mustExist gives no message, and the defaults are still in place
  // after all the failures above.
  EXPECT_TRUE(LoadPlatformConfigFile(missing, false, config).empty());
  EXPECT_EQ(config.drives.roots[2], temp.path());
}

TEST_F(PlatformConfigTest, InstalledDrivesReachTheFileSystem) {
  std::filesystem::create_directories(temp.path() + "/Floppy/PAF");
  ASSERT_TRUE(Parse("drive A = " + temp.path() + "/Floppy\n").empty());
  PosixFileSystem files;
  // Checked before the drives are installed, so the success below must come from InstallDriveMap
  // and not from a mapping already there.
  EXPECT_FALSE(files.DirectoryExists("A:\\PAF\\"));
  InstallDriveMap(config, files);
  EXPECT_TRUE(files.DirectoryExists("A:\\PAF\\"));
  // The drive's root directory is found too, and a small drive letter reaches the same mapping.
  EXPECT_TRUE(files.DirectoryExists("a:\\"));
}

}  // namespace
