/*
 * Gives tests a scratch directory that lives as long as its object, whole-file reads and writes in
 * binary mode, and a file system that stays installed for the life of a HeadlessPlatform.
 */
#include "tests/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDirectory::TempDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "linden-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Owner rights are added back first, so that a directory a test made read-only can still be
  // emptied; the error codes keep the destructor from throwing.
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

// A missing file reads as an empty string, just like an empty one; HostFileExists tells the two
// apart.
std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool HostFileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

HeadlessPlatform::HeadlessPlatform() : previousFiles(InstalledFileSystem()) {
  InstallFileSystem(&files);
}

HeadlessPlatform::~HeadlessPlatform() { InstallFileSystem(previousFiles); }
