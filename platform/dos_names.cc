// SPDX-License-Identifier: MIT
#include "platform/dos_names.h"

namespace {

// Lower-case letters of code page 437 and their capitals.
constexpr uint8_t kAccentedPairs[][2] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

// Both parts are views into the caller's name, so they must not outlive it.
struct NameParts {
  std::string_view base;
  std::string_view extension;
};

// The dot belongs to neither part: "notes2.dat.bak" gives "notes2.dat" and "bak", and ".profile"
// gives an empty base.
NameParts SplitAtLastDot(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool SameDosChar(char a, char b) {
  return DosUpper(static_cast<uint8_t>(a)) == DosUpper(static_cast<uint8_t>(b));
}

bool MatchesPart(std::string_view pattern, std::string_view part) {
  size_t at = 0;
  for (char p : pattern) {
    // A star accepts whatever is left, even nothing, and the pattern after it is never read.
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;
      continue;
    }
    if (at >= part.size() || !SameDosChar(p, part[at])) return false;
    ++at;
  }
  // Characters left over mean no match: "?" takes only the first C of "CC".
  return at == part.size();
}

}  // namespace

uint8_t DosUpper(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 32);
  for (const auto& pair : kAccentedPairs) {
    if (pair[0] == byte) return pair[1];
  }
  return byte;
}

bool SameDosName(std::string_view a, std::string_view b) {
  // Folding turns one byte into one byte, so names of different length cannot be equal; this also
  // keeps b[i] in range.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameDosChar(a[i], b[i])) return false;
  }
  return true;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  NameParts wanted = SplitAtLastDot(pattern);
  NameParts actual = SplitAtLastDot(name);
  return MatchesPart(wanted.base, actual.base) &&
         MatchesPart(wanted.extension, actual.extension);
}
