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
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 4);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n\f", start);
    if (end == std::string_view::npos) end = bytes.size();
    text += Cp437ToUtf8(bytes.substr(start, end - start));
    if (end < bytes.size()) text += bytes[end];
    start = end + 1;
  }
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
