// SPDX-License-Identifier: MIT
#include "database/name_lookup.h"

#include <algorithm>
#include <string>

#include "database/database_view.h"
#include "platform/cp437.h"
#include "ui/console.h"
#include "ui/wait_key.h"

namespace {

constexpr int kMessageRow = 23;
constexpr int kMessageColumn = 1;
constexpr int kMessageClearWidth = 60;
constexpr NameRef kRootRef = 1;

// Below 0, 0 or above 0 as `key` sorts before, equal to or after `text`,
// byte by byte as unsigned values, a leading part before the longer text.
int CompareTexts(std::string_view key, std::string_view text) {
  const size_t common = std::min(key.size(), text.size());
  for (size_t i = 0; i < common; ++i) {
    const uint8_t a = static_cast<uint8_t>(key[i]);
    const uint8_t b = static_cast<uint8_t>(text[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (key.size() == text.size()) return 0;
  return key.size() < text.size() ? -1 : 1;
}

// Walks the tree of NAME2.DAT from its root. A link to a record the file
// does not hold ends the walk, and so does a walk longer than the file has
// records (the links then form a cycle). The result is 0 when the key is
// not in the tree.
NameRef WalkTree(DatabaseView& view, const std::string& key) {
  const int64_t length = ViewFileLength(view, kNameFile);
  const int64_t records = (length + kNameEntrySize - 1) / kNameEntrySize;
  NameRef ref = kRootRef;
  for (int64_t step = 0; ref != 0 && step < records; ++step) {
    const int64_t offset = RecordOffset(ref, kNameEntrySize);
    if (offset >= length) return 0;
    uint8_t bytes[kNameEntrySize];
    ReadViewBytes(view, kNameFile, offset, bytes, kNameEntrySize);
    NameEntry entry;
    DecodeNameEntry(bytes, entry);
    const int order = CompareTexts(key, UpperCaseLetters(NameEntryText(entry)));
    if (order == 0) return ref;
    ref = order < 0 ? entry.leftLink : entry.rightLink;
  }
  return 0;
}

void ShowNotFound() {
  MoveCursor(kMessageRow, kMessageColumn);
  WriteText("Name not found in NAME2.DAT.  Hit <Enter>");
  WaitKey();
  MoveCursor(kMessageRow, kMessageColumn);
  WriteText(std::string(kMessageClearWidth, ' '));
}

}  // namespace

NameRef FindName(DatabaseView& view, std::string_view name) {
  const NameRef found = WalkTree(view, UpperCaseLetters(std::string(name)));
  if (found == 0) ShowNotFound();
  return found;
}
