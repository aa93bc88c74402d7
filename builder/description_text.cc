// SPDX-License-Identifier: MIT
#include "builder/description_text.h"

#include "database/records.h"
#include "platform/cp437.h"

namespace {

// Breaks a database description into words and values, and turns UTF-8 text into code page 437
// bytes. The parsers report bad input by returning false, and those with an error parameter also
// put a message there that quotes the input. HexValue gives -1 for a character that is no hex
// digit, which both ParseNumber and DecodeText use as their test. Trim and Words return views into
// the caller's text, so that text must outlive them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  // Skipping to the next non-separator first means that runs of blanks, or blanks at either end,
  // give no empty words.
  while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Decimal, or hexadecimal after 0x; at most 32 bits.
bool ParseNumber(std::string_view word, uint32_t& value) {
  int base = 10;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  // Ten characters hold the largest decimal value, 4294967295, and keep the sum far inside 64
  // bits: ten hex digits need only 40.
  if (word.empty() || word.size() > 10) return false;
  uint64_t total = 0;
  for (char c : word) {
    int digit = HexValue(c);
    // HexValue also accepts a to f, so in base 10 the comparison with the base is what refuses
    // "1a".
    if (digit < 0 || digit >= base) return false;
    total = total * base + digit;
  }
  if (total > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(total);
  return true;
}

bool ParseRin(std::string_view word, int32_t& rin, std::string& error) {
  uint32_t value = 0;
  if (!ParseNumber(word, value) || value > 32767) {
    error = "\"" + std::string(word) + "\" is not a number from 0 to 32767";
    return false;
  }
  rin = static_cast<int32_t>(value);
  return true;
}

// UTF-8 text as code page 437 bytes, with \xNN and \\ escapes.
bool DecodeText(std::string_view utf8, std::string& text, std::string& error) {
  // Conversion comes before the escapes are decoded, so a zero byte written as \x00 is not
  // mistaken for a character that failed to convert.
  std::string cp437 = Utf8ToCp437(utf8, '\0');
  if (cp437.find('\0') != std::string::npos) {
    error = "\"" + std::string(utf8) +
            "\" holds a character that code page 437 lacks";
    return false;
  }
  text.clear();
  for (size_t i = 0; i < cp437.size(); ++i) {
    if (cp437[i] != '\\') {
      text += cp437[i];
    } else if (i + 1 < cp437.size() && cp437[i + 1] == '\\') {
      text += '\\';
      ++i;
    } else if (i + 3 < cp437.size() && cp437[i + 1] == 'x' &&
               HexValue(cp437[i + 2]) >= 0 && HexValue(cp437[i + 3]) >= 0) {
      // The digits 4 and 1 give 4 * 16 + 1 = 65, the byte for A.
      text += static_cast<char>(HexValue(cp437[i + 2]) * 16 +
                                HexValue(cp437[i + 3]));
      i += 3;
    } else {
      error = "bad escape in \"" + std::string(utf8) + "\" (use \\xNN or \\\\)";
      return false;
    }
  }
  return true;
}

bool DecodeNameText(std::string_view utf8, std::string& text,
                    std::string& error) {
  if (!DecodeText(utf8, text, error)) return false;
  // The length is taken after decoding, so \x81 counts as one byte and not four.
  if (text.size() > static_cast<size_t>(kNameTextSize)) {
    error = "\"" + std::string(utf8) + "\" is longer than 17 characters";
    return false;
  }
  return true;
}
