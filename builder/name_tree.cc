// SPDX-License-Identifier: MIT
#include "builder/name_tree.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace {

// Gives the middle text of keys[low, high) the next NameRef, then lays out
// the texts before it as its left subtree and those after it as its right.
NameRef LayOutRange(const std::vector<const NameTexts::value_type*>& keys,
                    size_t low, size_t high, std::vector<NameEntry>& names,
                    NameRefs& refs) {
  // An empty range gives 0, the link that means no subtree.
  if (low >= high) return 0;
  // Halving keeps the tree shallow: of five keys, number 2 becomes the root, with 0 and 1 on its
  // left and 3 and 4 on its right.
  size_t middle = low + (high - low) / 2;
  NameRef ref = static_cast<NameRef>(names.size());
  names.emplace_back();
  const std::string& text = keys[middle]->second;
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kNameTextSize),
              names[ref].text.begin());
  refs[keys[middle]->first] = ref;
  NameRef left = LayOutRange(keys, low, middle, names, refs);
  NameRef right = LayOutRange(keys, middle + 1, high, names, refs);
  // The entry is looked up by index again, as the two calls above have added to `names`.
  names[ref].leftLink = left;
  names[ref].rightLink = right;
  return ref;
}

std::string EntryKey(const NameEntry& entry) {
  // A text that fills the whole entry has no zero byte, and the search then stops at the end of
  // the array.
  auto end = std::find(entry.text.begin(), entry.text.end(), 0);
  return FoldNameKey(std::string(entry.text.begin(), end));
}

}  // namespace

bool NameKeyLess::operator()(const std::string& a, const std::string& b) const {
  // memcmp compares unsigned bytes.
  size_t common = std::min(a.size(), b.size());
  int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  // If one text begins the other, the shorter comes first: ANN before ANNA.
  return order < 0 || (order == 0 && a.size() < b.size());
}

std::string FoldNameKey(std::string_view text) {
  return UpperCaseLetters(text);
}

void AddNameText(NameTexts& texts, std::string_view text) {
  if (text.empty()) return;
  std::string key = FoldNameKey(text);
  // The first spelling stays: after "Anna", a later "ANNA" adds nothing.
  if (texts.find(key) == texts.end()) {
    texts.emplace(std::move(key), std::string(text));
  }
}

std::vector<NameEntry> LayOutNameTree(const NameTexts& texts, NameRefs& refs) {
  std::vector<const NameTexts::value_type*> keys;
  keys.reserve(texts.size());
  for (const auto& entry : texts) keys.push_back(&entry);
  // Entry 0 stays blank, so that real entries start at 1 and 0 can mean none.
  std::vector<NameEntry> names(1);
  names.reserve(texts.size() + 1);
  refs.clear();
  LayOutRange(keys, 0, keys.size(), names, refs);
  return names;
}

NameRef FindInNameTree(const std::vector<NameEntry>& names,
                       std::string_view text) {
  std::string key = FoldNameKey(text);
  NameKeyLess less;
  size_t ref = 1;
  // Counting the steps ends the search even if damaged links form a ring, and the size check stops
  // a link that points past the end.
  for (size_t steps = 0; ref != 0 && ref < names.size() && steps < names.size();
       ++steps) {
    std::string entry = EntryKey(names[ref]);
    if (entry == key) return static_cast<NameRef>(ref);
    // This must be the same order in which the tree was laid out, or entries would be missed.
    ref = less(key, entry) ? names[ref].leftLink : names[ref].rightLink;
  }
  return 0;
}
