// SPDX-License-Identifier: MIT
// The name and place texts of a database laid out as the binary search tree
// of NAME2.DAT: each distinct text once, balanced, rooted at NameRef 1.
#ifndef LINDEN_BUILDER_NAME_TREE_H_
#define LINDEN_BUILDER_NAME_TREE_H_

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/records.h"

// Orders keys as the lookup compares them: unsigned bytes, a leading part
// before the longer text.
struct NameKeyLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Folded key -> the text first given for it (texts that differ only in the
// case of a-z share one entry).
using NameTexts = std::map<std::string, std::string, NameKeyLess>;

// The letters a-z of `text` folded to A-Z.
std::string FoldNameKey(std::string_view text);
// Adds a non-empty text; later texts with the same key keep the first.
void AddNameText(NameTexts& texts, std::string_view text);
// Folded key -> its NameRef in the laid-out tree.
using NameRefs = std::unordered_map<std::string, NameRef>;

// The entries indexed by NameRef (element 0 is the unused first record,
// all zero) and the NameRef of every key.
std::vector<NameEntry> LayOutNameTree(const NameTexts& texts, NameRefs& refs);
// Walks the tree from NameRef 1 as the lookup does; 0 when not found. The
// walk ends after as many steps as there are entries.
NameRef FindInNameTree(const std::vector<NameEntry>& names,
                       std::string_view text);

#endif  // LINDEN_BUILDER_NAME_TREE_H_
