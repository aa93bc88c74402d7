// SPDX-License-Identifier: MIT
// The lines of a GEDCOM file as they are written: level, identifier, tag
// and value, texts with line breaks as CONT lines and, in 5.5.1, lines
// over 255 bytes split into CONC lines away from blanks. The bytes are
// gathered and handed on in large blocks.
#ifndef LINDEN_EXPORT_GEDCOM_OUT_H_
#define LINDEN_EXPORT_GEDCOM_OUT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "export/export_date.h"
#include "export/export_text.h"

// Takes a block of the file; false when it could not be written.
using GedcomSink = std::function<bool(std::string_view)>;

constexpr size_t kLongestLine551 = 255;  // bytes, the line end included

struct GedcomOut {
  GedcomVersion version = GedcomVersion::k551;
  ExportCharset charset = ExportCharset::kUtf8;
  GedcomSink sink;
  std::string buffer;
  bool failed = false;  // the sink refused a block
  int64_t lines = 0;
};

// One line; `value` is already in the file's character set and holds no
// line break.
void PutGedcomLine(GedcomOut& out, int level, std::string_view tag,
                   std::string_view value = {}, std::string_view xref = {});
// A text of the database (code page 437, '\n' between lines) under `tag`,
// continued in CONT and CONC lines; returns the bytes replaced.
int32_t PutGedcomText(GedcomOut& out, int level, std::string_view tag,
                      std::string_view text);
// A text already in the file's character set, as above.
void PutEncodedText(GedcomOut& out, int level, std::string_view tag,
                    std::string_view text);
// A text value with its at signs as the version writes them: every one
// doubled in 5.5.1, one that starts a line in 7.0 (so that no text reads
// as a pointer).
std::string EscapeAtSigns(std::string_view text, GedcomVersion version);

// Hands on what is gathered; false when the sink failed, now or before.
bool FlushGedcom(GedcomOut& out);

// Where a piece of `text` of at most `most` bytes ends: never inside a
// character nor between the two at signs of "@@", and never beside a
// blank where the text allows, as readers drop the blanks at a split.
size_t SplitPoint(std::string_view text, size_t most, ExportCharset charset);

#endif  // LINDEN_EXPORT_GEDCOM_OUT_H_
