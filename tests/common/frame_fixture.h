// Helpers for tests that run the frame, the error box or a whole program
// in-process: a launcher that records what it would
// start, a key source with a clock of the test's own, and cell readers.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "runtime/core/runtime.h"
#include "runtime/handover/chain.h"
#include "runtime/input/key_source.h"
#include "runtime/screen/screen.h"

namespace suite::testkit {

// An executable stand-in for a program of the suite, so that the chain
// finds it in the program directory.
inline void MakeExecutable(const std::filesystem::path& path) {
  WriteFile(path, "#!/bin/sh\nexit 0\n");
  chmod(path.c_str(), 0755);
}

// Records what the chain would start instead of replacing the process.
// The first `failures` requests fail with ENOENT.
class RecordingLauncher : public handover::Launcher {
 public:
  int Replace(const handover::LaunchRequest& request) override {
    requests.push_back(request);
    if (failures > 0) {
      --failures;
      return ENOENT;
    }
    return 0;
  }
  std::vector<handover::LaunchRequest> requests;
  int failures = 0;
};

// Keys handed out one per poll from a list ("" for a poll that finds
// nothing), on a clock the test drives: each poll moves it on by `step`
// seconds and wraps at midnight as the DOS timer did. The screen is kept as
// it stood at each poll. Past the list every poll finds nothing; after
// `limit` polls it fails the test rather than loop.
class ClockKeys : public input::KeySource {
 public:
  ClockKeys(const screen::Screen& screen, std::vector<std::string> keys, double start, double step,
            int limit = 1000)
      : screen_(screen), keys_(std::move(keys)), now_(start), step_(step), limit_(limit) {}

  std::string Poll() override {
    seen.push_back(screen_);
    if (++polls > limit_) throw std::runtime_error("ClockKeys: poll limit reached");
    now_ += step_;
    if (now_ >= 86400.0) now_ -= 86400.0;
    if (next_ < keys_.size()) return keys_[next_++];
    return {};
  }
  double Now() override { return now_; }
  std::string Wait() override {
    for (;;) {
      std::string key = Poll();
      if (!key.empty()) return key;
    }
  }

  int polls = 0;
  std::vector<screen::Screen> seen;

 private:
  const screen::Screen& screen_;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  double now_;
  double step_;
  int limit_;
};

// `length` code page 437 bytes of a row from `column` on.
inline std::string CellsAt(const screen::Screen& s, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) out += static_cast<char>(s.At(row, c).ch);
  return out;
}

// The column where `text` starts on a row, 0 when it is not there.
inline int ColumnOf(const screen::Screen& s, int row, std::string_view text) {
  const std::string whole = CellsAt(s, row, 1, screen::kColumns);
  const std::size_t at = whole.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Whether a row of the screen shows `text` anywhere.
inline bool Shows(const screen::Screen& s, int row, std::string_view text) {
  return ColumnOf(s, row, text) != 0;
}

// A colour table where every named colour differs, so a cell tells which
// one drew it: text colours 1..7 on their own, and the backgrounds.
inline void DistinctColours(handover::SharedBlock& b) {
  b.colour[handover::kTitleColour] = 14;
  b.colour[handover::kNormalColour] = 7;
  b.colour[handover::kPromptColour] = 11;
  b.colour[handover::kAccentColour] = 4;
  b.colour[handover::kWindowColour] = 15;
  b.colour[handover::kStartBackColour] = 1;
  b.colour[handover::kScreenBackColour] = 3;
}

}  // namespace suite::testkit
