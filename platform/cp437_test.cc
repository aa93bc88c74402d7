// SPDX-License-Identifier: MIT
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437Test, EveryByteButZeroHasItsOwnGlyph) {
  std::string bytes;
  for (int byte = 1; byte < 256; ++byte) {
    bytes.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(bytes)), bytes);
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

// The UTF-8 form of a printed page: a heading, a name with accented letters
// and control bytes from the database (CR, LF and FF among them), a box, a
// form-feed line.
TEST(Cp437Test, Utf8FormHasGlyphsAndOnlyItsOwnLineEndsAndPageFeeds) {
  std::string out;
  AppendUtf8Text(out, "Z\x81rich ");
  AppendUtf8Text(out, "M\x9aLLER\x01\r\n\x0c\x7f\xff");
  AppendUtf8LineEnd(out);
  AppendUtf8LineEnd(out);
  AppendUtf8Text(out, "\xc9\xcd\xbb");
  AppendUtf8LineEnd(out);
  AppendUtf8FormFeed(out);
  AppendUtf8LineEnd(out);
  EXPECT_EQ(out,
            "Z\u00fcrich M\u00dcLLER\u263a\u266a\u25d9\u2640\u2302\u00a0\n"
            "\n"
            "\u2554\u2550\u2557\n"
            "\f\n");
}

}  // namespace
