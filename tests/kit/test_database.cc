// SPDX-License-Identifier: MIT
#include "tests/kit/test_database.h"

#include <algorithm>

#include "database/name_lookup.h"
#include "platform/cp437.h"

namespace {

// Builds the bytes of the three database files from records or texts, counts file system calls,
// and reads single values back through short-lived views. Each file image starts with a block as
// long as one of its records, so record n begins at n times the record size. The name file also
// needs its search tree: texts are inserted one by one in the given order, and the finished links
// are encoded with them.
bool SortsBefore(std::string_view a, std::string_view b) {
  std::string x = UpperCaseLetters(a);
  std::string y = UpperCaseLetters(b);
  return std::lexicographical_compare(
      x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        // Compared as unsigned, so bytes above 127 sort after the ASCII letters even where char is
        // signed.
        return static_cast<uint8_t>(p) < static_cast<uint8_t>(q);
      });
}

// NameRef n is the node at index n - 1, and a link of 0 means no child.
struct TreeNode {
  std::string text;
  NameRef left = 0;
  NameRef right = 0;
};

// Walks down from the root, NameRef 1, and hangs `ref` on the first empty link. Equal texts go
// right. For "M", "C", "F", inserting 3 goes left of "M" to 2, finds the right link of "C" empty
// and sets it to 3. Nothing is rebalanced, so the order of the texts decides the shape.
void Insert(std::vector<TreeNode>& nodes, NameRef ref) {
  NameRef at = 1;
  while (at != ref) {
    TreeNode& node = nodes[at - 1];
    NameRef& link = SortsBefore(nodes[ref - 1].text, node.text) ? node.left
                                                                 : node.right;
    // `link` refers into the node itself, so this changes the tree. `at` then equals `ref` and the
    // loop ends.
    if (link == 0) link = ref;
    at = link;
  }
}

}  // namespace

std::string HeaderBytes(int size, std::string_view countField) {
  std::string bytes(1, ' ');
  bytes += countField;
  // Pads with blanks or cuts: size 8 and count 12 give a blank, "12" and five blanks.
  bytes.resize(static_cast<size_t>(size), ' ');
  return bytes;
}

std::string HeaderBytes(int size, int32_t count) {
  return HeaderBytes(size, std::to_string(count));
}

std::string IndividualBytes(const IndividualRecord& individual) {
  std::string bytes(kIndividualRecordSize, '\0');
  EncodeIndividual(individual, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

std::string MarriageBytes(const MarriageRecord& marriage) {
  std::string bytes(kMarriageRecordSize, '\0');
  EncodeMarriage(marriage, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

std::string NameEntryBytes(NameRef leftLink, std::string_view text,
                           NameRef rightLink) {
  NameEntry entry;
  entry.leftLink = leftLink;
  entry.rightLink = rightLink;
  // The limit keeps a long text from running past the entry's fixed array.
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kNameTextSize),
              entry.text.begin());
  std::string bytes(kNameEntrySize, '\0');
  EncodeNameEntry(entry, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

std::string NameFileBytes(const std::vector<std::string>& texts) {
  std::vector<TreeNode> nodes;
  for (const std::string& text : texts) nodes.push_back({text});
  // The first text is the root and needs no insertion. An empty list skips the loop and leaves
  // only the zeroed first record.
  for (size_t ref = 2; ref <= nodes.size(); ++ref) {
    Insert(nodes, static_cast<NameRef>(ref));
  }
  // Fills the place of NameRef 0, which no name can have because 0 means no link.
  std::string bytes(kNameEntrySize, '\0');
  for (const TreeNode& node : nodes) {
    bytes += NameEntryBytes(node.left, node.text, node.right);
  }
  return bytes;
}

std::string IndividualFileBytes(const std::vector<IndividualRecord>& records) {
  std::string bytes = HeaderBytes(kIndividualRecordSize,
                                  std::to_string(records.size()));
  for (const IndividualRecord& record : records) {
    bytes += IndividualBytes(record);
  }
  return bytes;
}

std::string MarriageFileBytes(const std::vector<MarriageRecord>& records) {
  std::string bytes =
      HeaderBytes(kMarriageRecordSize, std::to_string(records.size()));
  for (const MarriageRecord& record : records) bytes += MarriageBytes(record);
  return bytes;
}

// The base takes the installed file system before the body installs this one. The other way round,
// calls would be passed back to this object.
CountingFileSystem::CountingFileSystem()
    : FileSystemWrapper(InstalledFileSystem()) {
  InstallFileSystem(this);
}

// Puts back the one found at construction, so these objects must end in reverse order.
CountingFileSystem::~CountingFileSystem() { InstallFileSystem(target()); }






int16_t CountingFileSystem::OpenFile(std::string_view path, FileMode mode,
                                     FileHandle& file) {
  // Failed opens count here and in `openForWriting`, while `openNow` rises only on success.
  ++opens;
  if (mode != FileMode::kRead) ++openForWriting;
  int16_t error = target()->OpenFile(path, mode, file);
  if (error == 0) ++openNow;
  return error;
}

int16_t CountingFileSystem::ReadAt(FileHandle file, int64_t offset,
                                   uint8_t* buffer, int32_t size,
                                   int32_t& got) {
  ++reads;
  return target()->ReadAt(file, offset, buffer, size, got);
}

int16_t CountingFileSystem::WriteBytes(FileHandle file,
                                       std::string_view bytes,
                                       int64_t& written) {
  ++writes;
  return target()->WriteBytes(file, bytes, written);
}


void CountingFileSystem::CloseFile(FileHandle& file) {
  ++closes;
  // Looked at before the call is passed on, because the target gets the handle by reference and
  // may reset it. Closing a handle that is not open still adds to `closes`.
  if (file.descriptor >= 0) --openNow;
  target()->CloseFile(file);
}

int16_t CountingFileSystem::RenameFile(std::string_view from,
                                       std::string_view to) {
  ++renames;
  return target()->RenameFile(from, to);
}

int16_t CountingFileSystem::DeleteFile(std::string_view path) {
  ++deletes;
  return target()->DeleteFile(path);
}

IndividualRecord IndividualAt(std::string_view databaseDir, int32_t rin) {
  DatabaseView view(databaseDir, 0);
  IndividualRecord individual;
  ReadIndividual(view, rin, individual);
  return individual;
}

MarriageRecord MarriageAt(std::string_view databaseDir, MarriageRef ref) {
  DatabaseView view(databaseDir, 0);
  MarriageRecord marriage;
  ReadMarriage(view, ref, marriage);
  return marriage;
}

std::string NameTextAt(std::string_view databaseDir, NameRef ref) {
  DatabaseView view(databaseDir, 0);
  // Returned as a string of its own, so it outlives the view.
  return ReadNameText(view, ref);
}

int32_t RecordCountAt(std::string_view databaseDir, DatabaseFile file) {
  DatabaseView view(databaseDir, 0);
  return ReadRecordCount(view, file);
}

NameRef FindNameAt(std::string_view databaseDir, std::string_view name) {
  DatabaseView view(databaseDir, 0);
  return FindName(view, name);
}
