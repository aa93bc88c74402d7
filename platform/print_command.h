// Running a print command: /bin/sh -c COMMAND with the job's bytes on its
// standard input, its output thrown away.
#ifndef LINDEN_PLATFORM_PRINT_COMMAND_H_
#define LINDEN_PLATFORM_PRINT_COMMAND_H_

#include <cstdint>
#include <string>
#include <string_view>

// True when the command ran and exited with status 0 within the time
// allowed; a command still running then is killed with everything it
// started. SIGPIPE never reaches the program.
bool RunPrintCommand(const std::string& command, std::string_view job,
                     int32_t timeoutMilliseconds);

#endif  // LINDEN_PLATFORM_PRINT_COMMAND_H_
