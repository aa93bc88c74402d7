// SPDX-License-Identifier: MIT
// The shell's handler for run-time errors, installed as the program-wide
// hook of platform/run_time_error.h. Printer time-out (24) and paper out
// (27) are shown to the user and then the failed output is tried again;
// every other error ends the program on the fatal error screen, with
// status 1.
#ifndef LINDEN_SHELL_ERROR_HANDLER_H_
#define LINDEN_SHELL_ERROR_HANDLER_H_

#include <cstdint>

#include "platform/run_time_error.h"

// Returns only for 24 and 27, after the user has pressed a key and the
// title screen has been drawn again; the caller then retries.
void ShowRunTimeError(int16_t number);

// Installs ShowRunTimeError as the run-time error hook.
void InstallShellErrorHandler();

#endif  // LINDEN_SHELL_ERROR_HANDLER_H_
