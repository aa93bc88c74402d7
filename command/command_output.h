// SPDX-License-Identifier: MIT
// Standard output and standard error of the command-line programs, and
// how a program ends when its standard output goes away.
//
// A reader that goes away (`| head`) ends a program the way it ends cat:
// quietly, killed by SIGPIPE (status 141 in the shell), after the program's
// own clean-up. Any other failed write to standard output (a full disk, a
// closed descriptor) is told and gives status 1.
#ifndef LINDEN_COMMAND_COMMAND_OUTPUT_H_
#define LINDEN_COMMAND_COMMAND_OUTPUT_H_

#include <functional>
#include <iosfwd>
#include <string_view>

// Thrown through every stream operation on CommandOutput() when a write
// fails; `error` is the errno of the write.
struct OutputFailed {
  int error = 0;
};

// Standard output, written in blocks with write(2).
std::ostream& CommandOutput();
// Standard error, unbuffered. A message written here first takes away a
// progress line shown on the terminal (command/progress_line.h).
std::ostream& CommandMessages();

// Runs a program's work and returns its exit status. SIGPIPE is ignored
// while it runs, so that a reader going away is a failed write that
// unwinds the work (temporary files are removed), and so is SIGXFSZ, so
// that a file past the size limit fails with EFBIG; standard output is
// flushed at the end. Then a reader gone ends the process by SIGPIPE;
// another failure is told as "PROGRAM: cannot write to standard output:
// REASON" and gives status 1.
int RunCommand(std::string_view program, const std::function<int()>& work);

#endif  // LINDEN_COMMAND_COMMAND_OUTPUT_H_
