// SPDX-License-Identifier: MIT
// Database text (code page 437) as the text of a GEDCOM file: UTF-8, or
// ANSEL for the older readers. Control bytes, and in ANSEL the signs it
// has no form for (frames, shades, Greek letters), become "?", each one
// counted.
#ifndef LINDEN_EXPORT_EXPORT_TEXT_H_
#define LINDEN_EXPORT_EXPORT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

enum class ExportCharset : int8_t { kUtf8, kAnsel };

// Appends `text` in `charset` to `out`; returns the bytes replaced.
int32_t AppendExportText(std::string& out, std::string_view text,
                         ExportCharset charset);
std::string ExportText(std::string_view text, ExportCharset charset,
                       int32_t& replaced);

// Whether the byte of code page 437 is written as itself in `charset`
// (printable ASCII, a letter with an ANSEL form ...).
bool HasExportForm(uint8_t byte, ExportCharset charset);

// The length of the character or letter with its diacritics that starts
// at `position` of exported text, so that a split never falls inside it.
size_t ExportCharacterLength(std::string_view text, size_t position,
                             ExportCharset charset);

#endif  // LINDEN_EXPORT_EXPORT_TEXT_H_
