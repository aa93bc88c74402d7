// SPDX-License-Identifier: MIT
#include "ui/terminal_codes.h"

#include <curses.h>

#include <set>
#include <utility>

#include "gtest/gtest.h"
#include "ui/key_codes.h"

namespace {

class TerminalCodesTest : public ::testing::Test {
 protected:
  // Codes as a terminal with Ctrl-arrows, Ctrl-Home and Ctrl-End reports
  // them under its extended names.
  TerminalKeyCodes named_{560, 575, 535, 530};
};

TEST_F(TerminalCodesTest, FunctionKeysGivePcScanCodes) {
  const std::pair<int, KeyCode> cases[] = {
      {KEY_UP, 18432},        {KEY_DOWN, 20480},     {KEY_LEFT, 19200},
      {KEY_RIGHT, 19712},     {KEY_HOME, 18176},     {KEY_END, 20224},
      {KEY_IC, 20992},        {KEY_DC, 21248},       {KEY_PPAGE, 18688},
      {KEY_NPAGE, 20736},     {KEY_F(1), 15104},     {KEY_F(2), 15360},
      {KEY_F(10), 17408},     {KEY_F(11), 34048},    {KEY_F(12), 34304},
      {KEY_BTAB, 3840},       {KEY_A1, kKeyHome},    {KEY_C1, kKeyEnd},
      {KEY_A3, kKeyPageUp},   {KEY_C3, kKeyPageDown},
  };
  for (const auto& [curses, expected] : cases) {
    EXPECT_EQ(KeyFromFunctionKey(curses, named_), expected)
        << "curses key " << curses;
  }
}

TEST_F(TerminalCodesTest, BackspaceAndKeypadEnterGiveTheirCharacters) {
  EXPECT_EQ(KeyFromFunctionKey(KEY_BACKSPACE, named_), kKeyBackspace);
  EXPECT_EQ(KeyFromFunctionKey(KEY_ENTER, named_), kKeyEnter);
}

TEST_F(TerminalCodesTest, NamedCtrlKeysAreFoundByTheirLookedUpCodes) {
  EXPECT_EQ(KeyFromFunctionKey(560, named_), kKeyCtrlLeft);
  EXPECT_EQ(KeyFromFunctionKey(575, named_), kKeyCtrlRight);
  EXPECT_EQ(KeyFromFunctionKey(535, named_), kKeyCtrlHome);
  EXPECT_EQ(KeyFromFunctionKey(530, named_), kKeyCtrlEnd);
  EXPECT_EQ(kKeyCtrlLeft, 256 * 115);
  EXPECT_EQ(kKeyCtrlRight, 256 * 116);
}

TEST_F(TerminalCodesTest, KeysWithoutAPcCodeAreDropped) {
  const TerminalKeyCodes none;  // a terminal without the extended names
  for (int curses : {KEY_F(13), KEY_F(24), KEY_B2, KEY_MOUSE, KEY_RESIZE,
                     KEY_SLEFT, 560, -1}) {
    EXPECT_EQ(KeyFromFunctionKey(curses, none), kKeyNone)
        << "curses key " << curses;
  }
}

TEST_F(TerminalCodesTest, TypedCharactersGiveTheirPcBytes) {
  const std::pair<char32_t, KeyCode> cases[] = {
      {U'\r', kKeyEnter}, {U'\n', kKeyEnter},   {127, kKeyBackspace},
      {8, kKeyBackspace}, {9, kKeyTab},         {27, kKeyEscape},
      {3, 3},             {U' ', 32},           {U'a', 97},
      {U'~', 126},        {U'\u00E9', 0x82},    {U'\u00A3', 0x9C},
      {U'\u00C7', 0x80},  {U'\u2554', 201},     {U'\u00A0', 255},
  };
  for (const auto& [character, expected] : cases) {
    EXPECT_EQ(KeyFromCharacter(character), expected)
        << "character U+" << std::hex << static_cast<int>(character);
  }
}

TEST_F(TerminalCodesTest, CharactersWithoutAPcByteOrOnlyAControlGlyphDrop) {
  // The euro sign and an emoji have no byte; the smiley and the up arrow
  // are the glyphs of bytes 1 and 24, which would read as Ctrl keys.
  for (char32_t character : {U'\u20AC', U'\U0001F600', U'\u263A', U'\u2191',
                             U'\u2302', char32_t{0}}) {
    EXPECT_EQ(KeyFromCharacter(character), kKeyNone)
        << "character U+" << std::hex << static_cast<int>(character);
  }
}

TEST_F(TerminalCodesTest, ColourDepthFollowsColoursAndPairs) {
  const struct {
    int colours, pairs;
    ColourDepth depth;
  } cases[] = {
      {256, 65536, ColourDepth::kSixteen}, {16, 256, ColourDepth::kSixteen},
      {16, 64, ColourDepth::kEight},       {8, 64, ColourDepth::kEight},
      {8, 63, ColourDepth::kMonochrome},   {-1, -1, ColourDepth::kMonochrome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourDepthOf(c.colours, c.pairs), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

TEST_F(TerminalCodesTest, PcColoursMapToCursesColours) {
  const int16_t low[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,
                          COLOR_CYAN,  COLOR_RED,     COLOR_MAGENTA,
                          COLOR_YELLOW, COLOR_WHITE};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(CursesColour(pc, ColourDepth::kSixteen),
              low[pc & 7] + (pc >= 8 ? 8 : 0))
        << "PC colour " << pc;
    EXPECT_EQ(CursesColour(pc, ColourDepth::kEight), low[pc & 7])
        << "PC colour " << pc;
  }
}

TEST_F(TerminalCodesTest, LightGreyOnBlackIsTheFixedPairZero) {
  for (ColourDepth depth : {ColourDepth::kSixteen, ColourDepth::kEight}) {
    const CellStyle style = StyleOfAttribute(0x07, depth);
    EXPECT_EQ(style.pair, 0);
    EXPECT_FALSE(style.bold);
  }
}

// Every attribute on a 16-colour terminal gets a pair of its own, and the
// pair is set up with exactly that attribute's colours.
TEST_F(TerminalCodesTest, SixteenColourPairsAreDistinctAndRoundTrip) {
  std::set<int> pairs;
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      const CellStyle style =
          StyleOfAttribute(static_cast<uint8_t>(back * 16 + fore),
                           ColourDepth::kSixteen);
      EXPECT_FALSE(style.bold);
      EXPECT_FALSE(style.reverse);
      int pairFore = -1;
      int pairBack = -1;
      ASSERT_TRUE(PairColours(style.pair, ColourDepth::kSixteen, pairFore,
                              pairBack));
      EXPECT_EQ(pairFore, fore);
      EXPECT_EQ(pairBack, back);
      pairs.insert(style.pair);
    }
  }
  EXPECT_EQ(pairs.size(), 128u);
  EXPECT_EQ(*pairs.rbegin(), 127);
}

// An 8-colour terminal has 64 pairs with pair 0 fixed: bright foregrounds
// share the pair of their dark colour and are drawn bold.
TEST_F(TerminalCodesTest, EightColourPairsFitAndBrightIsBold) {
  for (int back = 0; back < 8; ++back) {
    for (int fore = 0; fore < 16; ++fore) {
      const CellStyle style = StyleOfAttribute(
          static_cast<uint8_t>(back * 16 + fore), ColourDepth::kEight);
      EXPECT_EQ(style.bold, fore >= 8);
      int pairFore = -1;
      int pairBack = -1;
      ASSERT_TRUE(
          PairColours(style.pair, ColourDepth::kEight, pairFore, pairBack));
      EXPECT_EQ(pairFore, fore & 7);
      EXPECT_EQ(pairBack, back);
    }
  }
  int fore = 0;
  int back = 0;
  EXPECT_FALSE(PairColours(64, ColourDepth::kEight, fore, back));
}

TEST_F(TerminalCodesTest, MonochromeShowsColouredBackgroundsReversed) {
  const struct {
    uint8_t attribute;
    bool bold, reverse;
  } cases[] = {
      {0x07, false, false},  // light grey on black
      {0x17, false, true},   // light grey on blue
      {0x0F, true, false},   // bright white on black
      {0x4E, true, true},    // yellow on red
  };
  for (const auto& c : cases) {
    const CellStyle style =
        StyleOfAttribute(c.attribute, ColourDepth::kMonochrome);
    EXPECT_EQ(style.pair, 0);
    EXPECT_EQ(style.bold, c.bold) << int{c.attribute};
    EXPECT_EQ(style.reverse, c.reverse) << int{c.attribute};
  }
}

}  // namespace
