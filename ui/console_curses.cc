#include "ui/console_curses.h"

#include <curses.h>
#include <fcntl.h>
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
#include <exception>
#include <string_view>

#include "platform/cp437.h"
#include "ui/console.h"
#include "ui/console_device.h"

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
  const char* setCursorStyle = nullptr;    // DECSCUSR, when the terminal has it
  const char* resetCursorStyle = nullptr;
  bool tooSmall = false;
  bool paintedValid = false;               // painted[] matches the terminal
  ScreenCell painted[kScreenRows][kScreenColumns];
  CursorState cursor;
};

Terminal terminal;

// ------------------------------------------------------------- signals

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t keyReadActive = 0;
volatile sig_atomic_t restored = 0;
struct termios shellModes;
bool haveShellModes = false;

// What endwin would send, prepared ahead so that a signal handler can
// restore the terminal with write() alone. Two copies, so that one can be
// rebuilt after a resize while the other is in force.
char emergencyText[2][512];
volatile sig_atomic_t emergencyLength[2] = {0, 0};
volatile sig_atomic_t emergencyIndex = 0;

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

void PrepareEmergencyText() {
  std::string text;
  AppendUnpadded(text, Capability("sgr0"));
  if (const char* move = Capability("cup")) {
    AppendUnpadded(text, tiparm(move, LINES > 0 ? LINES - 1 : 0, 0));
  }
  AppendUnpadded(text, Capability("rmkx"));
  AppendUnpadded(text, Capability("cnorm"));
  AppendUnpadded(text, terminal.resetCursorStyle);
  AppendUnpadded(text, Capability("rmcup"));
  const int next = 1 - emergencyIndex;
  const size_t length = std::min(text.size(), sizeof emergencyText[0]);
  std::memcpy(emergencyText[next], text.data(), length);
  emergencyLength[next] = static_cast<sig_atomic_t>(length);
  emergencyIndex = next;
}

// Async-signal-safe: puts the shell's modes back and ends the process.
[[noreturn]] void EndAtOnce(int status) {
  if (!restored) {
    restored = 1;
    const int index = emergencyIndex;
    ssize_t ignored = write(STDOUT_FILENO, emergencyText[index],
                            static_cast<size_t>(emergencyLength[index]));
    (void)ignored;
    if (haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
  }
  _exit(status);
}

// During a key read the signal only interrupts the wait, and the read
// ends the run through endwin; anywhere else (drawing, a printer that
// does not answer) the handler restores the terminal itself.
void OnEndingSignal(int number) {
  if (keyReadActive) {
    pendingSignal = number;
    return;
  }
  EndAtOnce(128 + number);
}

void BlockEndingSignals(sigset_t& previous) {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kEndingSignals) sigaddset(&set, number);
  sigaddset(&set, SIGWINCH);
  sigprocmask(SIG_BLOCK, &set, &previous);
}

void RestoreTerminal() {
  if (restored) return;
  sigset_t previous;
  BlockEndingSignals(previous);
  if (terminal.resetCursorStyle != nullptr) putp(terminal.resetCursorStyle);
  endwin();
  restored = 1;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void EndRunNow(int status) {
  sigset_t previous;
  BlockEndingSignals(previous);  // no handler between endwin and exit
  RestoreTerminal();
  std::exit(status);
}

std::terminate_handler previousTerminate = nullptr;

void RestoreAndTerminate() {
  RestoreTerminal();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void InstallSignalHandlers() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR
  for (int number : kEndingSignals) {
    // A signal the caller chose to ignore (nohup) stays ignored.
    struct sigaction current;
    if (sigaction(number, nullptr, &current) == 0 &&
        current.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(number, &action, nullptr);
  }
  std::atexit(RestoreTerminal);
  previousTerminate = std::set_terminate(RestoreAndTerminate);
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
  PrepareEmergencyText();
  if (terminal.tooSmall) ShowTooSmall();
}

// ---------------------------------------------------------------- input

enum class Input { kNothing, kKey, kResize };

[[noreturn]] void EndForSignal() { EndRunNow(128 + pendingSignal); }

// The terminal is gone (hung up, closed): nothing more can be read.
[[noreturn]] void EndForLostTerminal() { EndRunNow(128 + SIGHUP); }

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
  keyReadActive = 1;
  Input input = Input::kNothing;
  while (input == Input::kNothing) {
    if (pendingSignal) EndForSignal();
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
  if (pendingSignal) EndForSignal();
  keyReadActive = 0;
  return input;
}

bool TerminalHungUp() {
  pollfd keyboard{STDIN_FILENO, POLLIN, 0};
  return poll(&keyboard, 1, 0) > 0 &&
         (keyboard.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

Input PeekInput(KeyCode& key) {
  if (pendingSignal) EndForSignal();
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
  [[noreturn]] void EndRun(int status) override { EndRunNow(status); }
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

bool StartCurses(std::string& reason) {
  haveShellModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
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
  InstallSignalHandlers();
  CheckSize();
  WaitUntilLargeEnough();
  static CursesConsole console;
  return &console;
}
