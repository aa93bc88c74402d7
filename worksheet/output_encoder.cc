// SPDX-License-Identifier: MIT
#include "worksheet/output_encoder.h"

#include "platform/cp437.h"

void EncodeText(ByteForm form, std::string& out, std::string_view text) {
  // Both UTF-8 forms take the glyph path; they differ only in their line ends.
  if (form == ByteForm::kCp437) {
    out.append(text);
  } else {
    AppendUtf8Text(out, text);
  }
}

void EncodeLineEnd(ByteForm form, std::string& out) {
  // The test names kUtf8 because kUtf8CrLf, though UTF-8 too, shares the CR LF branch with kCp437.
  if (form == ByteForm::kUtf8) {
    AppendUtf8LineEnd(out);
  } else {
    out.append("\r\n");
  }
}

void EncodePrinterCodes(ByteForm form, std::string& out,
                        std::string_view codes) {
  if (form == ByteForm::kCp437) out.append(codes);
}

void EncodeFormFeed(ByteForm form, std::string& out) {
  if (form == ByteForm::kCp437) {
    out.push_back('\x0c');
  } else {
    AppendUtf8FormFeed(out);
  }
}
