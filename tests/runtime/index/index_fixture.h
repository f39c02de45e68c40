// A temporary data directory and an engine on it, for the index tests.
//
// The resolver stands in for the DOS drive table: "F:NAME.IDX" (any drive
// letter, any "\" directories dropped) is dir/NAME.IDX, and a name holding
// ".." is refused with error 64 as a name leaving its drive.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "common/scratch_dir.h"
#include "runtime/error.h"
#include "runtime/index/engine.h"

namespace suite::index {

inline Resolver DirectoryResolver(const std::filesystem::path& dir) {
  return [dir](std::string_view name, bool) {
    if (name.find("..") != std::string_view::npos) Raise(kBadFileName, std::string(name));
    size_t cut = name.find_last_of(":\\");
    return dir / std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
  };
}

// The seed of a randomised test: SUITE_SEED when set, else `fallback`;
// printed so that a failure can be replayed.
inline unsigned TestSeed(unsigned fallback) {
  unsigned seed = fallback;
  if (const char* s = std::getenv("SUITE_SEED"))
    seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  std::cout << "seed " << seed << " (set SUITE_SEED to replay)\n";
  return seed;
}

class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_ = MakeEngine(); }
  // The engine lets go of its files before the folder goes.
  void TearDown() override { engine_.reset(); }

  std::unique_ptr<Engine> MakeEngine(EngineOptions options = {}) {
    return std::make_unique<Engine>(DirectoryResolver(dir_), std::move(options));
  }

  // Runs a command; `number` goes in and comes back in last_.
  int Run(std::string_view text, float number = 0) { return Run(*engine_, text, number); }
  int Run(Engine& engine, std::string_view text, float number = 0) {
    last_ = number;
    return engine.Command(text, last_);
  }
  // Runs a command that must succeed and gives its number.
  float Ok(std::string_view text, float number = 0) {
    int status = Run(text, number);
    EXPECT_EQ(status, 0) << text;
    return last_;
  }

  testkit::ScratchDir scratch_{"index_test"};
  const std::filesystem::path dir_ = scratch_.path();
  std::unique_ptr<Engine> engine_;
  float last_ = 0;
};

}  // namespace suite::index
