// Placeholder until this part is written.
#include "shell/main_flow.h"

#include "shell/title_screen.h"
void RunMainFlow(std::string_view) { EndProgram(); }
