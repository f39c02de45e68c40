// Where a benchmark keeps what it writes: the folder its command line names
// (--cache DIR, or a folder argument), kept afterwards for the next run; or,
// when none is named, a fresh temporary folder removed again at the end.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace suite::bench {

class BenchFolder {
 public:
  // `prefix` names a temporary folder, so one left behind by a crash tells
  // whose it was. A folder that cannot be made ends the benchmark (status 1).
  BenchFolder(const std::filesystem::path& given, std::string_view prefix) {
    std::error_code error;
    if (!given.empty()) {
      path_ = given;
      std::filesystem::create_directories(path_, error);
    } else {
      std::string pattern =
          (std::filesystem::temp_directory_path(error) / (std::string(prefix) + "_XXXXXX"))
              .string();
      if (!error && mkdtemp(pattern.data()) == nullptr)
        error.assign(errno, std::generic_category());
      path_ = pattern;
      temporary_ = true;
    }
    if (error) {
      std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", std::string(prefix).c_str(),
                   path_.c_str(), error.message().c_str());
      std::exit(1);
    }
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (temporary_) std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
  bool temporary_ = false;
};

}  // namespace suite::bench
