// SPDX-License-Identifier: MIT
#include "shell/database_location.h"

#include <string>

#include "database/database_view.h"
#include "database/records.h"
#include "platform/file_system.h"
#include "shell/config_file.h"
#include "shell/title_screen.h"
#include "ui/console.h"
#include "ui/screen_colours.h"

namespace {

// Asks where the database is, checks the answer and prepares the run from it. DatabaseLocationMenu
// leaves the chosen or typed directory in `state.databaseDir`. ValidateDatabase then completes
// that string in place and either shows a message and returns false, or lets PrepareRun fill
// `state.settings` with the configuration, the directory and the record counts. The menu therefore
// comes first, and again after a refusal.
constexpr std::string_view kLocationTitle =
    " Where is the PAF database located? ";
constexpr int kLocationTop = 11;
constexpr int kLocationCentre = 38;
constexpr int kPromptRow = 18;
constexpr int kPromptColumn = 25;
// The menu answers with an item's position, so the item labelled 0 comes back as 5.
constexpr int kReturnToSystemItem = 5;

constexpr std::string_view kLocationItems[kMenuItemCount] = {
    "1.  A:",
    "2.  B:",
    "3.  C:\\PAF\\DATA",
    "4.  Other",
    "0.  Return to System",
};
// The directory each of the first three items stands for.
constexpr std::string_view kLocationDirectories[] = {
    "A:", "B:", "C:\\PAF\\DATA\\"};

// The values index kFailureMessages, so both lists have to keep the same order.
enum ValidationFailure {
  kNoDirectory,
  kNoDatabase,
  kPathTooLong,
};

constexpr std::string_view kFailureMessages[] = {
    "The directory you have selected does not exist.",
    "The directory you have selected does not contain a PAF database.",
    "The directory you have selected has a path longer than 60 characters.",
};
static_assert(kPathFieldLength == 60, "the message above names the length");

std::string ReadTypedLocation() {
  MoveCursor(kPromptRow, kPromptColumn);
  std::string typed = ReadLine("Location of PAF database: ");
  MoveCursor(kPromptRow, kPromptColumn);
  SetNormalColours();
  // Blanks in the normal colours wipe out the prompt and the answer.
  WriteText(std::string(80, ' '));
  return typed;
}

bool Fail(ValidationFailure failure) {
  ClearScreen();
  WriteLine(kFailureMessages[failure]);
  WriteLine("");
  WriteLine("Hit any key to try again.");
  WaitKey();
  return false;
}

// From here on the run takes the directory from its settings.
void PrepareRun(ShellState& state) {
  const std::string& dir = state.databaseDir;
  RunSettings& settings = state.settings;
  // A database without a configuration file is no error here, but LoadConfigFile would make it
  // one; the settings then stay as they are.
  if (FileExists(dir + std::string(kConfigFileName))) {
    LoadConfigFile(dir, settings);
  }
  // Has to come before the view is opened, since RunDatabaseDir takes the directory from the
  // settings.
  settings.databaseDir = PadPathField(dir);
  DatabaseView view(RunDatabaseDir(settings), 0);
  settings.individualCount = ReadRecordCount(view, kIndividualFile);
  settings.marriageCount = ReadRecordCount(view, kMarriageFile);
}

}  // namespace

void DatabaseLocationMenu(ShellState& state) {
  ShowTitleScreen();
  state.window.result = 1;
  state.window.top = kLocationTop;
  state.window.left = MenuLeft(kLocationCentre, kLocationTitle);
  FillMenuItems(state, kLocationItems);
  ShowTextWindow(state.window, state.menuItems, kLocationTitle,
                 state.menuFooter);
  const int choice = state.window.result;
  if (choice == kReturnToSystemItem) EndProgram();
  // Items 1 to 3 have a fixed directory at index 0 to 2; item 4 asks for one.
  if (choice >= 1 && choice <= 3) {
    state.databaseDir = std::string(kLocationDirectories[choice - 1]);
  } else {
    state.databaseDir = ReadTypedLocation();
  }
}

bool ValidateDatabase(ShellState& state) {
  std::string& dir = state.databaseDir;
  if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
  if (!DirectoryExists(dir)) return Fail(kNoDirectory);
  if (!FileExists(dir + std::string(kNameFileName))) return Fail(kNoDatabase);
  // The run keeps the directory in a field of fixed length; a longer one
  // could not address the database files.
  if (dir.size() > kPathFieldLength) return Fail(kPathTooLong);
  PrepareRun(state);
  return true;
}

// The answer is kTrue, which is -1, or kFalse, so test it for zero or not zero and never against
// 1.
int16_t DirectoryExists(std::string_view path) {
  return Files().DirectoryExists(path) ? kTrue : kFalse;
}

int16_t FileExists(std::string_view path) {
  return Files().FileExists(path) ? kTrue : kFalse;
}
