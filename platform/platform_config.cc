// SPDX-License-Identifier: MIT
#include "platform/platform_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix_file_system.h"

namespace {

// Reads a small text file of settings into a PlatformConfig and gathers one message for each line
// it can't use. The environment gives the path, the opened file gives at most 64 KiB of text, and
// ParsePlatformConfig cuts that into lines for ApplyLine, which picks a setter by the key. The
// helpers that apply a line return an empty string for success or the bare problem, and the parser
// puts file name and line number in front. Setters write to the config after the value has proved
// good, so a bad line leaves earlier settings standing and a later good line replaces them.
constexpr size_t kLargestConfig = 64 * 1024;

// The result is a view into the caller's text, so it lives no longer than that text. Text of
// nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' is 0x50 and becomes 0x70,
    // 'p'.
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  }
  return true;
}

bool HasControlBytes(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20; the cast
    // lets UTF-8 paths through.
    uint8_t byte = static_cast<uint8_t>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
  }
  return false;
}

// Text as it may be printed: control bytes as \xNN.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      // The escape byte 0x1B becomes the four characters \x1B, which fit the buffer with their
      // ending zero.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

// Text from a line of the file as it may be quoted in a message.
std::string Shown(std::string_view text) {
  constexpr size_t kLongest = 60;
  // The limit counts the bytes before escaping, so an escape is never cut in half, though the
  // quoted text may come out longer than 60.
  if (text.size() <= kLongest) return Escaped(text);
  return Escaped(text.substr(0, kLongest)) + "...";
}

// An absolute host path from a value: "~" and "~/..." name the home
// directory. Empty (with `problem` set) when the value is no such path.
std::string HostDirectoryOf(std::string_view value, std::string& problem) {
  std::string path(value);
  // Another user's home, as in "~name/x", is not expanded; it fails the test for a leading slash
  // below.
  if (value == "~" || value.substr(0, 2) == "~/") {
    std::string home = HomeDirectory();
    if (home.empty()) {
      problem = "no home directory is known for \"~\"";
      return {};
    }
    // Dropping just the "~" keeps the slash: with home "/h", "~/genealogy" becomes "/h/genealogy".
    path = home + std::string(value.substr(1));
  }
  if (path.empty() || path[0] != '/') {
    problem = "\"" + Shown(value) + "\" is not an absolute path";
    return {};
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string SetDrive(std::string_view letter, std::string_view value,
                     PlatformConfig& config) {
  // Clearing bit 0x20 makes a small letter a capital: 'd', 0x64, becomes 'D', 0x44. A name that
  // isn't exactly one byte gives 0, which the range test refuses, as it does '1', which becomes
  // 0x11.
  char upper = letter.size() == 1 ? static_cast<char>(letter[0] & ~0x20) : 0;
  if (upper < 'A' || upper > 'Z') {
    return "\"" + Shown(letter) + "\" is not a drive letter";
  }
  // The range test above keeps this index within 0 to 25.
  std::string& root = config.drives.roots[upper - 'A'];
  // An empty value is no error: it unmaps the drive, even one mapped by default.
  if (value.empty()) {
    root.clear();
    return {};
  }
  std::string problem;
  std::string path = HostDirectoryOf(value, problem);
  if (!problem.empty()) {
    return "drive " + std::string(1, upper) + ": " + problem;
  }
  root = path;
  return {};
}

std::string SetPrinter(std::string_view value, PlatformConfig& config) {
  size_t space = value.find_first_of(" \t");
  std::string_view kind = value.substr(0, space);
  // What follows the first run of blanks stays in one piece, so "command lp -d Office" gives the
  // argument "lp -d Office", inner blanks and quotes included.
  std::string_view argument =
      space == std::string_view::npos ? "" : Trim(value.substr(space));
  PrinterTarget& printer = config.printer;
  if (SameWord(kind, "none")) {
    if (!argument.empty()) return "printer none takes nothing after it";
    printer.kind = PrinterKind::kNone;
    printer.target.clear();
    return {};
  }
  // The word "none" has already returned above, so kNone can stand for an unknown word here.
  PrinterKind newKind = SameWord(kind, "device")    ? PrinterKind::kDevice
                        : SameWord(kind, "command") ? PrinterKind::kCommand
                        : SameWord(kind, "file")    ? PrinterKind::kFile
                                                    : PrinterKind::kNone;
  if (newKind == PrinterKind::kNone) {
    return "printer \"" + Shown(kind) +
           "\" is not device, command, file or none";
  }
  if (argument.empty()) {
    return "printer " + std::string(kind) + " needs " +
           (newKind == PrinterKind::kCommand ? "a command" : "a path");
  }
  std::string target(argument);
  // A command is kept as written, with any "~" in it left alone; device and file targets must come
  // out as absolute paths.
  if (newKind != PrinterKind::kCommand) {
    std::string problem;
    target = HostDirectoryOf(argument, problem);
    if (!problem.empty()) {
      return "printer " + std::string(kind) + ": " + problem;
    }
  }
  // Kind and target change together and the other fields are left alone, so a "printer format" or
  // "paper" line works before or after this one.
  printer.kind = newKind;
  printer.target = target;
  return {};
}

// Whether the key is the two words, with any blanks between them.
bool KeyIs(std::string_view key, std::string_view first,
           std::string_view second) {
  // The first blank, space or tab, ends the first word and Trim drops the rest of the run, so
  // "Printer  Format" matches while "printerformat" does not.
  size_t space = key.find_first_of(" \t");
  if (space == std::string_view::npos) return false;
  return SameWord(key.substr(0, space), first) &&
         SameWord(Trim(key.substr(space)), second);
}

std::string SetPrinterFormat(std::string_view value, PlatformConfig& config) {
  PrinterFormat& format = config.printer.format;
  if (SameWord(value, "raw")) {
    format = PrinterFormat::kRaw;
  } else if (SameWord(value, "text")) {
    format = PrinterFormat::kText;
  } else if (SameWord(value, "pdf")) {
    format = PrinterFormat::kPdf;
  } else {
    return "printer format \"" + Shown(value) + "\" is not raw, text or pdf";
  }
  return {};
}

std::string SetFileEncoding(std::string_view value, PlatformConfig& config) {
  if (SameWord(value, "cp437")) {
    config.fileEncoding = FileEncoding::kCp437;
  } else if (SameWord(value, "utf-8") || SameWord(value, "utf8")) {
    config.fileEncoding = FileEncoding::kUtf8;
  } else {
    return "file encoding \"" + Shown(value) + "\" is not cp437 or utf-8";
  }
  return {};
}

std::string SetPaper(std::string_view value, PlatformConfig& config) {
  if (SameWord(value, "a4")) {
    config.printer.paper = PaperSize::kA4;
  } else if (SameWord(value, "letter")) {
    config.printer.paper = PaperSize::kLetter;
  } else {
    return "paper \"" + Shown(value) + "\" is not a4 or letter";
  }
  return {};
}

// Applies one line; returns the problem, or nothing when the line is good.
std::string ApplyLine(std::string_view line, PlatformConfig& config) {
  // This comes first so that no setting can store a control byte; a tab is allowed as a blank.
  if (HasControlBytes(line)) return "control characters in the line";
  // The first equals sign divides the line, so a value such as a command may hold more of them.
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return "\"" + Shown(line) + "\" is not a setting (KEY = VALUE)";
  }
  std::string_view key = Trim(line.substr(0, equals));
  std::string_view value = Trim(line.substr(equals + 1));
  if (SameWord(key, "printer")) return SetPrinter(value, config);
  if (KeyIs(key, "printer", "format")) return SetPrinterFormat(value, config);
  if (KeyIs(key, "file", "encoding")) return SetFileEncoding(value, config);
  if (SameWord(key, "paper")) return SetPaper(value, config);
  // The letter is whatever follows the word "drive"; the word alone has no blank and ends as an
  // unknown setting.
  size_t space = key.find_first_of(" \t");
  if (space != std::string_view::npos &&
      SameWord(key.substr(0, space), "drive")) {
    return SetDrive(Trim(key.substr(space)), value, config);
  }
  return "unknown setting \"" + Shown(key) + "\"";
}

// The whole file into `text`; returns the problem when it is no small
// regular file.
std::string ReadConfigText(int descriptor, std::string& text) {
  struct stat info;
  // Asking the open descriptor, not the path, makes sure that the file checked is the file read.
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    return "is not a regular file";
  }
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    // A signal may interrupt the read before any byte arrives; that is no failure, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::string("cannot be read: ") + std::strerror(errno);
    if (got == 0) return {};
    text.append(buffer, static_cast<size_t>(got));
    // Checking after each block keeps at most 4096 bytes beyond the limit in memory. A file of
    // exactly 65536 bytes still passes.
    if (text.size() > kLargestConfig) {
      return "is too large to be a configuration file";
    }
  }
}

}  // namespace

PaperSize PaperOfWidth(int widthMillimetres) {
  // Letter and Legal, the North American sizes, are 216 mm wide.
  return widthMillimetres == 216 ? PaperSize::kLetter : PaperSize::kA4;
}

PaperSize PaperOfLocale() {
#ifdef __GLIBC__
  // The environment's locale for LC_PAPER alone, apart from the program's
  // own locale.
  locale_t paper = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (paper == static_cast<locale_t>(0)) return PaperSize::kA4;
  // glibc gives the width in millimetres in place of the text pointer.
  auto width = static_cast<int>(reinterpret_cast<intptr_t>(
      ::nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
  ::freelocale(paper);
  return PaperOfWidth(width);
#else
  return PaperSize::kA4;
#endif
}

OutputForms OutputFormsOf(const PlatformConfig& config) {
  OutputForms forms;
  forms.printerFormat = config.printer.format;
  forms.paper = config.printer.paper;
  forms.fileEncoding = config.fileEncoding;
  return forms;
}

std::string PlatformConfigPath() {
  const char* named = std::getenv("LINDEN_CONFIG");
  if (named != nullptr && named[0] != '\0') return named;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative $XDG_CONFIG_HOME is passed over and the home directory is used.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/linden/linden.conf";
  }
  std::string home = HomeDirectory();
  if (home.empty()) return {};
  return home + "/.config/linden/linden.conf";
}

std::vector<std::string> LoadPlatformConfig(PlatformConfig& config) {
  const char* named = std::getenv("LINDEN_CONFIG");
  // This must stay the same test as in PlatformConfigPath, so that a file is required exactly when
  // the variable named it.
  bool mustExist = named != nullptr && named[0] != '\0';
  std::string path = PlatformConfigPath();
  if (path.empty()) return {};
  return LoadPlatformConfigFile(path, mustExist, config);
}

std::vector<std::string> LoadPlatformConfigFile(const std::string& path,
                                                bool mustExist,
                                                PlatformConfig& config) {
  std::string origin = Escaped(path);
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; ReadConfigText
  // then refuses it as not regular.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    // Being absent is the one failure forgiven: a default file that exists but can't be opened is
    // still reported.
    if (errno == ENOENT && !mustExist) return {};
    return {origin + ": cannot be read: " + std::strerror(errno)};
  }
  std::string text;
  std::string problem = ReadConfigText(descriptor, text);
  ::close(descriptor);
  // Text read before the problem is dropped unparsed, so the config stays as it was.
  if (!problem.empty()) return {origin + ": " + problem};
  return ParsePlatformConfig(text, origin, config);
}

std::vector<std::string> ParsePlatformConfig(std::string_view text,
                                             std::string_view origin,
                                             PlatformConfig& config) {
  std::vector<std::string> messages;
  // A UTF-8 byte order mark would otherwise become part of the first key or hide a leading '#'.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // On a last line without a newline, end + 1 would wrap to 0, nothing would be removed and the
    // loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank and comment lines are skipped, so the numbers match what an editor
    // shows.
    ++lineNumber;
    // The carriage return of a CR LF line has to go before ApplyLine, which would refuse it as a
    // control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    // A '#' starts a comment at the head of a line only; further on it belongs to the key or
    // value.
    if (line.empty() || line[0] == '#') continue;
    std::string problem = ApplyLine(line, config);
    if (!problem.empty()) {
      messages.push_back(std::string(origin) + ":" +
                         std::to_string(lineNumber) + ": " + problem);
    }
  }
  return messages;
}

void InstallDriveMap(const PlatformConfig& config, PosixFileSystem& files) {
  files.SetDrives(config.drives);
}
