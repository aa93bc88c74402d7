// SPDX-License-Identifier: MIT
#include "platform/dos_path.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsHostDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 &&
         S_ISDIR(info.st_mode);
}

bool HasControlBytes(std::string_view path) {
  for (char c : path) {
    if (static_cast<uint8_t>(c) < 0x20) return true;
  }
  return false;
}

std::vector<std::string_view> SplitComponents(std::string_view rest) {
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end > start) components.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

// True when the host name, read as code page 437, equals the DOS name
// without regard to case. A host name is never shorter than its code-page
// form, and an ASCII one is its own.
bool SameHostName(std::string_view host, std::string_view dosName) {
  if (host.size() < dosName.size()) return false;
  if (IsAscii(host)) return SameDosName(host, dosName);
  return SameDosName(Utf8ToCp437(host, '\0'), dosName);
}

// The host entry of `directory` whose name equals `dosName` without regard
// to case; the smallest in byte order when several do. Empty when none.
std::string FindFoldedEntry(const std::string& directory,
                            std::string_view dosName) {
  std::string best;
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return best;
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view host = entry->d_name;
    if (host == "." || host == "..") continue;
    if (!SameHostName(host, dosName)) continue;
    if (best.empty() || host < best) best = host;
  }
  ::closedir(listing);
  return best;
}

// Case-insensitive matches found before, by directory and DOS name. An
// entry is used only while the host name it gives still exists, and only
// after the exact name was looked for, so a listing is read once for all
// the opens of one database file instead of once per open.
std::string FindFoldedEntryAgain(const std::string& directory,
                                 std::string_view dosName) {
  static std::map<std::string, std::string> matches;
  std::string key = directory;
  key.push_back('\0');
  key.append(dosName);
  auto found = matches.find(key);
  struct stat info;
  if (found != matches.end() &&
      ::lstat(JoinHostPath(directory, found->second).c_str(), &info) == 0) {
    return found->second;
  }
  std::string name = FindFoldedEntry(directory, dosName);
  if (name.empty()) {
    if (found != matches.end()) matches.erase(found);
  } else if (matches.size() < 4096) {
    matches[key] = name;
  }
  return name;
}

struct Lookup {
  int16_t error = 0;
  std::string name;
  bool exists = false;
};

// One component of a DOS path in `directory`: the exact name first, then a
// case-insensitive match.
Lookup LookUpComponent(const std::string& directory,
                       std::string_view dosName) {
  Lookup lookup;
  lookup.name = Cp437ToUtf8(dosName);
  struct stat info;
  std::string exact = JoinHostPath(directory, lookup.name);
  if (::lstat(exact.c_str(), &info) == 0) {
    lookup.exists = true;
    return lookup;
  }
  if (errno != ENOENT) {
    lookup.error = ErrorNumberOf(errno);
    return lookup;
  }
  std::string folded = FindFoldedEntryAgain(directory, dosName);
  if (!folded.empty()) {
    lookup.name = folded;
    lookup.exists = true;
  }
  return lookup;
}

// Moves the location into one directory component; false, with the error
// set, when the component is no existing directory.
bool EnterDirectory(std::string_view dosName, HostLocation& location) {
  Lookup lookup = LookUpComponent(location.directory, dosName);
  std::string next = JoinHostPath(location.directory, lookup.name);
  if (lookup.error == 0 && (!lookup.exists || !IsHostDirectory(next))) {
    lookup.error = kErrorPathNotFound;
  }
  location.error = lookup.error;
  if (lookup.error != 0) return false;
  location.directory = next;
  return true;
}

// The home directory of "~" (empty `user`) or of "~user"; the user's name
// is tried as given and in small letters, as the program keeps typed paths
// in capitals. Empty when there is none.
std::string HomeOf(std::string_view user) {
  if (user.empty()) return HomeDirectory();
  std::string name(user);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const passwd* entry = ::getpwnam(name.c_str());
    if (entry != nullptr && entry->pw_dir != nullptr &&
        entry->pw_dir[0] == '/') {
      return entry->pw_dir;
    }
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return {};
}

// Sets the starting directory from the drive, the leading separator or the
// leading "~" (a home directory) and returns the rest of the path.
std::string_view StartDirectory(std::string_view path, const DriveMap& drives,
                                HostLocation& location) {
  if (!path.empty() && path[0] == '~') {
    size_t end = 1;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string home = HomeOf(path.substr(1, end - 1));
    if (home.empty()) location.error = kErrorPathNotFound;
    location.directory = home;
    return path.substr(end);
  }
  if (path.size() >= 2 && path[1] == ':') {
    const std::string* root = DriveRoot(drives, path[0]);
    if (root == nullptr) {
      char lower = static_cast<char>(path[0] | 0x20);
      bool letter = lower >= 'a' && lower <= 'z';
      location.error = letter ? kErrorDiskNotReady : kErrorBadFileNameText;
      return {};
    }
    if (!IsHostDirectory(*root)) location.error = kErrorDiskNotReady;
    location.directory = *root;
    return path.substr(2);
  }
  if (!path.empty() && IsSeparator(path[0])) location.directory = "/";
  return path;
}

// The path as given, when it exists on the host: then every component
// matches exactly and no directory needs to be listed. Most paths are met
// this way, so most opens cost one look-up instead of one per component.
bool ResolveExactly(const std::vector<std::string_view>& components,
                    bool namesDirectory, HostLocation& location) {
  std::string directory = location.directory;
  size_t directories = components.size() - (namesDirectory ? 0 : 1);
  for (size_t i = 0; i < directories; ++i) {
    directory = JoinHostPath(directory, Cp437ToUtf8(components[i]));
  }
  if (namesDirectory) {
    if (!IsHostDirectory(directory)) return false;
    location.directory = directory;
    location.exists = true;
    return true;
  }
  std::string name = Cp437ToUtf8(components.back());
  struct stat info;
  if (::lstat(JoinHostPath(directory, name).c_str(), &info) != 0) {
    return false;
  }
  location.directory = directory;
  location.name = name;
  location.exists = true;
  return true;
}

}  // namespace

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr &&
      entry->pw_dir[0] == '/') {
    return entry->pw_dir;
  }
  return {};
}

DriveMap DefaultDriveMap() {
  DriveMap drives;
  drives.roots['C' - 'A'] = HomeDirectory();
  return drives;
}

const std::string* DriveRoot(const DriveMap& drives, char letter) {
  char upper = static_cast<char>(letter & ~0x20);
  if (upper < 'A' || upper > 'Z') return nullptr;
  const std::string& root = drives.roots[upper - 'A'];
  return root.empty() ? nullptr : &root;
}

bool DrivePresent(const DriveMap& drives, char letter) {
  const std::string* root = DriveRoot(drives, letter);
  return root != nullptr && IsHostDirectory(*root);
}

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != '/' && !name.empty()) {
    joined.push_back('/');
  }
  joined.append(name);
  return joined;
}

std::string LocationPath(const HostLocation& location) {
  return JoinHostPath(location.directory, location.name);
}

HostLocation ResolveDosPath(std::string_view dosPath,
                            const DriveMap& drives) {
  HostLocation location;
  if (dosPath.empty() || HasControlBytes(dosPath)) {
    location.error = kErrorBadFileNameText;
    return location;
  }
  std::string_view rest = StartDirectory(dosPath, drives, location);
  if (location.error != 0) return location;
  std::vector<std::string_view> components = SplitComponents(rest);
  bool namesDirectory = components.empty() || IsSeparator(rest.back());
  bool wildcards = !namesDirectory && HasWildcards(components.back());
  if (!wildcards && ResolveExactly(components, namesDirectory, location)) {
    return location;
  }
  size_t directories = components.size() - (namesDirectory ? 0 : 1);
  for (size_t i = 0; i < directories; ++i) {
    if (!EnterDirectory(components[i], location)) return location;
  }
  if (namesDirectory) {
    location.exists = IsHostDirectory(location.directory);
    return location;
  }
  std::string_view last = components.back();
  if (HasWildcards(last)) {
    location.pattern = last;
    return location;
  }
  Lookup lookup = LookUpComponent(location.directory, last);
  location.error = lookup.error;
  location.name = lookup.name;
  location.exists = lookup.exists;
  return location;
}
