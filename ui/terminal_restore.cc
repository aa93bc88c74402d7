// SPDX-License-Identifier: MIT
#include "ui/terminal_restore.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/print_command.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t keyReadActive = 0;
volatile sig_atomic_t restored = 0;
struct termios shellModes;
bool haveShellModes = false;
const char* resetStyle = nullptr;

// What endwin would send, prepared ahead so that a signal handler can
// restore the terminal with write() alone. Two copies, so that one can be
// rebuilt after a resize while the other is in force.
char restoreText[2][512];
volatile sig_atomic_t restoreLength[2] = {0, 0};
volatile sig_atomic_t restoreIndex = 0;

const char* Capability(const char* name) {
  char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return nullptr;
  return text;
}

// Appends a terminal string without its padding delays ("$<100/>").
void AppendUnpadded(std::string& out, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<' && std::strchr(p, '>') != nullptr) {
      p = std::strchr(p, '>');
      continue;
    }
    out.push_back(*p);
  }
}

// Async-signal-safe: puts the shell's modes back, ends a print command
// that is running and ends the process.
[[noreturn]] void EndAtOnce(int status) {
  if (!restored) {
    restored = 1;
    const int index = restoreIndex;
    ssize_t ignored = write(STDOUT_FILENO, restoreText[index],
                            static_cast<size_t>(restoreLength[index]));
    (void)ignored;
    if (haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
  }
  EndRunningPrintCommand();
  _exit(status);
}

void OnEndingSignal(int number) {
  if (keyReadActive) {
    pendingSignal = number;
    return;
  }
  EndAtOnce(128 + number);
}

// Every way out of the run passes here or through EndAtOnce.
void RestoreTerminal() {
  EndRunningPrintCommand();
  if (restored) return;
  sigset_t previous;
  BlockEndingSignals(previous);
  if (resetStyle != nullptr) putp(resetStyle);
  endwin();
  restored = 1;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

std::terminate_handler previousTerminate = nullptr;

void RestoreAndTerminate() {
  RestoreTerminal();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

bool IgnoredByCaller(int number) {
  struct sigaction current;
  return sigaction(number, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

}  // namespace

void SaveShellModes() {
  haveShellModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
}

void InstallTerminalRestore(const char* resetCursorStyle) {
  resetStyle = resetCursorStyle;
  RefreshRestoreText();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnEndingSignal;
  // One ending at a time: a second signal cannot cut the first short while
  // it waits for a print command to end.
  sigemptyset(&action.sa_mask);
  for (int number : kEndingSignals) sigaddset(&action.sa_mask, number);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR
  for (int number : kEndingSignals) {
    if (!IgnoredByCaller(number)) sigaction(number, &action, nullptr);
  }
  WatchTerminalWhilePrinting(STDIN_FILENO);
  std::atexit(RestoreTerminal);
  previousTerminate = std::set_terminate(RestoreAndTerminate);
}

void RefreshRestoreText() {
  std::string text;
  AppendUnpadded(text, Capability("sgr0"));
  if (const char* move = Capability("cup")) {
    AppendUnpadded(text, tiparm(move, LINES > 0 ? LINES - 1 : 0, 0));
  }
  AppendUnpadded(text, Capability("rmkx"));
  AppendUnpadded(text, Capability("cnorm"));
  AppendUnpadded(text, resetStyle);
  AppendUnpadded(text, Capability("rmcup"));
  const int next = 1 - restoreIndex;
  const size_t length = std::min(text.size(), sizeof restoreText[0]);
  std::memcpy(restoreText[next], text.data(), length);
  restoreLength[next] = static_cast<sig_atomic_t>(length);
  restoreIndex = next;
}

void BlockEndingSignals(sigset_t& previous) {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kEndingSignals) sigaddset(&set, number);
  sigaddset(&set, SIGWINCH);
  sigprocmask(SIG_BLOCK, &set, &previous);
}

void SetKeyReadActive(bool active) { keyReadActive = active ? 1 : 0; }

void EndIfSignalled() {
  if (pendingSignal) EndTerminalRun(128 + pendingSignal);
}

void EndTerminalRun(int status) {
  sigset_t previous;
  BlockEndingSignals(previous);  // no handler between endwin and exit
  RestoreTerminal();
  std::exit(status);
}
