// SPDX-License-Identifier: MIT
#include "tests/kit/memory_file_system.h"

#include <algorithm>
#include <functional>

namespace {

// Serves the file calls from the `files` map, without the disk. Each path is cut to what follows
// its last backslash, slash or colon and upper-cased (ASCII letters only), so `C:\data\notes2.dat`
// and `NOTES2.DAT` are one file. Opening puts that name into a slot of `open_` and hands out the
// slot's index as the descriptor; reads, writes and lengths go from descriptor to name to content
// on each call. Results are codes: 0 for success, 53 for a name not in the map, 64 for a path
// without a name.
std::string NameOf(std::string_view path) {
  size_t slash = path.find_last_of("\\/:");
  std::string name(slash == std::string_view::npos ? path
                                                   : path.substr(slash + 1));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

bool IsDatabaseFile(const std::string& name) {
  return name == "INDIV2.DAT" || name == "MARR2.DAT" ||
         name == "NAME2.DAT" || name == "NOTES2.DAT";
}

}  // namespace

bool MemoryFileSystem::DirectoryExists(std::string_view path) {
  return !path.empty();
}

bool MemoryFileSystem::FileExists(std::string_view path) {
  return files.count(NameOf(path)) > 0;
}

bool MemoryFileSystem::LinkExists(std::string_view) { return false; }

// A file is its name.
bool MemoryFileSystem::IdentifyFile(std::string_view path,
                                    FileIdentity& identity) {
  std::string name = NameOf(path);
  if (files.count(name) == 0) return false;
  // Derived from the name alone, so two spellings that fold to one name get the same identity.
  identity = {0, std::hash<std::string>{}(name)};
  return true;
}

bool MemoryFileSystem::IdentifyOpenFile(FileHandle file,
                                        FileIdentity& identity) {
  // The slot holds a bare upper-case name, which NameOf leaves as it is. A descriptor outside the
  // table, -1 included, makes at() throw.
  return IdentifyFile(open_.at(file.descriptor), identity);
}

int16_t MemoryFileSystem::OpenFile(std::string_view path, FileMode mode,
                                   FileHandle& file) {
  std::string name = NameOf(path);
  if (name.empty()) return 64;
  if (mode == FileMode::kRead && files.count(name) == 0) return 53;
  if (mode != FileMode::kRead && IsDatabaseFile(name)) wroteDatabase = true;
  if (mode == FileMode::kWrite) files[name].clear();
  // The bare index creates an empty entry when the name is new and leaves existing content alone.
  if (mode == FileMode::kAppend) files[name];
  // An empty string marks a free slot, which is why empty names are turned away above. The lowest
  // free slot is taken first: with "A", "", "C" the next descriptor is 1.
  auto free = std::find(open_.begin(), open_.end(), std::string());
  if (free == open_.end()) free = open_.insert(open_.end(), std::string());
  *free = name;
  file.descriptor = static_cast<int>(free - open_.begin());
  ++openFiles;
  return 0;
}

int16_t MemoryFileSystem::ReadAt(FileHandle file, int64_t offset,
                                 uint8_t* buffer, int32_t size,
                                 int32_t& got) {
  const std::string& content = files[open_.at(file.descriptor)];
  got = 0;
  // Reading at or past the end succeeds with `got` at 0. Short reads succeed too: 10 bytes of
  // content, offset 8 and size 4 give 2.
  if (offset < 0 || offset >= static_cast<int64_t>(content.size())) return 0;
  int64_t available = static_cast<int64_t>(content.size()) - offset;
  got = static_cast<int32_t>(std::min<int64_t>(available, size));
  std::copy_n(content.data() + offset, got, buffer);
  return 0;
}

int16_t MemoryFileSystem::WriteBytes(FileHandle file, std::string_view bytes,
                                     int64_t& written) {
  files[open_.at(file.descriptor)].append(bytes);
  written = static_cast<int64_t>(bytes.size());
  return 0;
}

int16_t MemoryFileSystem::FileLength(FileHandle file, int64_t& length) {
  length = static_cast<int64_t>(files[open_.at(file.descriptor)].size());
  return 0;
}

void MemoryFileSystem::CloseFile(FileHandle& file) {
  // The descriptor becomes -1 below, so closing the same handle again does not lower `openFiles`
  // twice.
  if (file.descriptor < 0) return;
  open_.at(file.descriptor).clear();
  file.descriptor = -1;
  --openFiles;
}

int16_t MemoryFileSystem::RenameFile(std::string_view from,
                                     std::string_view to) {
  auto found = files.find(NameOf(from));
  if (found == files.end()) return 53;
  if (IsDatabaseFile(NameOf(to))) wroteDatabase = true;
  // Copied out first, because erasing the entry ends the life of the string `found` points to. An
  // existing target is replaced.
  std::string content = found->second;
  files.erase(found);
  files[NameOf(to)] = content;
  return 0;
}

int16_t MemoryFileSystem::DeleteFile(std::string_view path) {
  return files.erase(NameOf(path)) > 0 ? 0 : 53;
}
