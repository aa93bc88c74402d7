/*
 * Runs one pass of the starting menu: it draws the menu, carries out the chosen item and tells the
 * caller which screen comes next. The typed RIN, the search and the batch file all end in the
 * worksheet writer, which gets its RIN, record buffers and settings from the shared ShellState. A
 * DatabaseView is kept only while records are read, and is gone or closed before this code waits
 * for a key itself. After worksheets comes WorksheetPause, which also clears the screen for the
 * next menu.
 */
#include "shell/starting_individual.h"

#include <string>
#include <string_view>

#include "database/database_view.h"
#include "database/individual_summary.h"
#include "search/individual_search.h"
#include "search/search_form.h"
#include "shell/database_location.h"
#include "shell/dialog_row.h"
#include "shell/printed_jobs_line.h"
#include "shell/rin_batch_file.h"
#include "shell/title_screen.h"
#include "ui/console.h"
#include "ui/screen_colours.h"
#include "worksheet/device_sinks.h"
#include "worksheet/worksheet_writer.h"

namespace {

constexpr std::string_view kStartingTitle = "Identify Starting Individual";
constexpr int kStartingTop = 10;
constexpr int kStartingCentre = 34;
constexpr int kDialogRow = 18;
constexpr int kDialogColumn = 15;
constexpr int kMessageRow = 23;
constexpr std::string_view kDefaultBatchFile = "INPUT.RIN";
constexpr char kShade = static_cast<char>(178);

// The values are those ShowTextWindow leaves in `window.result`, so they must follow the order of
// kStartingItems. Return to System has no name here and falls to the default case of the menu's
// switch.
enum StartingItem {
  kItemKnowRin = 1,
  kItemSearch = 2,
  kItemFileInput = 3,
  kItemChangeOutput = 4,
};

constexpr std::string_view kStartingItems[kMenuItemCount] = {
    "1.  Know RIN",      "2.  Do not know RIN",  "3.  File input",
    "4.  Change output", "0.  Return to System",
};

void BlankRow(int row, int count) {
  MoveCursor(row, 1);
  SetNormalColours();
  WriteText(std::string(count, ' '));
}

// RINs count from 1, so the 0 that NextRin gives for an empty field or a word is refused here as
// well.
bool RinInRange(const ShellState& state, int32_t rin) {
  return rin >= 1 && rin <= state.settings.individualCount;
}

void WriteWorksheet(ShellState& state) {
  // The view lives only for this call, so it is gone before the caller's WorksheetPause waits for
  // a key.
  DatabaseView view(RunDatabaseDir(state.settings));
  WorksheetWriter(state.rin, state.individual, state.marriage, state.settings,
                  view, nullptr);
}

void ShowRangeMessage(const ShellState& state) {
  MoveCursor(kDialogRow, kDialogColumn);
  SetAlertColours();
  // FormatNumber puts a blank on both sides of a positive number, so the text has none before it:
  // 250 shows as "and 250 .".
  WriteText("RINs must be between 1 and" +
            FormatNumber(state.settings.individualCount) + ".  Hit <Enter>");
  // The shading is drawn in the title screen's 7 on 0, and covers both the question on row 17 and
  // this message on row 18.
  SetColours(7, 0);
  WaitKey();
  for (int row = 17; row <= 18; ++row) {
    MoveCursor(row, 1);
    WriteText(std::string(80, kShade));
  }
}

// Y or N to the question under the summary; other keys are ignored.
bool ConfirmIndividual(int32_t rin) {
  MoveCursor(kMessageRow, 1);
  SetAlertColours();
  WriteText("RIN =" + FormatNumber(rin) + " Is this the individual? (Y/N)");
  SetNormalColours();
  return WaitYesNo();
}

void KnowRin(ShellState& state) {
  SetNormalColours();
  MoveCursor(17, 33);
  state.rin = ReadNumber("Which RIN");
  if (!RinInRange(state, state.rin)) {
    ShowRangeMessage(state);
    return;
  }
  DrawSearchForm();
  {
    // The inner block ends the view before the confirmation waits for a key. WriteWorksheet then
    // opens a view of its own.
    DatabaseView view(RunDatabaseDir(state.settings));
    ReadIndividual(view, state.rin, state.individual);
    ShowIndividualSummary(view, kColours.normalFore, kColours.normalBack,
                          state.individual);
  }
  if (!ConfirmIndividual(state.rin)) return;
  WriteWorksheet(state);
  WorksheetPause();
}

void SearchStart(ShellState& state) {
  state.rin = 0;
  SearchIndividual(RunDatabaseDir(state.settings), state.rin,
                   kColours.normalFore, kColours.normalBack,
                   kColours.alertFore, kColours.alertBack, state.individual);
  // Three outcomes come back in the RIN: above 0 is an accepted match, 0 is no match, and a
  // negative value passes both branches and returns without a message.
  if (state.rin > 0) {
    WriteWorksheet(state);
    WorksheetPause();
  } else if (state.rin == 0) {
    MoveCursor(kMessageRow, 1);
    SetAlertColours();
    WriteText("No match found.  Hit <Enter>");
    WaitKey();
    // The message has 28 characters, so 29 blanks cover it.
    BlankRow(kMessageRow, 29);
  }
}

void ShowSkippedCount(const ShellState& state, int32_t skipped) {
  if (skipped == 0) return;
  MoveCursor(kMessageRow, 1);
  SetAlertColours();
  // The blanks around the numbers come from FormatNumber: 2 skipped of 250 reads " 2 RINs outside
  // 1 to 250 were skipped."
  WriteText(FormatNumber(skipped) + (skipped == 1 ? "RIN" : "RINs") +
            " outside 1 to" + FormatNumber(state.settings.individualCount) +
            (skipped == 1 ? "was" : "were") + " skipped.");
}

// One worksheet for each RIN of the file that names an individual, all read
// through one view of the database (which closes its files whenever a key
// is waited for: a deleted record's notice, a printer message) and, for the
// output file, written through one device for the batch.
void RunBatch(ShellState& state, const std::string& path) {
  DatabaseView view(RunDatabaseDir(state.settings));
  BatchOutput output(state.settings);
  RinBatchFile batch;
  OpenRinBatchFile(path, batch);
  WorksheetWork work;  // made once for the batch
  int32_t skipped = 0;
  int32_t rin = 0;
  while (NextRin(batch, rin)) {
    if (!RinInRange(state, rin)) {
      // A skipped RIN never reaches `state.rin`, which keeps the last one that was in range.
      ++skipped;
      continue;
    }
    state.rin = rin;
    WorksheetWriter(state.rin, state.individual, state.marriage,
                    state.settings, view, output.sink(), work);
  }
  // The output is finished and both the view and the batch file are closed by hand, because these
  // objects live to the end of the function and WorksheetPause waits for a key before that.
  output.Finish();
  CloseDatabaseView(view);
  CloseRinBatchFile(batch);
  ShowSkippedCount(state, skipped);
  WorksheetPause();
}

void FileInput(ShellState& state) {
  std::string answer = ReadDialogAnswer("Location and name of input file: ");
  if (answer.empty()) answer = std::string(kDefaultBatchFile);
  // The answer is appended to the database directory as typed, so a name with a directory in it is
  // taken from there and not from the current directory.
  const std::string path = std::string(RunDatabaseDir(state.settings)) + answer;
  // A pattern names no one file to read.
  const bool pattern = answer.find_first_of("*?") != std::string::npos;
  if (pattern || !FileExists(path)) {
    WriteAboutAnswer(answer, " doesn't exists.  Hit any key to continue.");
    WaitKey();
    BlankRow(kDialogRow, 80);
    return;
  }
  RunBatch(state, path);
}

}  // namespace

ShellStep StartingIndividualMenu(ShellState& state) {
  state.window.top = kStartingTop;
  state.window.left = MenuLeft(kStartingCentre, kStartingTitle);
  FillMenuItems(state, kStartingItems);
  ShowTitleScreen();
  // The window record is shared by the menus and may still hold the last choice, so the result
  // goes back to 1 before the menu is shown.
  state.window.result = 1;
  ShowTextWindow(state.window, state.menuItems, kStartingTitle,
                 state.menuFooter);
  switch (state.window.result) {
    case kItemKnowRin:
      KnowRin(state);
      break;
    case kItemSearch:
      SearchStart(state);
      break;
    case kItemFileInput:
      FileInput(state);
      break;
    case kItemChangeOutput:
      return StepOutput;
    default:
      // EndProgram does not come back, so the return below is reached only by the three items that
      // stay on this menu.
      EndProgram();
  }
  return StepStarting;
}

void WorksheetPause() {
  // Where the run's PDF jobs went, until the key.
  const std::string printed = PrintedJobsLine(TakePrintedPdfJobs(), 80);
  if (!printed.empty()) {
    // The row is blanked first because the line may be shorter than 80 characters. Without PDF
    // jobs row 25 stays as it was.
    BlankRow(25, 80);
    MoveCursor(25, 1);
    WriteText(printed);
  }
  MoveCursor(24, 35);
  SetAlertColours();
  WriteText("Hit <Enter>");
  WaitKey();
  // ClearScreen fills with the colours in effect, so the normal ones must be set before it or the
  // screen would take the alert colours.
  SetNormalColours();
  ClearScreen();
}
