// SPDX-License-Identifier: MIT
// The packed dates of the database: 4 bytes (with the dual-year offset) or
// 3 (status dates).
#ifndef LINDEN_DATES_PAF_DATE_H_
#define LINDEN_DATES_PAF_DATE_H_

#include <array>
#include <cstdint>

using PafDate = std::array<uint8_t, 4>;
using PafStatusDate = std::array<uint8_t, 3>;

#endif  // LINDEN_DATES_PAF_DATE_H_
