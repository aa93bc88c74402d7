// SPDX-License-Identifier: MIT
// Running a print command: /bin/sh -c COMMAND in a process group of its
// own, with the job's bytes on its standard input, its output thrown away.
// A print command never outlives the job it was started for, nor the run.
#ifndef LINDEN_PLATFORM_PRINT_COMMAND_H_
#define LINDEN_PLATFORM_PRINT_COMMAND_H_

#include <cstdint>
#include <string>
#include <string_view>

// How long a print command's process group has between SIGTERM and
// SIGKILL when it is ended.
constexpr int32_t kPrintCommandGraceMilliseconds = 1000;

// True when the command read the whole job and exited with status 0 within
// the time allowed. A command that exits without reading all of its input
// has not printed the job. A command still running at the deadline, or
// when the watched terminal hangs up, is ended, and so is whatever it
// leaves running in its process group when it exits (see
// EndRunningPrintCommand). While the command runs, the program's signals
// are held back except while it sleeps waiting for the command; SIGPIPE
// never reaches the program.
bool RunPrintCommand(const std::string& command, std::string_view job,
                     int32_t timeoutMilliseconds);

// The terminal the run depends on: when it hangs up while a command runs,
// the command is ended as at the deadline (the run itself then ends at its
// next key read). Not called: no terminal is watched.
void WatchTerminalWhilePrinting(int descriptor);

// Ends the print command that is running, if any: SIGTERM to its process
// group, SIGKILL to what is left of it after the grace, and waits (a grace
// at most) for it to be gone. Async-signal-safe: every way out of the run
// calls it, the signal handlers included.
void EndRunningPrintCommand();

#endif  // LINDEN_PLATFORM_PRINT_COMMAND_H_
