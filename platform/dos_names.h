// SPDX-License-Identifier: MIT
// DOS file names in code page 437: case folding and the find-first
// wildcard match (* and ?), with name and extension compared separately.
#ifndef LINDEN_PLATFORM_DOS_NAMES_H_
#define LINDEN_PLATFORM_DOS_NAMES_H_

#include <cstdint>
#include <string_view>

// The upper-case form of a code-page-437 byte: a-z, and the accented
// letters that have a capital in the code page (é -> É, ñ -> Ñ, ...).
uint8_t DosUpper(uint8_t byte);
// True when the two names are equal without regard to case.
bool SameDosName(std::string_view a, std::string_view b);
// True when the name holds * or ?.
bool HasWildcards(std::string_view name);
// True when `name` matches `pattern`. Both are split at their last dot into
// a name part and an extension part (no dot: an empty extension), and each
// part is compared on its own: * matches the rest of its part, ? one
// character or nothing at the end of its part, any other character itself
// without regard to case.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

#endif  // LINDEN_PLATFORM_DOS_NAMES_H_
