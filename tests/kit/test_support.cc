// SPDX-License-Identifier: MIT
#include "tests/kit/test_support.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Gives tests a scratch directory, whole-file reads and writes, a raw pseudo-terminal and an
// installed platform, each resource held for the life of an object. Failures show in different
// ways: TempDirectory and WriteHostFile throw, PseudoTerminal leaves ok() false, and ReadHostFile
// returns an empty string for a file it cannot open.
TempDirectory::TempDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "linden-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // A test may have taken rights away from the directory, and removal needs them back. Errors go
  // into `ignored`, since a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::File(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void WriteHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool HostFileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

PseudoTerminal::PseudoTerminal() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  const char* name = nullptr;
  // The other end can be opened only after it has been granted and unlocked.
  if (::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
    name = ::ptsname(master_);
  }
  if (name == nullptr) return;
  path_ = name;
  terminal_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios modes;
  // Raw mode stops echo and newline translation, so the bytes arrive as they were written.
  if (terminal_ >= 0 && ::tcgetattr(terminal_, &modes) == 0) {
    ::cfmakeraw(&modes);
    ::tcsetattr(terminal_, TCSANOW, &modes);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
  if (terminal_ >= 0) ::close(terminal_);
  if (master_ >= 0) ::close(master_);
}

std::string PseudoTerminal::Read() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    // The master end does not block, so read fails once nothing is waiting and the loop ends.
    // Bytes written later need another call.
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// The console member has already installed itself when this body runs.
HeadlessPlatform::HeadlessPlatform() : previousFiles(InstalledFileSystem()) {
  InstallFileSystem(&files);
}

// Runs before the members are destroyed, so `files` is no longer installed when it goes. The
// console then puts its predecessor back.
HeadlessPlatform::~HeadlessPlatform() { InstallFileSystem(previousFiles); }
