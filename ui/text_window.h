// SPDX-License-Identifier: MIT
// Framed text windows and menus: one record describes where a window
// stands, its frame and colours and what happens after drawing; one
// operation draws it and, for a menu, lets the user pick an item.
#ifndef LINDEN_UI_TEXT_WINDOW_H_
#define LINDEN_UI_TEXT_WINDOW_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum TextWindowMode : int16_t {
  ModeDraw = 0,    // draw and return
  ModeAnyKey = 1,  // draw, then wait for one key
  ModeMenu = 2,    // draw, then run the menu
};

enum TextWindowEdge : int16_t {
  EdgeBlank = 0,
  EdgeSingle = 1,
  EdgeDouble = 2,
};

// Rows and columns are 1-based screen positions of the top-left border
// cell; colours are PC text colours (fore 0-15, back 0-7).
struct TextWindow {
  int16_t mode = ModeDraw;  // any value but 1 or 2 draws only
  int16_t edgeType = EdgeBlank;
  int16_t top = 1;
  int16_t left = 1;
  int16_t frameFore = 7;
  int16_t frameBack = 0;
  int16_t textFore = 7;
  int16_t textBack = 0;
  int16_t selectFore = 0;
  int16_t selectBack = 7;
  int16_t titleFore = 7;
  int16_t titleBack = 0;
  int16_t footerFore = 7;
  int16_t footerBack = 0;
  // Menu: on entry the item highlighted first (used when 1..n-1, else 1);
  // on return the chosen item 1..n, or -1 for Esc. Any-key: the key code.
  // Draw: 0.
  int16_t result = 0;
};
static_assert(sizeof(TextWindow) == 15 * sizeof(int16_t));

// Draws the window around `items` (n >= 1, numbered from 1), as wide as
// the longest item, with the title over the top border and the footer over
// the bottom one (empty ones are not drawn), then runs the mode. Only
// `window.result` is written; the cursor goes back where it was, hidden.
// A window without items, off the screen, with an unknown edge type or
// (as a menu) with an item that finds no hot key ends the program.
void ShowTextWindow(TextWindow& window, std::span<const std::string> items,
                    std::string_view title, std::string_view footer);

#endif  // LINDEN_UI_TEXT_WINDOW_H_
