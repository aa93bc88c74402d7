// SPDX-License-Identifier: MIT
#include "export/gedcom_out.h"

#include <string>
#include <vector>

namespace {

// Builds GEDCOM lines in a shared buffer and hands them to the sink in blocks. Text passes from
// PutGedcomText, which encodes and escapes it, through PutEncodedText and PutLongLine, which break
// it up, to PutGedcomLine, which appends each line. A sink failure is remembered in the output, so
// a caller may keep writing and check once. A last FlushGedcom is required, since a remainder
// smaller than a block stays in the buffer.
constexpr size_t kBlockSize = 64 * 1024;
constexpr char kLineEnd = '\n';

// The bytes a line of `level` and `tag` has besides its value: level,
// blanks and the line end.
size_t LineFrame(int level, std::string_view tag) {
  // For level 1 and NOTE this is 1 + 1 + 4 + 1 + 1 = 8, which leaves 247 bytes for the value.
  return std::to_string(level).size() + 1 + tag.size() + 1 + 1;
}

void PutLongLine(GedcomOut& out, int level, std::string_view tag,
                 std::string_view line) {
  if (out.version == GedcomVersion::k70) {
    PutGedcomLine(out, level, tag, line);
    return;
  }
  std::string_view currentTag = tag;
  int currentLevel = level;
  for (;;) {
    const size_t room = kLongestLine551 - LineFrame(currentLevel, currentTag);
    if (line.size() <= room) break;
    const size_t cut = SplitPoint(line, room, out.charset);
    PutGedcomLine(out, currentLevel, currentTag, line.substr(0, cut));
    line.remove_prefix(cut);
    currentTag = "CONC";
    // CONC sits one level below the line it continues, but beside a CONT, which PutEncodedText has
    // already lowered: a NOTE at level 1 has both at level 2.
    currentLevel = level == 0 ? 1 : level + (tag == "CONT" ? 0 : 1);
  }
  PutGedcomLine(out, currentLevel, currentTag, line);
}

}  // namespace

void PutGedcomLine(GedcomOut& out, int level, std::string_view tag,
                   std::string_view value, std::string_view xref) {
  out.buffer += std::to_string(level);
  if (!xref.empty()) {
    out.buffer += " @";
    out.buffer += xref;
    out.buffer += '@';
  }
  out.buffer += ' ';
  out.buffer += tag;
  if (!value.empty()) {
    out.buffer += ' ';
    out.buffer += value;
  }
  out.buffer += kLineEnd;
  ++out.lines;
  // Tested only after a whole line, so a block never ends inside one but may exceed kBlockSize.
  if (out.buffer.size() >= kBlockSize) FlushGedcom(out);
}

size_t SplitPoint(std::string_view text, size_t most, ExportCharset charset) {
  if (text.size() <= most) return text.size();
  std::vector<size_t> starts;  // where characters start, up to `most`
  for (size_t at = 0; at <= most;) {
    starts.push_back(at);
    at += ExportCharacterLength(text, at, charset);
  }
  if (starts.back() > most) starts.pop_back();
  // Tries the latest cut first and leaves out index 0, so no piece is empty. For "abc def" and 4,
  // cuts 4 and 3 touch the blank and 2 is returned.
  for (size_t i = starts.size(); i-- > 1;) {
    const size_t cut = starts[i];
    if (text[cut - 1] != ' ' && text[cut] != ' ' && text[cut - 1] != '@') {
      return cut;
    }
  }
  // Blanks all the way (or one character longer than a line): a split
  // beside a blank, or inside the character, is all there is.
  return starts.size() > 1 ? starts.back() : most;
}

void PutEncodedText(GedcomOut& out, int level, std::string_view tag,
                    std::string_view text) {
  size_t start = 0;
  std::string_view currentTag = tag;
  int currentLevel = level;
  for (;;) {
    const size_t end = text.find('\n', start);
    PutLongLine(out, currentLevel, currentTag,
                text.substr(start, end == std::string_view::npos
                                       ? std::string_view::npos
                                       : end - start));
    // A text ending in a line break still gets a last, empty CONT line, and an empty text gets its
    // tag line alone.
    if (end == std::string_view::npos) break;
    start = end + 1;
    currentTag = "CONT";
    currentLevel = level + 1;
  }
}

std::string EscapeAtSigns(std::string_view text, GedcomVersion version) {
  std::string out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    // "@a@b" becomes "@@a@@b" in 5.5.1 and "@@a@b" in 7.0.
    if (text[i] == '@' && (version == GedcomVersion::k551 || lineStart)) {
      out += '@';
    }
    out += text[i];
  }
  return out;
}

int32_t PutGedcomText(GedcomOut& out, int level, std::string_view tag,
                      std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size() + 16);
  int32_t replaced = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    std::string_view line = text.substr(
        start, end == std::string_view::npos ? std::string_view::npos
                                             : end - start);
    // Lines are encoded one by one because '\n' is a control byte and would come out as "?".
    replaced += AppendExportText(encoded, line, out.charset);
    if (end == std::string_view::npos) break;
    encoded += '\n';
    start = end + 1;
  }
  // Escaping comes before the split, so the doubled signs count towards the line limit.
  PutEncodedText(out, level, tag, EscapeAtSigns(encoded, out.version));
  return replaced;
}

bool FlushGedcom(GedcomOut& out) {
  if (!out.buffer.empty() && !out.failed) {
    // A missing sink counts as a failure once there is something to write.
    if (!out.sink || !out.sink(out.buffer)) out.failed = true;
  }
  out.buffer.clear();
  return !out.failed;
}
