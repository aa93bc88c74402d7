// SPDX-License-Identifier: MIT
#include "export/gedcom_out.h"

#include <gtest/gtest.h>

#include <string>

#include "export/export_text.h"
#include "gedcom/ansel.h"
#include "gedcom/pc_text.h"

namespace {

GedcomOut Collecting(std::string& file, GedcomVersion version,
                     ExportCharset charset = ExportCharset::kUtf8) {
  GedcomOut out;
  out.version = version;
  out.charset = charset;
  out.sink = [&file](std::string_view bytes) {
    file.append(bytes);
    return true;
  };
  return out;
}

// The text of a NOTE back from its CONT and CONC lines, as a reader joins
// them; every line within `longest` bytes.
std::string Joined(const std::string& file, size_t longest) {
  std::string text;
  size_t start = 0;
  while (start < file.size()) {
    const size_t end = file.find('\n', start);
    const std::string line = file.substr(start, end - start);
    EXPECT_LE(line.size() + 1, longest) << line;
    const size_t blank = line.find(' ', 2);
    const std::string tag = line.substr(2, blank - 2);
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (tag == "CONT") text += '\n';
    text += value;
    start = end + 1;
  }
  return text;
}

TEST(GedcomOutTest, LongLinesSplitAwayFromBlanks) {
  const std::string words = [] {
    std::string text;
    for (int i = 0; i < 80; ++i) text += "word" + std::to_string(i) + " ";
    return text;
  }();
  const std::string cases[] = {
      words,
      std::string(600, 'x'),
      "short\n\nlines\n",
      std::string(253, 'a') + "  " + std::string(300, 'b'),
      "Z\x81rich " + std::string(400, '\x82'),  // letters of two bytes
  };
  for (GedcomVersion version : {GedcomVersion::k551, GedcomVersion::k70}) {
    for (const std::string& text : cases) {
      std::string file;
      GedcomOut out = Collecting(file, version);
      PutGedcomText(out, 1, "NOTE", text);
      ASSERT_TRUE(FlushGedcom(out));
      std::string utf8;
      AppendExportText(utf8, text, ExportCharset::kUtf8);
      // Line ends stay: the '\n' of the text came through as CONT.
      std::string expected;
      for (char c : text) expected += c == '\n' ? '\n' : c;
      std::string exported;
      for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        AppendExportText(exported, text.substr(at, end - at), ExportCharset::kUtf8);
        if (end == std::string::npos) break;
        exported += '\n';
        at = end + 1;
      }
      const size_t longest = version == GedcomVersion::k551 ? 255 : 100000;
      EXPECT_EQ(Joined(file, longest), exported);
      if (version == GedcomVersion::k70) {
        EXPECT_EQ(file.find("CONC"), std::string::npos);
      }
      // No piece ends or starts with a blank where the text allows.
      EXPECT_EQ(file.find(" \n2 CONC"), std::string::npos);
      EXPECT_EQ(file.find("CONC  "), std::string::npos);
    }
  }
}

TEST(GedcomOutTest, SplitPointKeepsCharactersWhole) {
  struct SplitCase {
    std::string text;
    size_t most;
    ExportCharset charset;
    size_t cut;
  };
  const SplitCase cases[] = {
      {"abc def", 4, ExportCharset::kUtf8, 2},    // not beside the blank
      {"abc def", 5, ExportCharset::kUtf8, 5},
      {"abcdefgh", 5, ExportCharset::kUtf8, 5},
      {"ab\xC3\xA9xyz", 3, ExportCharset::kUtf8, 2},  // é is two bytes
      {"ab\xE2" "exyz", 3, ExportCharset::kAnsel, 2},  // the mark stays with e
      {"     ", 3, ExportCharset::kUtf8, 3},  // blanks all the way
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitPoint(c.text, c.most, c.charset), c.cut);
  }
}

TEST(GedcomOutTest, ControlBytesAndSignsWithoutAnAnselFormAreCounted) {
  int32_t replaced = 0;
  EXPECT_EQ(ExportText("a\x07" "b", ExportCharset::kUtf8, replaced), "a?b");
  EXPECT_EQ(ExportText("\x81\xC4", ExportCharset::kUtf8, replaced),
            "\xC3\xBC\xE2\x94\x80");  // ü and a frame line
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(ExportText("\x81\xC4", ExportCharset::kAnsel, replaced),
            "\xE8u?");  // ü as umlaut + u; no frames in ANSEL
  EXPECT_EQ(replaced, 2);
}

}  // namespace

namespace {

// Every byte the export writes as a letter comes back as that byte through
// the import's character tables, as they read the export's files.
TEST(ExportTextTest, EveryWrittenByteReadsBack) {
  ReadCodePageLettersExactly(true);
  for (ExportCharset charset : {ExportCharset::kUtf8, ExportCharset::kAnsel}) {
    std::string lost;
    for (int b = 32; b < 256; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      if (!HasExportForm(byte, charset)) continue;
      int32_t replaced = 0;
      const std::string text(1, static_cast<char>(byte));
      const std::string written = ExportText(text, charset, replaced);
      const std::string utf8 =
          charset == ExportCharset::kUtf8 ? written : AnselToUtf8(written);
      if (ToPcText(utf8).bytes != text) lost += std::to_string(b) + " ";
    }
    EXPECT_EQ(lost, "") << (charset == ExportCharset::kUtf8 ? "UTF-8" : "ANSEL");
  }
  ReadCodePageLettersExactly(false);
  // Other files keep their Greek words in Latin letters.
  EXPECT_EQ(ToPcText("\xCE\xB1").bytes, "a");
}

}  // namespace
