// SPDX-License-Identifier: MIT
#include "gedcom/gedcom_name.h"

namespace {

// Splits personal names and places into parts at slashes and commas, and folds surplus parts
// together when there are fewer slots than parts. The Split functions come first and their result
// goes to the Fold functions; each part passes through Words or SquashBlanks, so none keeps blanks
// at its ends. Just space and tab count as blank.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (IsBlank(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Join(const std::vector<std::string>& parts, size_t from,
                 size_t to, std::string_view separator) {
  std::string text;
  for (size_t i = from; i < to; ++i) {
    if (i > from) text += separator;
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string SquashBlanks(std::string_view text) {
  std::string squashed;
  squashed.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    // Trailing blanks leave no word to add; stopping here keeps a space off the end.
    if (at == start) break;
    if (!squashed.empty()) squashed += ' ';
    squashed.append(text.substr(start, at - start));
  }
  return squashed;
}

GedcomName SplitGedcomName(std::string_view value) {
  GedcomName name;
  size_t first = value.find('/');
  name.givenNames = Words(value.substr(0, first));
  if (first == std::string_view::npos) return name;
  std::string_view rest = value.substr(first + 1);
  size_t second = rest.find('/');
  name.surname = SquashBlanks(rest.substr(0, second));
  if (second != std::string_view::npos) {
    name.suffix = SquashBlanks(rest.substr(second + 1));
  }
  return name;
}

std::vector<std::string> FoldGivenNames(const std::vector<std::string>& names,
                                        size_t slots) {
  // Zero slots also returns here, before slots - 1 could wrap round to a huge count.
  if (names.size() <= slots || slots == 0) return names;
  std::vector<std::string> folded(names.begin(), names.begin() + slots - 1);
  folded.push_back(Join(names, slots - 1, names.size(), " "));
  return folded;
}

std::vector<std::string> SplitPlace(std::string_view value) {
  std::vector<std::string> parts;
  if (SquashBlanks(value).empty()) return parts;
  size_t start = 0;
  for (;;) {
    size_t comma = value.find(',', start);
    // Without a further comma the count is far past the end, and substr stops at the end of the
    // text.
    parts.push_back(SquashBlanks(value.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::vector<std::string> FoldPlace(const std::vector<std::string>& parts,
                                   size_t slots) {
  if (parts.size() <= slots || slots == 0) return parts;
  // Six parts in four slots give extra = 2: parts 0 to 2 are joined and parts 3 to 5 follow
  // unchanged. Empty leading parts are skipped, so no stray commas arise.
  size_t extra = parts.size() - slots;
  std::vector<std::string> leading;
  for (size_t i = 0; i <= extra; ++i) {
    if (!parts[i].empty()) leading.push_back(parts[i]);
  }
  std::vector<std::string> folded;
  folded.push_back(Join(leading, 0, leading.size(), ", "));
  folded.insert(folded.end(), parts.begin() + extra + 1, parts.end());
  return folded;
}
