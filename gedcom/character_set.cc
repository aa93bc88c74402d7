// SPDX-License-Identifier: MIT
#include "gedcom/character_set.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <vector>

#include "gedcom/ansel.h"
#include "gedcom/pc_text.h"

namespace {

// U+FEFF as UTF-8 writes it. At the start of a file it settles the set whatever the CHAR line
// says, and DecodeToUtf8 strips it so that it does not stand in the text before the first "0".
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// The header is looked at up to here for its CHAR line.
constexpr size_t kHeaderScanBytes = kCharacterSetHeadBytes;

struct SetName {
  std::string_view name;  // upper case, without blanks and hyphens
  CharacterSet set;
};

// The names have to be in the form NormalName returns, because they are compared for equality: an
// entry "UTF-8" with its hyphen would not be found. UNICODE and UTF16 stand for little-endian
// here, but the order of a UTF-16 file comes from its own bytes in DetectUtf16, before a CHAR
// value counts.
constexpr SetName kSetNames[] = {
    {"ANSEL", CharacterSet::kAnsel},       {"UTF8", CharacterSet::kUtf8},
    {"UNICODE", CharacterSet::kUtf16Le},   {"UTF16", CharacterSet::kUtf16Le},
    {"UTF16LE", CharacterSet::kUtf16Le},   {"UTF16BE", CharacterSet::kUtf16Be},
    {"ASCII", CharacterSet::kAscii},       {"USASCII", CharacterSet::kAscii},
    {"IBMPC", CharacterSet::kCp437},       {"IBM", CharacterSet::kCp437},
    {"PC", CharacterSet::kCp437},          {"CP437", CharacterSet::kCp437},
    {"IBM437", CharacterSet::kCp437},      {"DOS", CharacterSet::kCp437},
    {"MSDOS", CharacterSet::kCp437},       {"IBMDOS", CharacterSet::kCp437},
    {"CP850", CharacterSet::kCp850},       {"IBM850", CharacterSet::kCp850},
    {"PC850", CharacterSet::kCp850},       {"ANSI", CharacterSet::kCp1252},
    {"WINDOWS", CharacterSet::kCp1252},    {"CP1252", CharacterSet::kCp1252},
    {"WINDOWS1252", CharacterSet::kCp1252},
    {"IBMWINDOWS", CharacterSet::kCp1252},
    {"ISO88591", CharacterSet::kLatin1},   {"LATIN1", CharacterSet::kLatin1},
    {"MACINTOSH", CharacterSet::kMacRoman},
    {"MACROMAN", CharacterSet::kMacRoman},
};

// Underscores and tabs go as well as blanks and hyphens, and just a-z are raised, whatever the
// locale: "ibm pc" and "IBM-PC" both give "IBMPC".
std::string NormalName(std::string_view name) {
  std::string normal;
  for (char c : name) {
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    normal += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return normal;
}

// substr stops at the end of the text, so a text shorter than `start` compares as different and is
// not read past its end.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The value of the header's "1 CHAR" line; empty when there is none before
// the first record after the header.
std::string FindCharValue(std::string_view bytes) {
  std::string_view rest = bytes.substr(0, kHeaderScanBytes);
  bool first = true;
  while (!rest.empty()) {
    // Either character ends a line, so files with CR, LF or CRLF all work; CRLF gives an empty
    // line between the two, which is skipped below.
    size_t end = rest.find_first_of("\r\n");
    std::string_view line = TrimBlanks(rest.substr(0, end));
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    if (line.empty()) continue;
    // The first line with content is the header's own "0" line. A later one opens another record,
    // whose CHAR line would not speak for the file.
    if (!first && StartsWith(line, "0")) return "";
    first = false;
    if (line.size() < 2 || line[0] != '1' || (line[1] != ' ' &&
                                              line[1] != '\t')) {
      continue;
    }
    // Hides the outer `rest` for this pass and holds what follows the level number. Blanks are
    // trimmed on both sides of the tag, so "1   CHAR   IBMPC" gives "IBMPC".
    std::string_view rest = TrimBlanks(line.substr(2));
    // The character after the tag is checked so that a longer tag beginning with CHAR does not
    // match. A bare "1 CHAR" returns an empty value, the same as no CHAR line.
    if (StartsWith(rest, "CHAR") &&
        (rest.size() == 4 || rest[4] == ' ' || rest[4] == '\t')) {
      return std::string(TrimBlanks(rest.substr(4)));
    }
  }
  return "";
}


// UTF-16 by its byte-order mark or by the zero bytes around the first "0".
bool DetectUtf16(std::string_view bytes, CharacterSetChoice& choice) {
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
    // Both sides are of type char, so the comparison holds whether char is signed or not.
    choice.set = bytes[0] == '\xFF' ? CharacterSet::kUtf16Le
                                    : CharacterSet::kUtf16Be;
    choice.byteOrderMark = true;
    return true;
  }
  if (bytes.size() >= 2 && bytes[0] == '0' && bytes[1] == '\0') {
    choice.set = CharacterSet::kUtf16Le;
    return true;
  }
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '0') {
    choice.set = CharacterSet::kUtf16Be;
    return true;
  }
  return false;
}

// Plain ASCII is valid UTF-8 and so comes out as UTF-8, which reads it the same as ANSEL would. An
// ANSEL accent before its letter usually breaks UTF-8: in "Ren\xE2" "e" the E2 calls for
// continuation bytes and e is not one.
CharacterSet DefaultSet(const Utf8Scan& whole) {
  return whole.valid ? CharacterSet::kUtf8 : CharacterSet::kAnsel;
}

// An 8-bit file: the declared set, checked against what the bytes can be.
void ChooseEightBitSet(const Utf8Scan& whole, CharacterSetChoice& choice) {
  CharacterSet declared;
  // A missing CHAR line and one without a value look alike here, and neither gives a warning.
  if (choice.declared.empty()) {
    choice.set = DefaultSet(whole);
  } else if (!ParseCharacterSetName(choice.declared, declared)) {
    choice.set = DefaultSet(whole);
    choice.warning = "unknown character set \"" + choice.declared +
                     "\"; read as " +
                     std::string(CharacterSetName(choice.set));
  } else if (IsUtf16(declared)) {
    // DetectUtf16 has already ruled UTF-16 out by the first bytes, and taking single bytes in
    // pairs would turn the text into other characters.
    choice.set = DefaultSet(whole);
    choice.warning = "CHAR " + choice.declared +
                     " but the file is not UTF-16; read as " +
                     std::string(CharacterSetName(choice.set));
  } else {
    choice.set = declared;
    // The declared set stands and the user is told, since the bytes cannot settle it: C3 A9 is one
    // é in UTF-8 but two legitimate characters in CP1252. Text without high bytes reads the same
    // either way and gives no warning.
    if (declared != CharacterSet::kUtf8 && whole.highBytes && whole.valid) {
      choice.warning = "CHAR " + choice.declared +
                       " but the text reads as valid UTF-8; if names look "
                       "wrong, import again with --charset UTF-8";
    }
  }
}

// Also the fallback when iconv has no converter for a set: ASCII survives and each other byte
// becomes a U+FFFD of its own. One byte can turn into three, so the reserved size is just a start.
std::string ReplaceNonAscii(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (static_cast<uint8_t>(c) < 0x80) {
      out += c;
    } else {
      out += kReplacementUtf8;
    }
  }
  return out;
}

// Takes the text apart into characters and writes them again, so that a bad sequence comes out as
// U+FFFD. The loop ends because NextUtf8Character moves `position` on, which it has to do for bad
// bytes too.
std::string CheckUtf8(std::string_view bytes) {
  if (IsPlainAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  size_t position = 0;
  while (position < bytes.size()) {
    AppendUtf8Character(out, NextUtf8Character(bytes, position));
  }
  return out;
}

// The UTF-16 names carry their byte order, so iconv takes a byte-order mark as an ordinary
// character; DecodeToUtf8 removes it beforehand. The default is not reached by way of UsesIconv,
// which keeps ANSEL, UTF-8 and ASCII away from iconv.
const char* IconvName(CharacterSet set) {
  switch (set) {
    case CharacterSet::kCp437: return "CP437";
    case CharacterSet::kCp850: return "CP850";
    case CharacterSet::kCp1252: return "CP1252";
    case CharacterSet::kLatin1: return "ISO-8859-1";
    case CharacterSet::kMacRoman: return "MACINTOSH";
    case CharacterSet::kUtf16Le: return "UTF-16LE";
    case CharacterSet::kUtf16Be: return "UTF-16BE";
    default: return "UTF-8";
  }
}

// Converts with iconv; a sequence it cannot read becomes U+FFFD and the
// conversion goes on one code unit later. A sequence cut by the end of the
// bytes is left in `rest` unless `last`.
void ConvertPiece(iconv_t converter, std::string_view bytes, bool last,
                  size_t unit, std::string& out, std::string& rest) {
  char buffer[16 * 1024];
  // iconv asks for a char** although it does not write to its input.
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
    // Saved at once, because the append below may allocate memory and change errno.
    int error = errno;
    out.append(buffer, static_cast<size_t>(to - buffer));
    // E2BIG means that the buffer is full: iconv has moved `in` on, and the next pass continues
    // from there with the buffer empty again. After a success inLeft is 0 and the loop ends.
    if (result != static_cast<size_t>(-1) || error == E2BIG) continue;
    if (error == EINVAL && !last) {
      rest.assign(in, inLeft);
      return;
    }
    out += kReplacementUtf8;
    // EINVAL here is a sequence cut by the true end, so all that is left becomes one U+FFFD.
    // Otherwise one unit is skipped: in UTF-16BE the bytes D8 00 00 41 give U+FFFD for the lone
    // surrogate, and reading goes on at 00 41, the A.
    size_t skip = error == EINVAL ? inLeft : std::min(unit, inLeft);
    in += skip;
    inLeft -= skip;
  }
}

std::string ConvertWithIconv(std::string_view bytes, CharacterSet set) {
  iconv_t converter = iconv_open("UTF-8", IconvName(set));
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return ReplaceNonAscii(bytes);
  }
  std::string out, rest;
  // With `last` true nothing is left behind in `rest`. UTF-16 skips two bytes at a time, since a
  // step of one would put all later pairs out of line.
  ConvertPiece(converter, bytes, true, IsUtf16(set) ? 2 : 1, out, rest);
  iconv_close(converter);
  return out;
}

bool UsesIconv(CharacterSet set) {
  return set != CharacterSet::kAnsel && set != CharacterSet::kUtf8 &&
         set != CharacterSet::kAscii;
}

// How many bytes at the end of `piece` start a sequence that goes on in
// the next piece.
size_t OpenSequence(std::string_view piece) {
  size_t back = 0;
  // Three steps back are enough, as the longest sequence has four bytes and an open one lacks at
  // least one. A piece ending in E2 82 passes 82, finds E2 with length 3 after two steps and
  // returns 2; one ending in C3 A9 is complete and returns 0.
  while (back < 3 && back < piece.size()) {
    uint8_t byte = static_cast<uint8_t>(piece[piece.size() - 1 - back]);
    ++back;
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2
                                                                        : 1;
    return length > back ? back : 0;
  }
  // Nothing but continuation bytes within reach: either they end a four-byte sequence or they are
  // wrong, and IsValidUtf8 decides which.
  return 0;
}

}  // namespace

// `set` is written just on a match, so a caller may use it only after true.
bool ParseCharacterSetName(std::string_view name, CharacterSet& set) {
  std::string normal = NormalName(name);
  for (const SetName& entry : kSetNames) {
    if (entry.name == normal) {
      set = entry.set;
      return true;
    }
  }
  return false;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t position = 0;
  while (position < bytes.size()) {
    size_t start = position;
    // U+FFFD is returned for a bad sequence but also for a real U+FFFD in the text. The latter is
    // written EF BF BD, and that is how the two are told apart.
    if (NextUtf8Character(bytes, position) == 0xFFFD &&
        bytes.substr(start, 3) != kReplacementUtf8) {
      return false;
    }
  }
  return true;
}

bool IsUtf16(CharacterSet set) {
  return set == CharacterSet::kUtf16Le || set == CharacterSet::kUtf16Be;
}

void ScanUtf8(Utf8Scan& scan, std::string_view piece) {
  if (!scan.valid) return;  // the answer is known
  std::string joined;
  if (!scan.carry.empty()) {
    // The bytes held back go in front, so a euro sign cut into E2 and 82 AC is judged whole.
    // `piece` views `joined` from here on, which is why `joined` is declared outside the block.
    joined = scan.carry;
    joined.append(piece);
    piece = joined;
  }
  size_t open = OpenSequence(piece);
  std::string_view complete = piece.substr(0, piece.size() - open);
  if (!scan.highBytes || open > 0) {
    for (char c : piece) {
      if (static_cast<uint8_t>(c) >= 0x80) {
        scan.highBytes = true;
        break;
      }
    }
  }
  // An earlier false cannot be overwritten, because the function returns at its top in that case.
  scan.valid = IsValidUtf8(complete);
  scan.carry.assign(piece.substr(piece.size() - open));
}

// ScanUtf8 merely puts an open sequence by, so without this call a file ending in a lone C3 would
// still count as valid.
void EndUtf8Scan(Utf8Scan& scan) {
  if (!scan.carry.empty()) scan.valid = false;
  scan.carry.clear();
}

CharacterSetChoice ChooseCharacterSet(std::string_view head,
                                      const Utf8Scan& whole) {
  CharacterSetChoice choice;
  // UTF-16 comes first because the CHAR search compares single bytes and would not find the tag
  // with zeros between its letters. `declared` therefore stays empty for these files.
  if (DetectUtf16(head, choice)) return choice;
  if (StartsWith(head, kUtf8Mark)) {
    choice.set = CharacterSet::kUtf8;
    choice.byteOrderMark = true;
    // Kept for the caller to see, but the mark wins: a marked file with CHAR ANSEL is read as
    // UTF-8, and without a warning.
    choice.declared = FindCharValue(head.substr(kUtf8Mark.size()));
    return choice;
  }
  choice.declared = FindCharValue(head);
  ChooseEightBitSet(whole, choice);
  return choice;
}

// Takes the same way as a file read in pieces, with the whole file as one piece. The scan needs
// all the bytes, the CHAR search just the head.
CharacterSetChoice DetectCharacterSet(std::string_view bytes) {
  Utf8Scan whole;
  ScanUtf8(whole, bytes);
  EndUtf8Scan(whole);
  return ChooseCharacterSet(bytes.substr(0, kHeaderScanBytes), whole);
}

void OpenTextDecoder(TextDecoder& decoder, CharacterSet set) {
  decoder.set = set;
  decoder.rest.clear();
  // The value -1 stands both for a set that needs no converter and for one that iconv could not
  // open; DecodeLine tells them apart by the set. An open converter is not closed here, so
  // CloseTextDecoder has to come before the decoder is opened again.
  decoder.converter = UsesIconv(set) ? iconv_open("UTF-8", IconvName(set))
                                     : reinterpret_cast<iconv_t>(-1);
}

std::string DecodeLine(TextDecoder& decoder, std::string_view bytes) {
  switch (decoder.set) {
    case CharacterSet::kAnsel: return AnselToUtf8(bytes);
    case CharacterSet::kUtf8: return CheckUtf8(bytes);
    case CharacterSet::kAscii: return ReplaceNonAscii(bytes);
    default: break;
  }
  if (decoder.converter == reinterpret_cast<iconv_t>(-1)) {
    return ReplaceNonAscii(bytes);
  }
  std::string out, rest;
  // A call with null arguments puts the converter back into its initial state, so that one line
  // cannot affect the next.
  iconv(decoder.converter, nullptr, nullptr, nullptr, nullptr);
  ConvertPiece(decoder.converter, bytes, true, 1, out, rest);
  return out;
}

std::string DecodePiece(TextDecoder& decoder, std::string_view bytes,
                        bool last) {
  std::string out;
  if (decoder.converter == reinterpret_cast<iconv_t>(-1)) {
    return ReplaceNonAscii(bytes);
  }
  std::string joined = decoder.rest;
  joined.append(bytes);
  // Emptied before the conversion, because ConvertPiece writes to it just when a sequence is cut.
  // In UTF-16LE the piece 41 00 42 gives "A" and leaves 42; a next piece starting with 00
  // completes the "B".
  decoder.rest.clear();
  ConvertPiece(decoder.converter, joined, last, 2, out, decoder.rest);
  return out;
}

void CloseTextDecoder(TextDecoder& decoder) {
  if (decoder.converter != reinterpret_cast<iconv_t>(-1)) {
    iconv_close(decoder.converter);
  }
  // Marks the decoder as closed, so a second call does nothing.
  decoder.converter = reinterpret_cast<iconv_t>(-1);
}

std::string DecodeToUtf8(std::string_view bytes, CharacterSet set) {
  if (set == CharacterSet::kUtf8 && StartsWith(bytes, kUtf8Mark)) {
    bytes.remove_prefix(kUtf8Mark.size());
  }
  // A mark is removed just when it fits the set asked for; FF FE under big-endian stays in the
  // bytes and is decoded like the rest.
  if (set == CharacterSet::kUtf16Le && StartsWith(bytes, "\xFF\xFE")) {
    bytes.remove_prefix(2);
  }
  if (set == CharacterSet::kUtf16Be && StartsWith(bytes, "\xFE\xFF")) {
    bytes.remove_prefix(2);
  }
  switch (set) {
    case CharacterSet::kAnsel: return AnselToUtf8(bytes);
    case CharacterSet::kUtf8: return CheckUtf8(bytes);
    case CharacterSet::kAscii: return ReplaceNonAscii(bytes);
    default: return ConvertWithIconv(bytes, set);
  }
}

// Each name here leads back to the same set through ParseCharacterSetName, so a message can quote
// it as a choice the user may give. A new set needs an entry in both places.
std::string_view CharacterSetName(CharacterSet set) {
  switch (set) {
    case CharacterSet::kAnsel: return "ANSEL";
    case CharacterSet::kUtf8: return "UTF-8";
    case CharacterSet::kAscii: return "ASCII";
    case CharacterSet::kCp437: return "IBMPC";
    case CharacterSet::kCp850: return "CP850";
    case CharacterSet::kCp1252: return "ANSI";
    case CharacterSet::kLatin1: return "ISO-8859-1";
    case CharacterSet::kMacRoman: return "MACINTOSH";
    case CharacterSet::kUtf16Le: return "UTF-16LE";
    case CharacterSet::kUtf16Be: return "UTF-16BE";
  }
  return "";
}
