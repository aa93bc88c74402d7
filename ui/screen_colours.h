// SPDX-License-Identifier: MIT
// The colours of the run: normal text light grey on blue, messages and
// questions yellow on red.
#ifndef LINDEN_UI_SCREEN_COLOURS_H_
#define LINDEN_UI_SCREEN_COLOURS_H_

#include <cstdint>

struct ScreenColours {
  int16_t normalFore;
  int16_t normalBack;
  int16_t alertFore;
  int16_t alertBack;
};

inline constexpr ScreenColours kColours{7, 1, 14, 4};

// Where the printer messages are written.
inline constexpr int kPrinterMessageRow = 1;
inline constexpr int kPrinterMessageColumn = 1;

void SetNormalColours();
void SetAlertColours();

#endif  // LINDEN_UI_SCREEN_COLOURS_H_
