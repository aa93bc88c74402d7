#include "sheet/sheet_devices.h"

#include "platform/cp437.h"
#include "ui/console.h"

namespace {

// More waits than any error screen needs: the sheet is stuck.
constexpr int kMostWaits = 20;

}  // namespace

SilentConsole::SilentConsole() : previous_(InstalledConsoleDevice()) {
  InstallConsoleDevice(this);
}

SilentConsole::~SilentConsole() { InstallConsoleDevice(previous_); }

void SilentConsole::Present(const ScreenModel&) {}

KeyCode SilentConsole::ReadKey(const ScreenModel&) {
  lastScreen = SheetScreenText();
  if (++waits > kMostWaits) throw SheetStopped{1, lastScreen};
  return kKeyEnter;
}

KeyCode SilentConsole::PollKey(const ScreenModel&) { return kKeyNone; }

void SilentConsole::Bell() {}

void SilentConsole::Tone(int, int) {}

void SilentConsole::EndRun(int status) {
  throw SheetStopped{status != 0 ? status : 1, lastScreen};
}

CollectingPrinter::CollectingPrinter() : previous_(InstalledPrinter()) {
  InstallPrinter(this);
}

CollectingPrinter::~CollectingPrinter() { InstallPrinter(previous_); }

int16_t CollectingPrinter::Send(std::string_view bytes, size_t& taken) {
  bytes_.append(bytes);
  taken = bytes.size();
  return 0;
}

int16_t CollectingPrinter::EndJob() { return 0; }

std::string CollectingPrinter::Take() {
  std::string taken;
  taken.swap(bytes_);
  return taken;
}

std::string SheetBytesToUtf8(std::string_view bytes) {
  // Only the line ends and the form-feed lines the worksheet writes stay
  // control bytes; every other byte, a lone CR, LF or FF from the database
  // included, becomes its glyph.
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  size_t start = 0;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t keep = 0;
    if (bytes.substr(i, 2) == "\r\n") keep = 2;
    if (bytes.substr(i, 3) == "\f\r\n") keep = 3;
    if (keep == 0) {
      ++i;
      continue;
    }
    text += Cp437ToUtf8(bytes.substr(start, i - start));
    text.append(bytes.substr(i, keep));
    i += keep;
    start = i;
  }
  text += Cp437ToUtf8(bytes.substr(start));
  return text;
}

std::string SheetScreenText() {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line = ScreenRowText(row);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) {
      line.pop_back();
    }
    if (line.empty()) continue;
    text += SheetBytesToUtf8(line);
    text += '\n';
  }
  return text;
}
