// SPDX-License-Identifier: MIT
// Typed-date encoding and packed-date text on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dates/packed_date.h"
#include "dates/typed_date.h"

// Uses the same input twice: its first bytes as packed dates, then the whole input as typed text,
// aborting when a result breaks one of the rules checked here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4) {
    PafDate date{data[0], data[1], data[2], data[3]};
    std::string text = FormatPafDate(date);
    if (text.empty() || text[0] != ' ') std::abort();
    PafStatusDate status{data[0], data[1], data[2]};
    if (FormatPafDate(status).empty()) std::abort();
  }
  std::string typed(reinterpret_cast<const char*>(data), size);
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  // Typed text made of blanks alone is empty by now and is not encoded.
  if (!typed.empty()) {
    PafDate encoded = EncodeTypedDate(typed);
    if (encoded[3] != 0) std::abort();
    FormatPafDate(encoded);
  }
  return 0;
}
