#include "runtime/core/runtime.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "runtime/input/script_keys.h"
#include "runtime/input/terminal_keys.h"
#include "runtime/screen/terminal_backend.h"

namespace suite::core {
namespace {

// The virtual clock of a test runtime starts at 10:00:00.
constexpr double kTestStartTime = 10 * 3600.0;

// A test runtime never replaces the test's process, whatever the test
// put in its chain environment: a start fails unless the test set a
// launcher of its own.
class RefusingLauncher final : public handover::Launcher {
 public:
  int Replace(const handover::LaunchRequest&) override { return EPERM; }
};

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

// What FromEnvironment reads before the runtime exists.
struct Runtime::Setup {
  dos::Drives drives;
  handover::ChainEnvironment chain;
  handover::SharedBlock block;
  std::string printer;          // SUITE_PRINTER; empty: no printer
  std::string export_folder;    // SUITE_EXPORT; empty: no CSV copies
  std::string key_script_path;  // empty: the terminal
  std::string key_script_text;  // used when the path is empty and headless
  bool headless = false;
  bool for_test = false;
  std::string screen_dir;
  std::size_t key_script_at = 0;  // events of the script already read by earlier programs
};

Runtime::Runtime(Setup setup)
    : drives(std::move(setup.drives)),
      index([this](std::string_view name, bool for_create) {
        return drives.Resolve(name, for_create);
      }),
      block(std::move(setup.block)),
      chain(std::move(setup.chain)),
      printer{.destination = std::move(setup.printer)},
      export_folder(std::move(setup.export_folder)),
      headless_(setup.headless),
      screen_dir_(setup.headless ? std::move(setup.screen_dir) : std::string()),
      own_launcher_(setup.for_test
                        ? std::unique_ptr<handover::Launcher>(std::make_unique<RefusingLauncher>())
                        : std::make_unique<handover::ExecLauncher>()),
      launcher_(own_launcher_.get()) {
  if (headless_) {
    backend_ = std::make_unique<screen::Backend>();
    if (!setup.key_script_path.empty()) {
      auto script = input::ScriptKeys::FromFile(setup.key_script_path, console.screen, screen_dir_);
      script->SkipTo(setup.key_script_at);
      keys_ = std::move(script);
    } else
      keys_ = std::make_unique<input::ScriptKeys>(setup.key_script_text, console.screen,
                                                  screen_dir_, kTestStartTime);
    console.backend = backend_.get();
    console.keys = keys_.get();
  } else {
    StartTerminal();
  }
}

Runtime::Runtime(const DriveMap& drive_map, std::string_view key_script, std::string screen_dir)
    : Runtime([&] {
        Setup s;
        for (const auto& [letter, dir] : drive_map) s.drives.Map(letter, dir);
        s.key_script_text = std::string(key_script);
        s.headless = true;
        s.for_test = true;
        s.screen_dir = std::move(screen_dir);
        return s;
      }()) {}

Runtime Runtime::FromEnvironment() {
  Setup s;
  s.drives = dos::Drives::FromEnvironment();
  s.chain = handover::ChainEnvironment::FromProcess();
  s.block = handover::LoadBlock(s.chain);
  s.printer = dos::PrinterFromEnvironment();
  s.export_folder = Variable("SUITE_EXPORT");
  s.key_script_path = Variable("SUITE_KEYS");
  s.headless = !s.key_script_path.empty();
  s.screen_dir = Variable("SUITE_SCREEN_DIR");
  // Set by the program that started this one on the same script; anything
  // but a plain count starts at the beginning.
  const std::string at = Variable("SUITE_KEYS_AT");
  if (!at.empty() && at.size() < 10 && at.find_first_not_of("0123456789") == std::string::npos)
    s.key_script_at = static_cast<std::size_t>(std::stoul(at));
  return Runtime(std::move(s));
}

Runtime::~Runtime() {
  // The key source may refer to the back end (the terminal's beep): it goes first.
  console.keys = nullptr;
  keys_.reset();
  console.backend = nullptr;
  terminal_ = nullptr;
  backend_.reset();
}

void Runtime::StartTerminal() {
  auto terminal = std::make_unique<screen::TerminalBackend>();
  auto keys = std::make_unique<input::TerminalKeys>(*terminal);
  console.keys = nullptr;
  keys_ = std::move(keys);
  terminal_ = terminal.get();
  backend_ = std::move(terminal);
  console.backend = backend_.get();
  console.keys = keys_.get();
  console.shown_version = ~std::uint64_t{0};
}

void Runtime::UseKeys(std::unique_ptr<input::KeySource> keys) {
  keys_ = std::move(keys);
  console.keys = keys_.get();
}

void Runtime::ReleaseTerminal() {
  if (terminal_ != nullptr) terminal_->End();
}

void Runtime::ReclaimTerminal() {
  if (terminal_ == nullptr) return;
  // ncurses keeps one terminal per process: the old one goes before the new.
  console.keys = nullptr;
  console.backend = nullptr;
  keys_.reset();
  terminal_ = nullptr;
  backend_.reset();
  StartTerminal();
}

std::int16_t DbCommand(Runtime& rt, std::string_view text, float& number) {
  rt.db_status = rt.index.Command(text, number);
  return rt.db_status;
}

std::int16_t DbCommand(Runtime& rt, std::string_view text) {
  float number = 0.0f;
  return DbCommand(rt, text, number);
}

}  // namespace suite::core
