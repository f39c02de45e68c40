// A fresh directory under the system's temporary directory for one test (or
// one fixture), removed with everything in it when the object goes.
//
// Creation failing throws, so a test never runs on an empty path (which
// would be the current directory).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace suite::testkit {

class ScratchDir {
 public:
  // `prefix` names the directory, so one left behind by a crash tells whose it was.
  explicit ScratchDir(std::string_view prefix = "suite_test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

}  // namespace suite::testkit
