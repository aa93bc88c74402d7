/*
 * Lays name texts out as a balanced binary search tree in a vector and looks texts up in it.
 * AddNameText gathers the texts under folded keys, LayOutNameTree places them and records each
 * key's position in refs, and FindInNameTree follows the links. Layout and lookup must agree on
 * the folding and on the byte order, or a search turns the wrong way. Entry 0 holds no name, so 0
 * as a link or a result means none.
 */
#include "tools/name_tree.h"

#include <algorithm>
#include <cstdint>

namespace {

// Gives the middle text of keys[low, high) the next NameRef, then lays out
// the texts before it as its left subtree and those after it as its right.
NameRef LayOutRange(const std::vector<const NameTexts::value_type*>& keys,
                    size_t low, size_t high, std::vector<NameEntry>& names,
                    std::map<std::string, NameRef, NameKeyLess>& refs) {
  if (low >= high) return 0;
  size_t middle = low + (high - low) / 2;
  // The place is taken before the recursion, so the root is entry 1, where FindInNameTree starts.
  // Keys A, B, C give B 1, A 2 and C 3.
  NameRef ref = static_cast<NameRef>(names.size());
  names.emplace_back();
  const std::string& text = keys[middle]->second;
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kNameTextSize),
              names[ref].text.begin());
  refs[keys[middle]->first] = ref;
  NameRef left = LayOutRange(keys, low, middle, names, refs);
  NameRef right = LayOutRange(keys, middle + 1, high, names, refs);
  names[ref].leftLink = left;
  names[ref].rightLink = right;
  return ref;
}

std::string EntryKey(const NameEntry& entry) {
  auto end = std::find(entry.text.begin(), entry.text.end(), 0);
  return FoldNameKey(std::string(entry.text.begin(), end));
}

}  // namespace

bool NameKeyLess::operator()(const std::string& a,
                             const std::string& b) const {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, a byte such as 0x81 would otherwise sort before "A" instead of
        // after "Z".
        return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
      });
}

std::string FoldNameKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

void AddNameText(NameTexts& texts, std::string_view text) {
  if (text.empty()) return;
  // emplace keeps the first spelling: after "Smith", adding "SMITH" changes nothing.
  texts.emplace(FoldNameKey(text), std::string(text));
}

std::vector<NameEntry> LayOutNameTree(
    const NameTexts& texts, std::map<std::string, NameRef, NameKeyLess>& refs) {
  std::vector<const NameTexts::value_type*> keys;
  keys.reserve(texts.size());
  for (const auto& entry : texts) keys.push_back(&entry);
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
  // The step limit ends the search even if the links form a loop.
  for (size_t steps = 0; ref != 0 && ref < names.size() &&
                         steps < names.size();
       ++steps) {
    std::string entry = EntryKey(names[ref]);
    if (entry == key) return static_cast<NameRef>(ref);
    ref = less(key, entry) ? names[ref].leftLink : names[ref].rightLink;
  }
  return 0;
}
