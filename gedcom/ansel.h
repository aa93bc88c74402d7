// SPDX-License-Identifier: MIT
// ANSEL (ANSI Z39.47), the character set GEDCOM files are written in by
// default: ASCII below 128, special letters and signs at 161-200, and
// combining diacritics at 224-254 that stand before the letter they mark.
// The extensions of GEDCOM and of the programs that wrote it (empty and
// black box, midline e and o, es-zet at 199 and 207, euro sign, slash
// through a letter) are read too.
#ifndef LINDEN_GEDCOM_ANSEL_H_
#define LINDEN_GEDCOM_ANSEL_H_

#include <string>
#include <string_view>

// The text in UTF-8, each diacritic after its letter as Unicode orders
// them. Bytes ANSEL does not define become U+FFFD; the non-sorting and
// joiner controls (136, 137, 141, 142) are dropped.
std::string AnselToUtf8(std::string_view ansel);

#endif  // LINDEN_GEDCOM_ANSEL_H_
