// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_lines.h"

#include <string_view>

namespace {

// Turns a GEDCOM input into UTF-8 lines while holding only a window of it in memory. StartLines
// comes first, then NextLine until it gives false, then EndLines; Refill, under NextLine, drops
// the text already handed out and adds a piece. UTF-16 is decoded piece by piece, so that line
// ends can be searched for as bytes, and other sets line by line. DetectInputCharacterSet is a
// separate pass to make beforehand, and it rewinds the input.
constexpr size_t kPiece = 256 * 1024;

// Reads one more piece into the buffer, decoded for UTF-16; false at the
// end or on a failure.
bool Refill(GedcomLines& lines) {
  if (lines.inputEnded) return false;
  // This moves the buffer's contents, so positions and views taken before the call no longer hold;
  // NextLine takes them afresh in each round.
  if (lines.start > 0) {
    lines.buffer.erase(0, lines.start);
    lines.start = 0;
  }
  std::string piece(kPiece, '\0');
  int64_t got = ReadGedcomInput(*lines.input, piece.data(), piece.size(),
                                lines.error);
  if (got < 0) {
    lines.failed = true;
    lines.inputEnded = true;
    return false;
  }
  piece.resize(static_cast<size_t>(got));
  // The end still counts as a success, so NextLine looks once more at a line end it held back.
  if (got == 0) lines.inputEnded = true;
  if (IsUtf16(lines.decoder.set)) {
    if (lines.atStart && piece.size() >= 2 &&
        ((piece[0] == '\xFF' && piece[1] == '\xFE') ||
         (piece[0] == '\xFE' && piece[1] == '\xFF'))) {
      piece.erase(0, 2);
    }
    lines.buffer += DecodePiece(lines.decoder, piece, got == 0);
  } else {
    if (lines.atStart && lines.decoder.set == CharacterSet::kUtf8 &&
        piece.starts_with("\xEF\xBB\xBF")) {
      piece.erase(0, 3);
    }
    lines.buffer += piece;
  }
  if (got > 0) lines.atStart = false;
  return true;
}

std::string Decoded(GedcomLines& lines, std::string_view bytes) {
  if (IsUtf16(lines.decoder.set)) return std::string(bytes);
  return DecodeLine(lines.decoder, bytes);
}

// Drops the rest of an over-long line, up to its end.
void SkipToLineEnd(GedcomLines& lines) {
  for (;;) {
    size_t end = lines.buffer.find_first_of("\r\n", lines.start);
    if (end != std::string::npos) {
      lines.start = end;
      return;
    }
    lines.start = lines.buffer.size();
    if (!Refill(lines)) return;
  }
}

}  // namespace

void StartLines(GedcomLines& lines, GedcomInput& input, CharacterSet set) {
  lines = GedcomLines{};
  lines.input = &input;
  OpenTextDecoder(lines.decoder, set);
}

bool NextLine(GedcomLines& lines, std::string& line) {
  for (;;) {
    std::string_view text = lines.buffer;
    size_t end = text.find_first_of("\r\n", lines.start);
    // A line end in the last byte waits for more input: with "A\r" in one piece and "\nB" in the
    // next, splitting at once would give an empty line between A and B.
    if (end != std::string_view::npos &&
        (end + 1 < text.size() || lines.inputEnded)) {
      line = Decoded(lines, text.substr(lines.start, end - lines.start));
      size_t next = end + 1;
      if (next < text.size() && text[next] != text[end] &&
          (text[next] == '\r' || text[next] == '\n')) {
        ++next;
      }
      lines.start = next;
      return true;
    }
    if (end == std::string_view::npos &&
        text.size() - lines.start > kLongestLine) {
      line = Decoded(lines, text.substr(lines.start, kLongestLine));
      ++lines.linesCut;
      lines.start += kLongestLine;
      SkipToLineEnd(lines);
      return true;
    }
    if (!Refill(lines)) {
      // A last line without a line end is still given, but after a failed read the unfinished text
      // is not.
      if (lines.failed || lines.start >= lines.buffer.size()) return false;
      line = Decoded(lines, std::string_view(lines.buffer).substr(lines.start));
      lines.start = lines.buffer.size();
      return true;
    }
  }
}

void EndLines(GedcomLines& lines) {
  CloseTextDecoder(lines.decoder);
  lines.buffer.clear();
  lines.buffer.shrink_to_fit();
}

bool DetectInputCharacterSet(GedcomInput& input, CharacterSetChoice& choice,
                             std::string& error) {
  std::string head, piece(kPiece, '\0');
  Utf8Scan whole;
  for (;;) {
    int64_t got = ReadGedcomInput(input, piece.data(), piece.size(), error);
    if (got < 0) return false;
    if (got == 0) break;
    std::string_view read(piece.data(), static_cast<size_t>(got));
    if (head.size() < kCharacterSetHeadBytes) {
      head.append(read.substr(0, kCharacterSetHeadBytes - head.size()));
    }
    ScanUtf8(whole, read);
    // Reading stops early only when the text has proved invalid as UTF-8 and the head is full;
    // valid text is read to the end.
    if (!whole.valid && head.size() >= kCharacterSetHeadBytes) break;
  }
  EndUtf8Scan(whole);
  choice = ChooseCharacterSet(head, whole);
  return RewindGedcomInput(input, error);
}
