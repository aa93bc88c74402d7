// SPDX-License-Identifier: MIT
// The parts of a GEDCOM personal name ("John Henry /Smith/ Jr.") and of a
// place ("Springfield, Clark, Ohio, USA"), still in UTF-8.
#ifndef LINDEN_GEDCOM_GEDCOM_NAME_H_
#define LINDEN_GEDCOM_GEDCOM_NAME_H_

#include <string>
#include <string_view>
#include <vector>

struct GedcomName {
  std::vector<std::string> givenNames;  // the words before the surname
  std::string surname;                  // between the slashes
  std::string suffix;                   // after the second slash
};

// Splits a NAME value. Without slashes every word is a given name; with one
// slash the surname runs to the end.
GedcomName SplitGedcomName(std::string_view value);

// The given names as at most `slots` texts: the first slots - 1 names one
// each, the rest joined by blanks in the last.
std::vector<std::string> FoldGivenNames(const std::vector<std::string>& names,
                                        size_t slots);

// The parts of a place between its commas, each without surrounding
// blanks; an empty place gives no parts, an empty part stays empty.
std::vector<std::string> SplitPlace(std::string_view value);
// At most `slots` parts: the leading parts beyond them joined by ", " into
// the first, so the last parts (county, state, country) keep their places.
std::vector<std::string> FoldPlace(const std::vector<std::string>& parts,
                                   size_t slots);

// The text without blanks at either end, inner runs of blanks as one.
std::string SquashBlanks(std::string_view text);

#endif  // LINDEN_GEDCOM_GEDCOM_NAME_H_
