// SPDX-License-Identifier: MIT
// The character set of a GEDCOM file, found from its byte-order mark, its
// first bytes or the CHAR line of its header, and the decoding of the whole
// file into UTF-8.
#ifndef LINDEN_GEDCOM_CHARACTER_SET_H_
#define LINDEN_GEDCOM_CHARACTER_SET_H_

#include <iconv.h>

#include <string>
#include <string_view>

enum class CharacterSet {
  kAnsel,
  kUtf8,
  kAscii,
  kCp437,     // IBMPC
  kCp850,
  kCp1252,    // ANSI, Windows
  kLatin1,
  kMacRoman,
  kUtf16Le,
  kUtf16Be,
};

struct CharacterSetChoice {
  CharacterSet set = CharacterSet::kAnsel;
  std::string declared;  // the CHAR value as written; empty without one
  bool byteOrderMark = false;
  // Set when the CHAR value is unknown or does not fit the bytes; says
  // what was used instead.
  std::string warning;
};

// Looks at the first bytes and the header's CHAR line. Without a CHAR line
// an 8-bit file is UTF-8 when its bytes are valid UTF-8, else ANSEL (the
// GEDCOM default).
CharacterSetChoice DetectCharacterSet(std::string_view bytes);

// What the whole of a file read piece by piece says about UTF-8.
struct Utf8Scan {
  bool valid = true;       // no byte sequence UTF-8 does not allow
  bool highBytes = false;  // some byte above 127
  std::string carry;       // a sequence cut by the end of a piece
};
void ScanUtf8(Utf8Scan& scan, std::string_view piece);
// After the last piece: a sequence left open is not valid.
void EndUtf8Scan(Utf8Scan& scan);
// DetectCharacterSet from the first bytes of the file (64 KiB, or all of
// it) and the scan of the whole.
CharacterSetChoice ChooseCharacterSet(std::string_view head,
                                      const Utf8Scan& whole);
// The first bytes DetectCharacterSet looks at for the CHAR line.
constexpr size_t kCharacterSetHeadBytes = 64 * 1024;

// Decodes a file piece by piece: an 8-bit set line by line, UTF-16 in
// pieces of any length (a sequence cut by the end of a piece waits for the
// next).
struct TextDecoder {
  CharacterSet set = CharacterSet::kUtf8;
  iconv_t converter = reinterpret_cast<iconv_t>(-1);
  std::string rest;  // UTF-16 bytes of a sequence not yet complete
};
void OpenTextDecoder(TextDecoder& decoder, CharacterSet set);
// One line of an 8-bit set (without its line end) in UTF-8.
std::string DecodeLine(TextDecoder& decoder, std::string_view bytes);
// A piece of a UTF-16 file in UTF-8; `last` for the last piece.
std::string DecodePiece(TextDecoder& decoder, std::string_view bytes,
                        bool last);
void CloseTextDecoder(TextDecoder& decoder);
bool IsUtf16(CharacterSet set);

// The whole file in UTF-8, without a byte-order mark; bytes that are not
// valid in the set become U+FFFD.
std::string DecodeToUtf8(std::string_view bytes, CharacterSet set);

// The set's usual name, for messages ("ANSEL", "UTF-8", "IBMPC", ...).
std::string_view CharacterSetName(CharacterSet set);
// The set a CHAR value (or a user's choice) names: ANSEL, UTF-8, UNICODE,
// ASCII, IBMPC (CP437), CP850, ANSI (CP1252), ISO-8859-1, MACINTOSH,
// UTF-16LE, UTF-16BE, case, blanks and hyphens aside. False when unknown.
bool ParseCharacterSetName(std::string_view name, CharacterSet& set);
// Whether the bytes are valid UTF-8 (ASCII alone is).
bool IsValidUtf8(std::string_view bytes);

#endif  // LINDEN_GEDCOM_CHARACTER_SET_H_
