// SPDX-License-Identifier: MIT
// DOS paths onto host paths: drive letters through the drive map, "~" for
// a home directory, either separator, every component looked up without
// regard to case (the exact name first, else the first case-insensitive
// match in byte order of the host names), code-page-437 names turned into
// the host's UTF-8 names.
#ifndef LINDEN_PLATFORM_DOS_PATH_H_
#define LINDEN_PLATFORM_DOS_PATH_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"

// The host directory of each drive letter A: to Z:; an empty root means the
// drive is absent.
struct DriveMap {
  std::array<std::string, 26> roots;
};

// C: is the user's home directory; every other drive is absent.
DriveMap DefaultDriveMap();
// $HOME, else the password entry's home; empty when neither is known.
std::string HomeDirectory();
// The root of drive `letter` (either case), or nullptr when the letter is
// no letter or the drive is unmapped.
const std::string* DriveRoot(const DriveMap& drives, char letter);
// True when the drive is mapped and its root is an existing directory.
bool DrivePresent(const DriveMap& drives, char letter);

// Where a DOS path leads on the host.
struct HostLocation {
  int16_t error = 0;      // 0, or the error number of the whole path
  std::string directory;  // host directory of the last component; empty:
                          // the working directory
  std::string name;       // the last component's host name: the existing
                          // entry's, else the name as given; empty when
                          // the path names `directory` itself
  std::string pattern;    // the last component in code page 437 when it
                          // holds wildcards (then `name` is empty)
  bool exists = false;    // `name` is an existing entry
};

// Resolves every directory component (each must exist: else 76) and looks
// up the last one. Control bytes give 64, an absent drive 71. A path that
// starts with "~" or "~user" starts in that home directory (76 when there
// is none).
HostLocation ResolveDosPath(std::string_view dosPath, const DriveMap& drives);
// The host path of a location: directory and name joined.
std::string LocationPath(const HostLocation& location);
// `directory` and `name` joined with one slash ("" is the working
// directory).
std::string JoinHostPath(std::string_view directory, std::string_view name);

#endif  // LINDEN_PLATFORM_DOS_PATH_H_
