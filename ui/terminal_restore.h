// SPDX-License-Identifier: MIT
// Giving the terminal back on every way out of a curses run: the normal
// end through endwin, an exit from anywhere, an uncaught exception, and the
// signals that end a run (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT). During a key
// read such a signal only cuts the wait short and the read ends the run;
// anywhere else the handler restores the terminal itself and ends at once.
// Every one of these ways out also ends a print command that is running.
#ifndef LINDEN_UI_TERMINAL_RESTORE_H_
#define LINDEN_UI_TERMINAL_RESTORE_H_

#include <signal.h>

// The terminal's modes as the shell left them; call before curses starts.
void SaveShellModes();
// After curses has started: installs the handlers (a signal the caller
// chose to ignore stays ignored) and prepares what a handler sends.
// `resetCursorStyle` is the terminal's cursor-style reset, or nullptr.
void InstallTerminalRestore(const char* resetCursorStyle);
// Prepares again what a handler sends, after the terminal was resized.
void RefreshRestoreText();

// Blocks the ending signals and SIGWINCH, keeping the previous mask.
void BlockEndingSignals(sigset_t& previous);
// Marks the span of a key read, in which a signal is only noted.
void SetKeyReadActive(bool active);
// Ends the run (status 128 + the signal) when a signal was noted.
void EndIfSignalled();

// Restores the terminal (once) and ends the run with the status.
[[noreturn]] void EndTerminalRun(int status);

#endif  // LINDEN_UI_TERMINAL_RESTORE_H_
