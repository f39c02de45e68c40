// The year-end road walked in-process and headless, program after program
// as the suite hands over, with keys typed only once the screen shows what
// a user would wait for.
//
// A road is a list of steps. A key step waits until its text stands on the
// screen, then types its keys (key script text: <Enter>, <Snap NAME> ...;
// a snapshot is written when the program next reads a key, so a
// <Snap NAME> first in a step catches the screen the step waited for, and
// one after a key that ends the program is never taken). A
// menu step takes the menu wherever it opens (the company list or the
// program list) to one entry of the program list and chooses it, or to the
// end of the day; so the road holds whichever list the menu comes back to.
//
// Walk runs the programs one after the other in this process, each in a
// runtime of its own on the block file the one before wrote (the menu's
// configuration from SUITE_MENU_CONFIG, as the menu reads it), until the
// menu ends the day. A program that waits for a key the road has not got
// ready (its text is not on the screen, or the road is over), or polls
// for one too long, stops the walk: Failure() says at which step and what
// the screen showed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/input/key_source.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/screen.h"

namespace suite::guide {

struct Step {
  enum class Kind { kKeys, kMenuEntry, kEndOfDay };
  Kind kind = Kind::kKeys;
  std::string expect;  // kKeys: the text (UTF-8) awaited on the screen
  std::string keys;    // typed once it is there; a menu step types them on its first screen
  std::string entry;   // kMenuEntry: the caption of the program list's entry (code page 437)
};

// Once `expect` is on the screen, `keys`.
Step Keys(std::string expect, std::string keys);
// The menu to the entry `caption` and Enter; `keys` first (a snapshot).
Step MenuEntry(std::string caption, std::string keys = {});
// The menu to the end of the day ("Confermi (S/N)", S).
Step EndOfDay();

class Road {
 public:
  Road(std::vector<Step> steps, std::filesystem::path snap_dir);

  // The key source of one program's runtime, which reads `screen`.
  std::unique_ptr<input::KeySource> KeysFor(const screen::Screen& screen);

  // Every step taken and its keys typed.
  bool Done() const { return next_ == steps_.size() && !Typing(); }
  // Keys of a step still to be typed (a program ended before it took them).
  bool Typing() const { return typing_ != nullptr && typing_->KeysLeft() > 0; }
  // Why the road stopped; empty while it has not.
  const std::string& Failure() const { return failure_; }
  // "step N (what it waits for)".
  std::string Where() const;

  std::string Poll(const screen::Screen& screen);
  std::string Wait(const screen::Screen& screen);
  double Now() const;

 private:
  // Starts typing the next step's keys if the screen is ready for them.
  bool Start(const screen::Screen& screen);
  [[noreturn]] void Stop(const std::string& why, const screen::Screen& screen);

  std::vector<Step> steps_;
  std::filesystem::path snap_dir_;
  std::size_t next_ = 0;
  bool menu_step_begun_ = false;  // the current menu step typed its own keys
  std::uint64_t typed_on_version_ = 0;
  const screen::Screen* typed_on_ = nullptr;
  std::unique_ptr<input::ScriptKeys> typing_;
  long long empty_polls_ = 0;
  int empty_in_a_row_ = 0;
  std::string failure_;
};

// Where a walk runs: the drive F folder, the block file, the printer
// (SUITE_PRINTER's forms) and the menu configuration.
struct Setting {
  std::filesystem::path drive;
  std::filesystem::path block;
  std::string printer;
  std::filesystem::path menu_config;
};

struct Walked {
  std::vector<std::string> programs;  // in the order they ran
  std::string failure;                // empty when the menu ended the day
};

Walked Walk(Road& road, const Setting& setting);

}  // namespace suite::guide
