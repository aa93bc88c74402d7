// SPDX-License-Identifier: MIT
#include "shell/output_menu.h"

#include <string>
#include <string_view>

#include "database/records.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"
#include "shell/database_location.h"
#include "shell/dialog_row.h"
#include "shell/title_screen.h"
#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

constexpr std::string_view kOutputTitle =
    " What is the location of the output?";
constexpr int kOutputTop = 11;
constexpr int kOutputCentre = 38;
constexpr std::string_view kDefaultOutputFile = "PRINT.DAT";
constexpr std::string_view kPathTooLong =
    " makes a path longer than 60 characters.  Hit any key to continue.";
static_assert(kPathFieldLength == 60, "the message above names the length");
constexpr std::string_view kDatabaseFile =
    " is a file of the database.  Hit any key to continue.";
constexpr std::string_view kWildcardName =
    " names more than one file.  Hit any key to continue.";

enum OutputItem {
  kItemScreen = 1,
  kItemPrinter = 2,
  kItemFile = 3,
  kItemChangeDirectory = 4,
  kItemReturnToSystem = 5,
};

constexpr std::string_view kOutputItems[kMenuItemCount] = {
    "1.  Screen",           "2.  Printer",          "3.  File",
    "4.  Change directory", "0.  Return to System",
};

KeyCode UpperCaseKey(KeyCode key) {
  return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
}

// Shows `text` after the answer on the dialog row and waits for a key.
KeyCode AskAboutAnswer(const std::string& answer, std::string_view text) {
  WriteAboutAnswer(answer, text);
  const KeyCode key = UpperCaseKey(WaitKey());
  BlankDialogRow();
  return key;
}

// True when the answer names a file by itself instead of one in the
// database directory: a drive letter and colon, a separator or "~" first.
bool IsFullPath(const std::string& answer) {
  if (answer.empty()) return false;
  if (answer[0] == '\\' || answer[0] == '/' || answer[0] == '~') return true;
  const char letter = UpperCaseLetter(answer[0]);
  return answer.size() >= 2 && answer[1] == ':' && letter >= 'A' &&
         letter <= 'Z';
}

// True when the path leads to one of the database's files under any name:
// its own in any case or directory, a link, a hard link.
bool LeadsToDatabaseFile(const ShellState& state, const std::string& path) {
  if (IsDatabaseFileName(path)) return true;
  FileIdentity identity;
  return Files().IdentifyFile(path, identity) &&
         IsDatabaseFile(RunDatabaseDir(state.settings), identity);
}

// One pass of the dialog; false when the user should be asked again.
bool ChooseOutputFile(ShellState& state) {
  std::string answer = ReadDialogAnswer("Location and name of file: ");
  // The name is used without its trailing blanks, so it is checked so.
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  if (answer.empty()) answer = std::string(kDefaultOutputFile);
  const std::string path =
      IsFullPath(answer) ? answer
                         : std::string(RunDatabaseDir(state.settings)) + answer;
  // The run keeps the file name in a field of fixed length; a longer one
  // would name another file.
  if (path.size() > kPathFieldLength) {
    AskAboutAnswer(answer, kPathTooLong);
    return false;
  }
  if (LeadsToDatabaseFile(state, path)) {
    AskAboutAnswer(answer, kDatabaseFile);
    return false;
  }
  // A pattern such as *.DAT would let the overwrite question delete every
  // file it matches.
  if (answer.find_first_of("*?") != std::string::npos) {
    AskAboutAnswer(answer, kWildcardName);
    return false;
  }
  // A link at the name is never written through: it counts as a file that
  // exists, and overwriting removes the link itself.
  if (FileExists(path) || Files().LinkExists(path)) {
    if (AskAboutAnswer(answer, " already exists.  Overwrite it? (Y/N) ") !=
        'Y') {
      return TrimPathField(state.settings.outputFileName) != "";
    }
    RunWithRetry([&] { return Files().DeleteFile(path); });
  }
  state.settings.outputFileName = PadPathField(UpperCaseLetters(path));
  return true;
}

}  // namespace

ShellStep OutputMenu(ShellState& state) {
  state.window.top = kOutputTop;
  state.window.left = MenuLeft(kOutputCentre, kOutputTitle);
  state.window.result = 1;
  FillMenuItems(state, kOutputItems);
  ShowTitleScreen();
  ShowTextWindow(state.window, state.menuItems, kOutputTitle, state.menuFooter);
  switch (state.window.result) {
    case kItemReturnToSystem:
      EndProgram();
    case kItemScreen:
      state.settings.outputTarget = OutputScreen;
      return StepStarting;
    case kItemPrinter:
      return StepPrinter;
    case kItemFile:
      state.settings.outputTarget = OutputFile;
      OutputFileDialog(state);
      return StepStarting;
    default:
      return StepLocation;
  }
}

void OutputFileDialog(ShellState& state) {
  while (!ChooseOutputFile(state)) {
  }
}
