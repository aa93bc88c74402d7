// SPDX-License-Identifier: MIT
// The program's entry point: answers --help and --version, installs the
// terminal, the file system and the printer, and hands the command-line
// text to the main flow.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command/command_options.h"
#include "command/command_output.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/platform_config.h"
#include "platform/posix_file_system.h"
#include "platform/printer.h"
#include "pdf/pdf_printer.h"
#include "shell/main_flow.h"
#include "ui/console_curses.h"
#include "ui/console_device.h"

namespace {

std::string HelpText() {
  std::string text =
      "Usage: linden [DIRECTORY]\n"
      "\n"
      "Prints genealogy research worksheets from a Personal Ancestral File\n"
      "(PAF 2.x) database: one page per individual with the events, the\n"
      "parents, the marriages and children, and lines to fill in by hand\n"
      "wherever the database holds nothing. The worksheets go to the\n"
      "screen, a printer or a text file.\n"
      "\n"
      "DIRECTORY is the database directory (the one holding NAME2.DAT), as a\n"
      "DOS path such as C:\\PAF\\DATA or a path of this system; names are\n"
      "found without regard to case. Without it, Linden asks where the\n"
      "database is.\n"
      "\n"
      "The printer settings are kept in LINDEN.CFG in the database\n"
      "directory. The platform configuration says which directory each\n"
      "drive letter stands for and what takes the printed worksheets, in\n"
      "lines such as:\n"
      "  drive C = ~/genealogy\n"
      "  printer = device /dev/usb/lp0\n"
      "  printer = command lp -o raw\n"
      "  printer = file ~/printed.prn\n"
      "It is read from the file named by $LINDEN_CONFIG, else\n"
      "$XDG_CONFIG_HOME/linden/linden.conf, else "
      "~/.config/linden/linden.conf.\n"
      "Without it, C: is the home directory and there is no printer.\n"
      "\n"
      "Linden needs a terminal of at least 80 x 25 characters.\n"
      "\n"
      "Options:\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n";
  const std::string path = PlatformConfigPath();
  if (!path.empty()) {
    text += "\nThe platform configuration of this run: " + path + "\n";
  }
  return text;
}

// The command-line text: the arguments joined with single blanks, leading
// blanks removed, a-z in capitals. Host text is UTF-8; the program works in
// code page 437.
std::string ArgumentText(const std::vector<std::string>& operands) {
  std::string joined;
  for (size_t i = 0; i < operands.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += operands[i];
  }
  std::string text = Utf8ToCp437(joined);
  text.erase(0, text.find_first_not_of(' '));
  return UpperCaseLetters(text);
}

// Answers --help and --version and refuses other options; returns -1 when
// the run goes on with `operands`.
int AnswerOptions(int argc, char** argv, std::vector<std::string>& operands) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine({argv + 1, argv + argc}, {}, line, error)) {
    std::fputs(UsageErrorText("linden", error, "").c_str(), stderr);
    return kUsageErrorStatus;
  }
  if (line.help || line.version) {
    // Written as the tools write, so that a failed write is told.
    const std::string text = line.help ? HelpText() : VersionText("linden");
    return RunCommand("linden", [&text] {
      CommandOutput() << text;
      return 0;
    });
  }
  operands = line.operands;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> operands;
  const int answered = AnswerOptions(argc, argv, operands);
  if (answered >= 0) return answered;
  const std::string argumentText = ArgumentText(operands);

  // Problems in the platform configuration are told, and the lines
  // concerned left out; they stay readable once the program has ended.
  PlatformConfig config;
  for (const std::string& problem : LoadPlatformConfig(config)) {
    std::fprintf(stderr, "linden: %s\n", problem.c_str());
  }

  std::string reason;
  ConsoleDevice* console = StartCursesConsole(reason);
  if (console == nullptr) {
    std::fprintf(stderr, "linden: %s\n", reason.c_str());
    return kUsageErrorStatus;
  }
  InstallConsoleDevice(console);
  static PosixFileSystem files;
  InstallDriveMap(config, files);
  InstallFileSystem(&files);
  static std::unique_ptr<PrinterDevice> printer =
      MakeHostPrinter(config.printer);
  InstallPrinter(printer.get());
  InstallOutputForms(OutputFormsOf(config));
  RunMainFlow(argumentText);
}
