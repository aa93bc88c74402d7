// SPDX-License-Identifier: MIT
#include "shell/config_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/run_time_error.h"
#include "ui/console.h"

namespace {

// Turns the printer settings into the lines of the configuration file and back. One table,
// kConfigLines, drives both directions: its row i describes line i, so the order of the rows is
// the file format. Saving formats the whole text first and then writes it through a second file
// and a rename. Loading collects the bytes, cuts them into lines and applies each line to its row.
// A field that does not parse leaves its setting alone, so the caller fills in the settings
// beforehand.
constexpr int kConfigLineCount = 12;
constexpr int kCodeCount = 5;
// Twenty characters, enough for a line without a single code; FormatCodeLine appends it whole and
// cuts off the surplus.
constexpr std::string_view kEmptyGroups = "\\   \\   \\   \\   \\   ";
// Twelve sound lines never come near this; the rest of a file is not read.
constexpr int64_t kConfigReadLimit = 64 * 1024;
constexpr int32_t kReadChunk = 4096;
constexpr char kEndOfText = 26;  // Ctrl-Z ends a DOS text file

using CodeList = std::array<uint8_t, kCodeCount>;

enum class LineKind {
  kFlag,    // one letter: `letter` for -1, "N" for 0
  kCount,   // a number 0 to 5
  kCodes,   // five groups of a backslash and three digits
  kNumber,  // a signed 16-bit number
};

struct ConfigLine {
  LineKind kind;
  int16_t RunSettings::*value;  // the flag, count or number; codes: count
  // Null except in kCodes rows, so only that case may use it.
  CodeList RunSettings::*codes;
  char letter;
};

// A kCodes row names the count a second time because saving needs it to know how many groups to
// fill. Loading such a line changes the codes and not the count, which has a line of its own.
constexpr ConfigLine kConfigLines[kConfigLineCount] = {
    {LineKind::kFlag, &RunSettings::compressed, nullptr, 'C'},
    {LineKind::kCount, &RunSettings::compressOnCount, nullptr, 0},
    {LineKind::kCodes, &RunSettings::compressOnCount,
     &RunSettings::compressOnCodes, 0},
    {LineKind::kCount, &RunSettings::compressOffCount, nullptr, 0},
    {LineKind::kCodes, &RunSettings::compressOffCount,
     &RunSettings::compressOffCodes, 0},
    {LineKind::kNumber, &RunSettings::topMargin, nullptr, 0},
    {LineKind::kNumber, &RunSettings::bottomMargin, nullptr, 0},
    {LineKind::kNumber, &RunSettings::leftMargin, nullptr, 0},
    {LineKind::kNumber, &RunSettings::rightMargin, nullptr, 0},
    {LineKind::kNumber, &RunSettings::paperHeight, nullptr, 0},
    {LineKind::kNumber, &RunSettings::paperWidth, nullptr, 0},
    {LineKind::kFlag, &RunSettings::printNotes, nullptr, 'Y'},
};

std::string FormatCodeLine(const CodeList& codes, int16_t count) {
  std::string line;
  // Keeps a count outside 0 to 5 from reading past the array.
  const int used = std::clamp<int>(count, 0, kCodeCount);
  for (int i = 0; i < used; ++i) {
    const std::string digits = std::to_string(codes[i]);
    // A code is a byte and has at most three digits, so the number of zeros can't go below 0.
    line += "\\" + std::string(3 - digits.size(), '0') + digits;
  }
  line += kEmptyGroups;
  // With the codes 7 and 27 the line is \007\027 plus twenty characters of empty groups, 28 in
  // all; the cut at 20 leaves three empty groups.
  line.resize(20);
  return line;
}

std::string FormatLine(const ConfigLine& row, const RunSettings& settings) {
  const int16_t value = settings.*row.value;
  switch (row.kind) {
    case LineKind::kFlag:
      return std::string(1, value == kTrue ? row.letter : 'N');
    case LineKind::kCodes:
      return FormatCodeLine(settings.*row.codes, value);
    default:
      return FormatNumber(value);
  }
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A whole signed decimal number between `low` and `high`, blanks around
// it allowed.
std::optional<int16_t> ParseNumber(std::string_view text, int low, int high) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Catches an empty line, a line of blanks and a sign with nothing after it.
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // The cap keeps a long row of digits from overflowing. It lies beyond the 16-bit limits that
    // the callers pass, so a capped number is still refused below.
    value = std::min<int64_t>(value * 10 + (c - '0'), 1'000'000);
  }
  // The sign goes on before the range test, so -32768 is accepted while 32768 is not.
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return static_cast<int16_t>(value);
}

// Three characters of a code group: the digits among blanks; all blanks
// read as 0.
std::optional<uint8_t> ParseCodeGroup(std::string_view group) {
  int value = 0;
  for (char c : group) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return static_cast<uint8_t>(value);
}

// Group i takes the characters 4i to 4i+3, and its first one, the place of the backslash, is not
// checked. A bad group costs only its own code: \300\027 leaves code 0 as it was, since 300 is no
// byte, and sets code 1 to 27. A group cut short ends the line, so \015\02 sets code 0 alone.
void ApplyCodeLine(std::string_view line, CodeList& codes) {
  for (int i = 0; i < kCodeCount; ++i) {
    const size_t end = 4 * (i + 1);
    if (line.size() < end) return;
    if (auto code = ParseCodeGroup(line.substr(end - 3, 3))) codes[i] = *code;
  }
}

void ApplyLine(const ConfigLine& row, std::string_view line,
               RunSettings& settings) {
  int16_t& value = settings.*row.value;
  switch (row.kind) {
    case LineKind::kFlag: {
      const std::string_view letter = TrimBlanks(line);
      // The comparison is exact, so a small letter or any further text leaves the flag as it was.
      if (letter == std::string_view(&row.letter, 1)) value = kTrue;
      if (letter == "N") value = kFalse;
      break;
    }
    case LineKind::kCount:
      value = ParseNumber(line, 0, kCodeCount).value_or(value);
      break;
    case LineKind::kCodes:
      ApplyCodeLine(line, settings.*row.codes);
      break;
    case LineKind::kNumber:
      value = ParseNumber(line, INT16_MIN, INT16_MAX).value_or(value);
      break;
  }
}

// The lines of a text, each ended by CR LF, CR or LF; a Ctrl-Z ends it.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // Without a mark `find` gives npos, and the whole text is kept.
  text = text.substr(0, text.find(kEndOfText));
  std::vector<std::string_view> lines;
  // Stopping at the twelfth line also keeps the index in ApplyConfigText inside kConfigLines. The
  // pieces are views, so `text` has to outlive them.
  while (!text.empty() && lines.size() < kConfigLineCount) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    size_t next = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
      ++next;
    }
    // The last line may have no line end; `next` is then one past the text and has to be cut back
    // before the prefix is removed.
    text.remove_prefix(std::min(next, text.size()));
  }
  return lines;
}

std::string ReadConfigBytes(FileHandle file) {
  std::string bytes;
  for (;;) {
    const int64_t offset = static_cast<int64_t>(bytes.size());
    if (offset >= kConfigReadLimit) break;
    bytes.resize(offset + kReadChunk);
    int32_t got = 0;
    RunWithRetry([&] {
      return Files().ReadAt(file, offset,
                            reinterpret_cast<uint8_t*>(bytes.data()) + offset,
                            kReadChunk, got);
    });
    bytes.resize(offset + got);
    // A short read means the end of the file. One of exactly 4096 bytes takes a second pass that
    // gets 0.
    if (got < kReadChunk) break;
  }
  return bytes;
}

}  // namespace

std::string FormatConfigFile(const RunSettings& settings) {
  std::string text;
  for (const ConfigLine& row : kConfigLines) {
    text += FormatLine(row, settings);
    text += "\r\n";
  }
  return text;
}

void ApplyConfigText(std::string_view text, RunSettings& settings) {
  const std::vector<std::string_view> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    ApplyLine(kConfigLines[i], lines[i], settings);
  }
}

void SaveConfigFile(std::string_view databaseDir, const RunSettings& settings) {
  // The new file is written whole beside the old one and then put in its
  // place, so a disk that fills up keeps the settings saved before.
  const std::string path =
      std::string(databaseDir) + std::string(kConfigFileName);
  const std::string fresh =
      std::string(databaseDir) + std::string(kNewConfigFileName);
  const std::string text = FormatConfigFile(settings);
  ScopedFile file;
  int16_t error = file.Open(fresh, FileMode::kWrite);
  if (error == 0) {
    int64_t written = 0;
    error = Files().WriteBytes(file.handle(), text, written);
    // Closed before the rename and the deletion, since some systems refuse both for an open file.
    file.Close();
    if (error == 0) error = Files().RenameFile(fresh, path);
    // Removes the unfinished file; the result is not looked at, so the first error is the one
    // reported.
    if (error != 0) Files().DeleteFile(fresh);
  }
  // Comes after the cleaning up because an error handler may throw, as StopSheet does.
  if (error != 0) HandleRunTimeError(error);
}

void LoadConfigFile(std::string_view databaseDir, RunSettings& settings) {
  const std::string path =
      std::string(databaseDir) + std::string(kConfigFileName);
  ScopedFile file;
  RunWithRetry([&] { return file.Open(path, FileMode::kRead); });
  const std::string bytes = ReadConfigBytes(file.handle());
  file.Close();
  ApplyConfigText(bytes, settings);
}
