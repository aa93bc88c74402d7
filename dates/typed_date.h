// SPDX-License-Identifier: MIT
// A date typed on the search form, encoded into the packed form of the
// database so that it can be compared byte for byte.
#ifndef LINDEN_DATES_TYPED_DATE_H_
#define LINDEN_DATES_TYPED_DATE_H_

#include <cstdint>
#include <string_view>

#include "dates/paf_date.h"

// `text` is not empty and has no trailing blanks. The fourth byte is 0.
PafDate EncodeTypedDate(std::string_view text);
// Up to 16 characters "0"/"1" (left-padded with "0") as a 16-bit word.
uint16_t BitsToWord(std::string_view bits);

#endif  // LINDEN_DATES_TYPED_DATE_H_
