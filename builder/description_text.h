// SPDX-License-Identifier: MIT
// The small text pieces of a database description: words, numbers, and
// UTF-8 values turned into code page 437 with their escapes.
#ifndef LINDEN_BUILDER_DESCRIPTION_TEXT_H_
#define LINDEN_BUILDER_DESCRIPTION_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Without leading and trailing blanks, tabs and carriage returns.
std::string_view Trim(std::string_view text);
// A-Z folded to a-z.
std::string Lower(std::string_view text);
// The blank- or tab-separated words.
std::vector<std::string_view> Words(std::string_view text);
// Decimal, or hexadecimal after 0x; false unless it fits 32 bits.
bool ParseNumber(std::string_view word, uint32_t& value);
// A RIN or MarriageRef, 0 to 32767.
bool ParseRin(std::string_view word, int32_t& rin, std::string& error);
// UTF-8 text as code page 437 bytes, \xNN as the byte NN and \\ as a
// backslash; false for a character code page 437 lacks or a bad escape.
bool DecodeText(std::string_view utf8, std::string& text, std::string& error);
// DecodeText, and at most 17 bytes as a name entry holds.
bool DecodeNameText(std::string_view utf8, std::string& text,
                    std::string& error);

#endif  // LINDEN_BUILDER_DESCRIPTION_TEXT_H_
