// SPDX-License-Identifier: MIT
// Key lists for the search tests: typed text as keys, and lists joined
// with +.
#ifndef LINDEN_TESTS_KIT_KEYS_H_
#define LINDEN_TESTS_KIT_KEYS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/key_codes.h"

inline std::vector<KeyCode> Keys(std::string_view text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(static_cast<uint8_t>(c));
  return keys;
}

inline std::vector<KeyCode> operator+(std::vector<KeyCode> a,
                                      const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

#endif  // LINDEN_TESTS_KIT_KEYS_H_
