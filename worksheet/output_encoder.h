// SPDX-License-Identifier: MIT
// The bytes of a worksheet's output events, in the byte forms every file,
// printer and stream takes: the program's own (code page 437, CR LF line
// ends, the printer codes as they are) or UTF-8 text (every byte of a line
// as its glyph, form feeds kept, printer codes left out). Each sink that writes bytes encodes its events here, so
// that the same events give the same bytes whichever device takes them.
// Only the line ends and form feeds the channel sends as events become
// control bytes in UTF-8: a CR, LF or FF inside a text is a glyph.
#ifndef LINDEN_WORKSHEET_OUTPUT_ENCODER_H_
#define LINDEN_WORKSHEET_OUTPUT_ENCODER_H_

#include <string>
#include <string_view>

enum class ByteForm {
  kCp437,
  // UTF-8 with LF line ends: the output file with `file encoding = utf-8`,
  // the text printer, and linden-sheet's UTF-8 in the printer's layout.
  kUtf8,
  // UTF-8 with the CR LF line ends of the program's own bytes:
  // linden-sheet's UTF-8 in the output file's layout.
  kUtf8CrLf,
};

// Each appends the bytes of one event in `form` to `out`.
void EncodeText(ByteForm form, std::string& out, std::string_view text);
void EncodeLineEnd(ByteForm form, std::string& out);
void EncodePrinterCodes(ByteForm form, std::string& out,
                        std::string_view codes);
void EncodeFormFeed(ByteForm form, std::string& out);

#endif  // LINDEN_WORKSHEET_OUTPUT_ENCODER_H_
