#pragma once

// A fresh directory under /tmp, removed with everything in it at the end of
// the test; stub programs are small shell scripts written into it.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zumeli::test {

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zumeli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path write_file(std::string_view name, std::string_view content) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

  // Writes an executable "#!/bin/sh" script named `name` with `body` after the first line.
  std::filesystem::path write_program(std::string_view name, std::string_view body) const {
    const std::filesystem::path file = write_file(name, "#!/bin/sh\n" + std::string(body) + "\n");
    ::chmod(file.c_str(), 0755);
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Replaces the search path for the life of the object.
class ScopedSearchPath {
 public:
  explicit ScopedSearchPath(const std::string& search_path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", search_path.c_str(), 1);
  }
  ScopedSearchPath(const ScopedSearchPath&) = delete;
  ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;
  ~ScopedSearchPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_ = "/usr/local/bin:/usr/bin:/bin";
};

}  // namespace zumeli::test
