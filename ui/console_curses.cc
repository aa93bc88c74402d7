// SPDX-License-Identifier: MIT
#include "ui/console_curses.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp437.h"
#include "ui/console.h"
#include "ui/console_device.h"
#include "ui/terminal_codes.h"
#include "ui/terminal_restore.h"

namespace {

// ------------------------------------------------- the terminal's state

// What the terminal shows of the cursor; -1 while unknown.
struct CursorState {
  int visible = -1;
  int tall = -1;
};

struct Terminal {
  ColourDepth depth = ColourDepth::kMonochrome;
  TerminalKeyCodes named;
  // The cursor shapes (DECSCUSR), when the terminal has them.
  const char* setCursorStyle = nullptr;
  const char* resetCursorStyle = nullptr;
  bool tooSmall = false;
  bool paintedValid = false;  // painted[] is what the terminal shows
  ScreenCell painted[kScreenRows][kScreenColumns];
  CursorState cursor;
};

Terminal terminal;

const char* Capability(const char* name) {
  char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return nullptr;
  return text;
}

// --------------------------------------------------------------- drawing

void DrawCell(int row, int column, ScreenCell cell) {
  const CellStyle style = StyleOfAttribute(cell.attribute, terminal.depth);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.reverse) attributes |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(cell.code)), 0};
  cchar_t character;
  setcchar(&character, text, attributes, style.pair, nullptr);
  // The bottom-right cell reports an error although it is drawn.
  mvadd_wch(row, column, &character);
}

bool SameCell(ScreenCell a, ScreenCell b) {
  return a.code == b.code && a.attribute == b.attribute;
}

void PaintCells(const ScreenModel& screen) {
  if (!terminal.paintedValid) {
    erase();
    clearok(curscr, TRUE);
  }
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const ScreenCell cell = screen.cells[row][column];
      if (terminal.paintedValid &&
          SameCell(cell, terminal.painted[row][column])) {
        continue;
      }
      DrawCell(row, column, cell);
      terminal.painted[row][column] = cell;
    }
  }
  terminal.paintedValid = true;
}

void WriteStyle(const char* text) {
  if (text == nullptr) return;
  ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
  (void)ignored;
}

// DOS cursors run from a first to a last scan line of 0-7: two lines at
// the bottom is the thin cursor, more is the tall one.
void PlaceCursor(const ScreenModel& screen) {
  const bool visible = screen.cursorVisible != 0;
  const bool tall = screen.cursorEnd - screen.cursorStart >= 3;
  if (visible) move(screen.cursorRow - 1, screen.cursorColumn - 1);
  refresh();
  const bool styled = terminal.setCursorStyle != nullptr;
  const int wanted = !visible ? 0 : (tall && !styled) ? 2 : 1;
  if (wanted != terminal.cursor.visible) {
    curs_set(wanted);
    terminal.cursor.visible = wanted;
    terminal.cursor.tall = -1;  // showing it may reset the shape
  }
  if (visible && styled && static_cast<int>(tall) != terminal.cursor.tall) {
    WriteStyle(tiparm(terminal.setCursorStyle, tall ? 2 : 4));
    terminal.cursor.tall = tall;
  }
}

void PresentModel(const ScreenModel& screen) {
  if (terminal.tooSmall) return;
  PaintCells(screen);
  PlaceCursor(screen);
}

// Words of the text in lines of at most `width` characters.
void DrawWrapped(std::string_view text, int width) {
  int row = 0;
  while (!text.empty() && row < LINES) {
    size_t length = std::min<size_t>(text.size(), width);
    if (length < text.size()) {
      size_t blank = text.substr(0, length + 1).rfind(' ');
      if (blank != std::string_view::npos && blank > 0) length = blank;
    }
    mvaddnstr(row++, 0, text.data(), static_cast<int>(length));
    text.remove_prefix(length);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

void ShowTooSmall() {
  std::string text =
      "Linden needs a terminal of at least 80 x 25 characters; this one is " +
      std::to_string(COLS) + " x " + std::to_string(LINES) +
      ". Enlarge the window.";
  attrset(A_NORMAL);
  erase();
  DrawWrapped(text, COLS > 0 ? COLS : 1);
  refresh();
  curs_set(0);
  terminal.cursor.visible = 0;
}

void CheckSize() {
  terminal.tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
  terminal.paintedValid = false;
  RefreshRestoreText();
  if (terminal.tooSmall) ShowTooSmall();
}

// ---------------------------------------------------------------- input

enum class Input { kNothing, kKey, kResize };

// The terminal is gone (hung up, closed): nothing more can be read.
[[noreturn]] void EndForLostTerminal() { EndTerminalRun(128 + SIGHUP); }

Input TakeInput(int status, wint_t value, KeyCode& key) {
  if (status == KEY_CODE_YES && value == KEY_RESIZE) {
    CheckSize();
    return Input::kResize;
  }
  key = status == KEY_CODE_YES ? KeyFromFunctionKey(value, terminal.named)
                               : KeyFromCharacter(value);
  if (key == kKeyNone) {
    if (status != KEY_CODE_YES) beep();  // a character without a PC byte
    return Input::kNothing;
  }
  return terminal.tooSmall ? Input::kNothing : Input::kKey;
}

// Sleeps until the keyboard has something, with the ending signals let
// through for exactly that wait. Returns false when a signal came first.
bool WaitForKeyboard(const sigset_t& waitMask) {
  pollfd keyboard{STDIN_FILENO, POLLIN, 0};
  int ready = ppoll(&keyboard, 1, nullptr, &waitMask);
  if (ready < 0) {
    if (errno == EINTR) return false;
    EndForLostTerminal();
  }
  if (keyboard.revents & (POLLHUP | POLLERR | POLLNVAL)) EndForLostTerminal();
  return true;
}

// One input, waiting for it. The ending signals stay blocked except while
// the process sleeps, so none can slip in between a check and the wait.
Input WaitInput(KeyCode& key) {
  sigset_t previous;
  BlockEndingSignals(previous);
  SetKeyReadActive(true);
  Input input = Input::kNothing;
  while (input == Input::kNothing) {
    EndIfSignalled();
    wint_t value = 0;
    nodelay(stdscr, TRUE);
    int status = wget_wch(stdscr, &value);
    if (status == ERR) {
      if (!WaitForKeyboard(previous)) continue;
      // Something is there: read it with the signals let through, so that
      // an incomplete sequence cannot hold the program.
      nodelay(stdscr, FALSE);
      sigprocmask(SIG_SETMASK, &previous, nullptr);
      status = wget_wch(stdscr, &value);
      const int error = errno;
      BlockEndingSignals(previous);
      if (status == ERR) {
        if (error == EINTR) continue;
        EndForLostTerminal();
      }
    }
    input = TakeInput(status, value, key);
  }
  // A signal that came while they were blocked lands here, as a request.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  EndIfSignalled();
  SetKeyReadActive(false);
  return input;
}

bool TerminalHungUp() {
  pollfd keyboard{STDIN_FILENO, POLLIN, 0};
  return poll(&keyboard, 1, 0) > 0 &&
         (keyboard.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

Input PeekInput(KeyCode& key) {
  EndIfSignalled();
  wint_t value = 0;
  nodelay(stdscr, TRUE);
  int status = wget_wch(stdscr, &value);
  if (status == ERR) {
    if (TerminalHungUp()) EndForLostTerminal();
    return Input::kNothing;
  }
  return TakeInput(status, value, key);
}

// ------------------------------------------------------------ the device

class CursesConsole : public ConsoleDevice {
 public:
  void Present(const ScreenModel& screen) override { PresentModel(screen); }

  KeyCode ReadKey(const ScreenModel& screen) override {
    PresentModel(screen);
    for (;;) {
      KeyCode key = kKeyNone;
      Input input = WaitInput(key);
      if (input == Input::kKey) return key;
      if (input == Input::kResize) PresentModel(screen);
    }
  }

  KeyCode PollKey(const ScreenModel& screen) override {
    PresentModel(screen);
    KeyCode key = kKeyNone;
    Input input = PeekInput(key);
    if (input == Input::kResize) PresentModel(screen);
    return input == Input::kKey ? key : kKeyNone;
  }

  void Bell() override { beep(); }
  void Tone(int, int) override { beep(); }
  [[noreturn]] void EndRun(int status) override { EndTerminalRun(status); }
};

// ------------------------------------------------------------- start-up

std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    out.push_back(c >= 32 && c < 127 ? c : '?');
  }
  return out;
}

bool CheckTerminal(std::string& reason) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    reason = "standard input and output must be a terminal";
    return false;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    reason = "TERM is not set; set it to the type of your terminal";
    return false;
  }
  const std::string name = Printable(type);
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    reason = "the terminal type '" + name + "' is not known here";
    return false;
  }
  const bool addressable = Capability("cup") != nullptr;
  del_curterm(cur_term);
  if (!addressable || std::string_view(type) == "dumb") {
    reason = "the terminal type '" + name + "' cannot move its cursor";
    return false;
  }
  return true;
}

bool IsUtf8Locale() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

bool ChooseUtf8Locale(std::string& reason) {
  std::setlocale(LC_ALL, "");
  if (IsUtf8Locale()) return true;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && IsUtf8Locale()) {
    return true;
  }
  reason = "no UTF-8 locale is available (not even C.UTF-8)";
  return false;
}

void StartColours() {
  if (!has_colors() || start_color() != OK) return;
  terminal.depth = ColourDepthOf(COLORS, COLOR_PAIRS);
  for (int pair = 1;; ++pair) {
    int fore = 0;
    int back = 0;
    if (!PairColours(pair, terminal.depth, fore, back)) break;
    init_pair(static_cast<short>(pair), CursesColour(fore, terminal.depth),
              CursesColour(back, terminal.depth));
  }
}

// A key the terminal reports under an extended name such as "kLFT5".
int NamedKey(const char* name) {
  const char* text = Capability(name);
  if (text == nullptr) return -1;
  int code = key_defined(text);
  return code > 0 ? code : -1;
}

void LookUpNamedKeys() {
  terminal.named.ctrlLeft = NamedKey("kLFT5");
  terminal.named.ctrlRight = NamedKey("kRIT5");
  terminal.named.ctrlHome = NamedKey("kHOM5");
  terminal.named.ctrlEnd = NamedKey("kEND5");
}

// Ctrl-S and Ctrl-Q are keys of the program (Ctrl-Q starts the field
// editor's blank-to-end), not the terminal's flow control.
void TakeFlowControlKeys() {
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

bool StartCurses(std::string& reason) {
  SaveShellModes();
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    reason = "the terminal could not be started";
    return false;
  }
  cbreak();  // Ctrl-C stays a signal, so it ends the run from anywhere
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  TakeFlowControlKeys();
  StartColours();
  LookUpNamedKeys();
  terminal.setCursorStyle = Capability("Ss");
  terminal.resetCursorStyle = Capability("Se");
  return true;
}

void WaitUntilLargeEnough() {
  while (terminal.tooSmall) {
    KeyCode ignored = kKeyNone;
    WaitInput(ignored);
  }
}

}  // namespace

ConsoleDevice* StartCursesConsole(std::string& reason) {
  if (!ChooseUtf8Locale(reason) || !CheckTerminal(reason) ||
      !StartCurses(reason)) {
    return nullptr;
  }
  InstallTerminalRestore(terminal.resetCursorStyle);
  CheckSize();
  WaitUntilLargeEnough();
  static CursesConsole console;
  return &console;
}
