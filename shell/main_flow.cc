// SPDX-License-Identifier: MIT
#include "shell/main_flow.h"

#include <string>

#include "shell/database_location.h"
#include "shell/error_handler.h"
#include "shell/output_menu.h"
#include "shell/printer_settings.h"
#include "shell/shell_state.h"
#include "shell/starting_individual.h"

namespace {

// Runs the program as a loop over steps: each screen works on the one ShellState and its result
// names the next step. A failed validation leads back to the location menu, while the printer menu
// goes on to the starting individual.
ShellStep RunStep(ShellStep step, ShellState& state) {
  switch (step) {
    case StepLocation:
      DatabaseLocationMenu(state);
      return StepValidation;
    case StepValidation:
      return ValidateDatabase(state) ? StepOutput : StepLocation;
    case StepOutput:
      return OutputMenu(state);
    case StepPrinter:
      PrinterSettingsMenu(state);
      return StepStarting;
    case StepStarting:
      return StartingIndividualMenu(state);
  }
  return StepLocation;
}

}  // namespace

void RunMainFlow(std::string_view argumentText) {
  InstallShellErrorHandler();
  ShellState state;  // lives as long as the run
  InitShellState(state);
  ShellStep step = StepLocation;
  // A directory given on the command line skips the menu but not the validation.
  if (!argumentText.empty()) {
    state.databaseDir = std::string(argumentText);
    step = StepValidation;
  }
  // No step ends the loop; the program leaves through EndProgram inside a screen.
  for (;;) step = RunStep(step, state);
}
