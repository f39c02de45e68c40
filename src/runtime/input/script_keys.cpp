#include "runtime/input/script_keys.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <utility>

#include "runtime/basic/cp437.h"
#include "runtime/basic/limited_read.h"
#include "runtime/input/keys.h"
#include "runtime/input/time_of_day.h"

namespace suite::input {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The key for a bracketed name (lower case), or "" when there is none.
std::string NamedKey(const std::string& name) {
  struct Named {
    std::string_view name;
    std::string_view key;
  };
  static constexpr Named kNames[] = {
      {"enter", key::kEnter},
      {"esc", key::kEsc},
      {"tab", key::kTab},
      {"backspace", key::kBackspace},
      {"up", key::kUp},
      {"down", key::kDown},
      {"left", key::kLeft},
      {"right", key::kRight},
      {"home", key::kHome},
      {"end", key::kEnd},
      {"pgup", key::kPgUp},
      {"pgdn", key::kPgDn},
      {"ins", key::kIns},
      {"del", key::kDel},
      {"ctrl+left", key::kCtrlLeft},
      {"ctrl+right", key::kCtrlRight},
      {"ctrl+pgup", key::kCtrlPgUp},
      {"ctrl+pgdn", key::kCtrlPgDn},
      {"lt", "<"},
  };
  for (const Named& n : kNames)
    if (n.name == name) return std::string(n.key);
  if (name.size() == 6 && name.starts_with("ctrl+") && name[5] >= 'a' && name[5] <= 'z')
    return key::Control(name[5]);
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 10 && name[1] != '0') return key::Function(n);
  }
  return {};
}

bool GoodSnapName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
  });
}

// The key an event stands for (not a snapshot).
std::string KeyOf(std::uint16_t event) {
  if (event < 0x100) return std::string(1, static_cast<char>(event));
  return key::Extended(static_cast<unsigned char>(event & 0xFF));
}

}  // namespace

KeyScriptError::KeyScriptError(int line, const std::string& message, const std::string& path)
    : std::runtime_error("key script" + (path.empty() ? "" : " " + path) +
                         (line > 0 ? " line " + std::to_string(line) : "") + ": " + message),
      line_(line),
      message_(message) {}

ScriptKeys::ScriptKeys(std::string_view script, const screen::Screen& screen,
                       std::string screen_dir, double start_time)
    : screen_(screen), screen_dir_(std::move(screen_dir)), start_(start_time) {
  // Every event takes at least one byte of the script: this is enough.
  events_.reserve(script.size());
  auto push_key = [&](std::string_view key) {
    events_.push_back(key.size() == 1 ? static_cast<unsigned char>(key[0])
                                      : kExtended | static_cast<unsigned char>(key[1]));
  };
  int line_no = 0;
  std::size_t begin = 0;
  while (begin < script.size()) {
    std::size_t end = script.find('\n', begin);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(begin, end - begin);
    begin = end + 1;
    ++line_no;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with('#')) continue;

    std::size_t pos = 0;
    while (pos < line.size()) {
      if (line[pos] == '<') {
        const std::size_t close = line.find('>', pos + 1);
        if (close == std::string_view::npos)
          throw KeyScriptError(line_no, "unclosed \"<\" at column " + std::to_string(pos + 1));
        const std::string_view name = line.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        const std::string lower = Lower(name);
        if (lower == "snap" || lower.starts_with("snap ")) {
          const std::string_view rest = name.substr(4);
          const std::size_t first = rest.find_first_not_of(' ');
          const std::string_view snap =
              first == std::string_view::npos ? std::string_view{} : rest.substr(first);
          if (!GoodSnapName(snap))
            throw KeyScriptError(line_no, "bad snapshot name in <" + std::string(name) + ">");
          events_.push_back(kSnapshot);
          snap_names_.append(snap);
          snap_names_.push_back('\0');
          continue;
        }
        const std::string key = NamedKey(lower);
        if (key.empty())
          throw KeyScriptError(line_no, "unknown key name <" + std::string(name) + ">");
        push_key(key);
        continue;
      }
      const std::size_t at = pos;
      const char32_t ch = basic::DecodeUtf8(line, pos);
      const int byte = ch == 0xFFFD ? -1 : basic::UnicodeToCp437(ch);
      if (byte < 0) {
        std::string shown(line.substr(at, pos - at));
        throw KeyScriptError(line_no, "character \"" + shown + "\" has no code page 437 byte");
      }
      events_.push_back(static_cast<std::uint16_t>(byte));
    }
  }
  events_.shrink_to_fit();
  snap_names_.shrink_to_fit();
}

std::unique_ptr<ScriptKeys> ScriptKeys::FromFile(const std::string& path,
                                                 const screen::Screen& screen,
                                                 std::string screen_dir) {
  basic::LimitedRead read = basic::ReadFileLimited(path, kMaxScriptBytes);
  if (read.too_large)
    throw KeyScriptError(
        0, "larger than " + basic::SizeText(kMaxScriptBytes) + ", the most a key script may be",
        path);
  if (read.error != 0) throw KeyScriptError(0, "cannot be read", path);
  try {
    return std::make_unique<ScriptKeys>(read.text, screen, std::move(screen_dir), TimeOfDay());
  } catch (const KeyScriptError& e) {
    throw KeyScriptError(e.line(), e.message(), path);
  }
}

void ScriptKeys::TakeSnapshots() {
  while (next_ < events_.size() && events_[next_] == kSnapshot) {
    const std::size_t end = snap_names_.find('\0', snap_next_);
    if (!screen_dir_.empty())
      screen::WriteScreenFile(
          screen_, screen_dir_ + "/" + snap_names_.substr(snap_next_, end - snap_next_) + ".txt");
    snap_next_ = end + 1;
    ++next_;
  }
}

std::string ScriptKeys::Poll() {
  TakeSnapshots();
  if (next_ < events_.size()) {
    empty_in_a_row_ = 0;
    return KeyOf(events_[next_++]);
  }
  ++empty_polls_;
  if (++empty_in_a_row_ >= kMaxEmptyPolls) throw KeyScriptExhausted();
  return {};
}

double ScriptKeys::Now() { return start_ + kPollStep * static_cast<double>(empty_polls_); }

std::string ScriptKeys::Wait() {
  TakeSnapshots();
  if (next_ >= events_.size()) throw KeyScriptExhausted();
  empty_in_a_row_ = 0;
  return KeyOf(events_[next_++]);
}

std::size_t ScriptKeys::KeysLeft() const {
  return static_cast<std::size_t>(
      std::count_if(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                    [](std::uint16_t e) { return e != kSnapshot; }));
}

void ScriptKeys::SkipTo(std::size_t position) {
  // Snapshots passed over were taken by the program that read them.
  next_ = std::min(position, events_.size());
  snap_next_ = 0;
  for (std::size_t i = 0; i < next_; ++i)
    if (events_[i] == kSnapshot) snap_next_ = snap_names_.find('\0', snap_next_) + 1;
}

int FinishExhausted(const screen::Screen& screen, const std::string& screen_dir) {
  if (!screen_dir.empty()) {
    try {
      screen::WriteScreenFile(screen, screen_dir + "/exit.txt");
    } catch (const std::exception& e) {
      std::cerr << e.what() << '\n';
    }
  }
  std::cerr << "key script exhausted\n";
  return 3;
}

}  // namespace suite::input
