#include "suite/guide/road.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "annex/davuzare.h"
#include "closing/vatclose.h"
#include "communication/vatcomm.h"
#include "runtime/basic/cp437.h"
#include "runtime/core/runtime.h"
#include "runtime/handover/chain.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "suite/riroruz/riroruz.h"
#include "suite/riroruz/screen.h"
#include "suite/ziduzo/ziduzo.h"
#include "tables/setupco.h"
#include "telematic/vatfile.h"

namespace suite::guide {
namespace {

// As a key script's clock: 10:00:00, and 0.05 s more for each poll that
// finds no key.
constexpr double kStartTime = 10 * 3600.0;
constexpr double kPollStep = input::ScriptKeys::kPollStep;
// Polls in a row without a key before the road counts as stuck: far more
// than any wait of the programs (an error box's 3 seconds are 60).
constexpr int kMaxEmptyPolls = 100000;

class RoadStuck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoadKeys final : public input::KeySource {
 public:
  RoadKeys(Road& road, const screen::Screen& screen) : road_(road), screen_(screen) {}
  std::string Poll() override { return road_.Poll(screen_); }
  double Now() override { return road_.Now(); }
  std::string Wait() override { return road_.Wait(screen_); }

 private:
  Road& road_;
  const screen::Screen& screen_;
};

bool Shows(const screen::Screen& screen, std::string_view text) {
  return screen.FileText().find(text) != std::string::npos;
}

std::string Utf8(std::string_view cp437) { return basic::Cp437ToUtf8(std::string(cp437)); }

// What a menu step types on the menu's screen as it stands, and whether
// that ends the step; nothing when the screen is not one the step knows.
struct MenuMove {
  std::string keys;
  bool last = false;
};

std::optional<MenuMove> MoveOnMenu(const Step& step, const screen::Screen& screen) {
  const bool to_end = step.kind == Step::Kind::kEndOfDay;
  if (Shows(screen, Utf8(riroruz::kEndQuestion[0])))
    return to_end ? std::optional<MenuMove>({"S", true}) : std::nullopt;
  if (Shows(screen, Utf8(riroruz::kProgramListTitle))) {
    if (to_end) return MenuMove{"<Esc>", false};
    const std::vector<riroruz::MenuItem> items = riroruz::MenuItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].caption != step.entry) continue;
      std::string keys = "<Home>";
      for (std::size_t d = 0; d < i; ++d) keys += "<Down>";
      return MenuMove{keys + "<Enter>", true};
    }
    throw RoadStuck("the menu has no entry \"" + Utf8(step.entry) + "\"");
  }
  if (Shows(screen, Utf8(riroruz::kCompanyListTitle)))
    return MenuMove{to_end ? "<Esc>" : "<Enter>", false};
  return std::nullopt;
}

using Body = std::function<void(core::Runtime&)>;

// The body each executable's main runs.
Body BodyOf(shared::Program program) {
  switch (program) {
    case shared::Program::kSetupCo:
      return tables::RunSetupCo;
    case shared::Program::kDavuzare:
      return annex::RunDavuzare;
    case shared::Program::kVatClose:
      return closing::RunVatClose;
    case shared::Program::kVatComm:
      return communication::RunVatComm;
    case shared::Program::kVatFile:
      return [](core::Runtime& rt) { telematic::RunVatFile(rt); };
    case shared::Program::kRiroruz:
      return riroruz::RunRiroruz;
    case shared::Program::kZiduzo:
      return ziduzo::RunZiduzo;
    case shared::Program::kArcFix:
      break;
  }
  return {};
}

// Standard output and error of a run, taken while it lasts.
class Captured {
 public:
  Captured() : out_(std::cout.rdbuf(out_text_.rdbuf())), err_(std::cerr.rdbuf(err_text_.rdbuf())) {}
  ~Captured() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::string Out() const { return out_text_.str(); }
  std::string Err() const { return err_text_.str(); }

 private:
  std::ostringstream out_text_, err_text_;
  std::streambuf* out_;
  std::streambuf* err_;
};

}  // namespace

Step Keys(std::string expect, std::string keys) {
  return {Step::Kind::kKeys, std::move(expect), std::move(keys), {}};
}
Step MenuEntry(std::string caption, std::string keys) {
  return {Step::Kind::kMenuEntry, {}, std::move(keys), std::move(caption)};
}
Step EndOfDay() { return {Step::Kind::kEndOfDay, {}, {}, {}}; }

Road::Road(std::vector<Step> steps, std::filesystem::path snap_dir)
    : steps_(std::move(steps)), snap_dir_(std::move(snap_dir)) {}

std::unique_ptr<input::KeySource> Road::KeysFor(const screen::Screen& screen) {
  // The last key of the program before ended it: nothing is left of its step.
  if (typing_ && typing_->KeysLeft() == 0) typing_.reset();
  return std::make_unique<RoadKeys>(*this, screen);
}

std::string Road::Where() const {
  if (next_ >= steps_.size()) return "after the last step";
  const Step& step = steps_[next_];
  const std::string what = step.kind == Step::Kind::kKeys ? "\"" + step.expect + "\""
                           : step.kind == Step::Kind::kMenuEntry
                               ? "the menu entry \"" + Utf8(step.entry) + "\""
                               : "the end of the day";
  return "step " + std::to_string(next_ + 1) + " (" + what + ")";
}

double Road::Now() const { return kStartTime + kPollStep * static_cast<double>(empty_polls_); }

void Road::Stop(const std::string& why, const screen::Screen& screen) {
  failure_ = why + " at " + Where() + "; the screen:\n" + screen.FileText();
  throw RoadStuck(failure_);
}

bool Road::Start(const screen::Screen& screen) {
  if (next_ >= steps_.size()) return false;
  const Step& step = steps_[next_];
  std::string keys;
  bool last = true;
  if (step.kind == Step::Kind::kKeys) {
    if (!Shows(screen, step.expect)) return false;
    keys = step.keys;
  } else {
    // A menu step goes on only once its last keys have changed the screen.
    if (menu_step_begun_ && typed_on_ == &screen && screen.Version() == typed_on_version_)
      return false;
    std::optional<MenuMove> move;
    try {
      move = MoveOnMenu(step, screen);
    } catch (const RoadStuck& e) {
      Stop(e.what(), screen);
    }
    if (!move) return false;
    keys = (menu_step_begun_ ? "" : step.keys) + move->keys;
    last = move->last;
    menu_step_begun_ = !last;
  }
  typing_ = std::make_unique<input::ScriptKeys>(keys, screen, snap_dir_.string(), Now());
  typed_on_ = &screen;
  if (last) ++next_;
  return true;
}

std::string Road::Poll(const screen::Screen& screen) {
  // A step's keys, then (once they are used up and the snapshots after them
  // taken) the next step's when the screen is ready for them.
  for (int round = 0; round < 4; ++round) {
    if (typing_) {
      std::string key = typing_->Poll();
      if (!key.empty()) {
        empty_in_a_row_ = 0;
        typed_on_version_ = screen.Version();
        return key;
      }
      if (typing_->KeysLeft() > 0) break;
      typing_.reset();
    }
    if (!Start(screen)) break;
  }
  ++empty_polls_;
  if (++empty_in_a_row_ > kMaxEmptyPolls) Stop("no key for too long", screen);
  return {};
}

std::string Road::Wait(const screen::Screen& screen) {
  std::string key = Poll(screen);
  // Nothing will change the screen while the program waits.
  if (key.empty())
    Stop(next_ >= steps_.size() && !Typing() ? "the program waits for a key after the road's end"
                                             : "the program waits for a key the road has not got",
         screen);
  return key;
}

Walked Walk(Road& road, const Setting& setting) {
  Walked walked;
  ::setenv("SUITE_MENU_CONFIG", setting.menu_config.c_str(), 1);
  std::string next(shared::ProgramName(shared::MenuProgram().program));
  // No road runs this many programs: a loop of hand-overs stops here.
  for (int runs = 0; runs < 100; ++runs) {
    const shared::ProgramTraits* traits = shared::FindProgram(next);
    const Body body = traits != nullptr ? BodyOf(traits->program) : Body{};
    if (!body) {
      walked.failure = "the road handed over to " + next + ", which it does not run";
      return walked;
    }
    walked.programs.push_back(next);
    core::Runtime rt({{'F', setting.drive}}, "");
    rt.UseKeys(road.KeysFor(rt.console.screen));
    rt.chain.block_path = setting.block;
    rt.chain.no_chain = true;
    rt.block = handover::LoadBlock(rt.chain);
    rt.printer.destination = setting.printer;
    int status = 0;
    std::string out, err;
    {
      Captured captured;
      status = shared::RunProgramIn(rt, traits->program, body);
      out = captured.Out();
      err = captured.Err();
    }
    if (!road.Failure().empty()) {
      walked.failure = next + ": " + road.Failure();
      return walked;
    }
    if (status != 0) {
      walked.failure = next + " ended with status " + std::to_string(status) + ": " + err;
      return walked;
    }
    if (road.Typing()) {
      walked.failure = next + " ended before it took the keys of " + road.Where();
      return walked;
    }
    const std::string chain = "CHAIN ";
    if (out.empty()) break;  // the menu ended the day
    if (!out.starts_with(chain) || !out.ends_with("\n")) {
      walked.failure = next + " wrote \"" + out + "\"";
      return walked;
    }
    next = out.substr(chain.size(), out.size() - chain.size() - 1);
  }
  if (!road.Done()) walked.failure = "the day ended before " + road.Where();
  return walked;
}

}  // namespace suite::guide
