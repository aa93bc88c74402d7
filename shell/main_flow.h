// SPDX-License-Identifier: MIT
// The spine of the program: start-up and the fixed order of screens from
// the database location to the worksheets.
#ifndef LINDEN_SHELL_MAIN_FLOW_H_
#define LINDEN_SHELL_MAIN_FLOW_H_

#include <string_view>

// `argumentText` is the command-line text after the program name, leading
// blanks removed and a-z turned to A-Z; empty when there is none. Ends only
// through EndProgram.
[[noreturn]] void RunMainFlow(std::string_view argumentText);

#endif  // LINDEN_SHELL_MAIN_FLOW_H_
