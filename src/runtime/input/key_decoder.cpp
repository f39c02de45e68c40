#include "runtime/input/key_decoder.h"

#include <span>
#include <vector>

#include "runtime/basic/cp437.h"
#include "runtime/input/keys.h"

namespace suite::input {
namespace {

using Kind = Decoded::Kind;

Decoded Key(std::string_view key, std::size_t consumed) {
  return {Kind::kKey, std::string(key), consumed, false};
}
Decoded Dropped(std::size_t consumed, bool beep = false) {
  return {Kind::kDropped, {}, consumed, beep};
}
Decoded NeedMore() { return {}; }

// The keys of the final letters of CSI and SS3 sequences.
struct LetterKey {
  char letter;
  std::string_view key;
};
// The cursor block, after either.
constexpr LetterKey kCursorLetters[] = {
    {'A', key::kUp},   {'B', key::kDown}, {'C', key::kRight},
    {'D', key::kLeft}, {'H', key::kHome}, {'F', key::kEnd},
};
// After SS3 only: rxvt's Ctrl+arrows, and the keypad's Enter.
constexpr LetterKey kSs3Letters[] = {
    {'a', key::kCtrlUp},   {'b', key::kCtrlDown}, {'c', key::kCtrlRight},
    {'d', key::kCtrlLeft}, {'M', key::kEnter},
};

// The key of `letter` in `keys`, "" if none.
std::string_view KeyOf(std::span<const LetterKey> keys, char letter) {
  for (const LetterKey& k : keys)
    if (k.letter == letter) return k.key;
  return {};
}

// The key of a CSI number ~ sequence, "" if unknown.
std::string Tilde(int code) {
  // 1 to 8: the editing block; Home and End come as 1 and 4 or as 7 and 8,
  // as the terminal has them.
  static constexpr std::string_view kEditingBlock[] = {
      key::kHome, key::kIns, key::kDel, key::kEnd, key::kPgUp, key::kPgDn, key::kHome, key::kEnd};
  if (code >= 1 && code <= 8) return std::string(kEditingBlock[code - 1]);
  // F1 to F12: 11 to 15, 17 to 21, 23 and 24.
  if (code >= 11 && code <= 15) return key::Function(code - 10);
  if (code >= 17 && code <= 21) return key::Function(code - 11);
  if (code == 23) return std::string(key::kF11);
  if (code == 24) return std::string(key::kF12);
  return {};
}

// With Ctrl held, the keys that have a DOS Ctrl code of their own get it.
std::string WithModifier(std::string key, int modifier) {
  const bool ctrl = modifier >= 2 && ((modifier - 1) & 4) != 0;
  if (!ctrl) return key;
  if (key == key::kLeft) return std::string(key::kCtrlLeft);
  if (key == key::kRight) return std::string(key::kCtrlRight);
  if (key == key::kHome) return std::string(key::kCtrlHome);
  if (key == key::kEnd) return std::string(key::kCtrlEnd);
  if (key == key::kPgUp) return std::string(key::kCtrlPgUp);
  if (key == key::kPgDn) return std::string(key::kCtrlPgDn);
  if (key == key::kUp) return std::string(key::kCtrlUp);
  if (key == key::kDown) return std::string(key::kCtrlDown);
  return key;
}

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> params{0};
  for (const char c : text) {
    if (c == ';') {
      params.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (params.back() < 10000) params.back() = params.back() * 10 + (c - '0');
    }
  }
  return params;
}

Decoded Csi(std::string_view b, bool final) {
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (b.size() >= 3 && b[2] == '[') {
    if (b.size() < 4) return final ? Dropped(b.size()) : NeedMore();
    if (b[3] >= 'A' && b[3] <= 'E') return Key(key::Function(b[3] - 'A' + 1), 4);
    return Dropped(4);
  }
  std::size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  if (i == b.size()) {
    if (!final) return NeedMore();
    return i == 2 ? Key(key::kEsc, 1) : Dropped(b.size());  // Esc, then "[" typed
  }
  const char fin = b[i];
  if (fin < 0x40 || fin > 0x7E) return Dropped(i);  // broken sequence: drop its start
  const std::vector<int> p = Parameters(b.substr(2, i - 2));
  const std::size_t used = i + 1;
  if (const std::string_view cursor = KeyOf(kCursorLetters, fin); !cursor.empty()) {
    // ESC [ 1;5D, and the older ESC [ 5D.
    const int modifier = p.size() >= 2 ? p[1] : p[0];
    return Key(WithModifier(std::string(cursor), modifier), used);
  }
  if (fin == '~') {
    std::string k = Tilde(p[0]);
    if (k.empty()) return Dropped(used);
    return Key(WithModifier(k, p.size() >= 2 ? p[1] : 0), used);
  }
  if (fin == 'Z') return Key(key::kShiftTab, used);
  if (fin >= 'P' && fin <= 'S') return Key(key::Function(fin - 'P' + 1), used);
  return Dropped(used);
}

Decoded Ss3(std::string_view b, bool final) {
  std::size_t i = 2;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  if (i == b.size()) {
    if (!final) return NeedMore();
    return i == 2 ? Key(key::kEsc, 1) : Dropped(b.size());  // Esc, then "O" typed
  }
  const char fin = b[i];
  const std::size_t used = i + 1;
  if (const std::string_view cursor = KeyOf(kCursorLetters, fin); !cursor.empty())
    return Key(cursor, used);
  if (fin >= 'P' && fin <= 'S') return Key(key::Function(fin - 'P' + 1), used);
  if (const std::string_view other = KeyOf(kSs3Letters, fin); !other.empty())
    return Key(other, used);
  if (fin < 0x20 || fin > 0x7E) return Key(key::kEsc, 1);
  return Dropped(used);
}

Decoded Escape(std::string_view b, bool final) {
  if (b.size() == 1) return final ? Key(key::kEsc, 1) : NeedMore();
  if (b[1] == '[') return Csi(b, final);
  if (b[1] == 'O') return Ss3(b, final);
  return Key(key::kEsc, 1);
}

Decoded Utf8(std::string_view b, bool final) {
  const auto lead = static_cast<unsigned char>(b[0]);
  std::size_t extra = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    extra = 1;
  else if (lead >= 0xE0 && lead <= 0xEF)
    extra = 2;
  else if (lead >= 0xF0 && lead <= 0xF4)
    extra = 3;
  else
    return Dropped(1, true);
  for (std::size_t i = 1; i <= extra && i < b.size(); ++i)
    if ((static_cast<unsigned char>(b[i]) & 0xC0) != 0x80) return Dropped(i, true);
  if (b.size() < extra + 1) return final ? Dropped(b.size(), true) : NeedMore();
  std::size_t pos = 0;
  const char32_t ch = basic::DecodeUtf8(b.substr(0, extra + 1), pos);
  const int byte = ch == 0xFFFD ? -1 : basic::UnicodeToCp437(ch);
  // Only the code page's upper half can be typed this way: the glyphs of
  // the control characters would otherwise arrive as Ctrl keys.
  if (byte < 128) return Dropped(extra + 1, true);
  return Key(std::string(1, static_cast<char>(byte)), extra + 1);
}

}  // namespace

Decoded DecodeKey(std::string_view bytes, bool final) {
  if (bytes.empty()) return NeedMore();
  const auto c = static_cast<unsigned char>(bytes[0]);
  if (c == 0x1B) return Escape(bytes, final);
  if (c == 127 || c == 8) return Key(key::kBackspace, 1);
  if (c == 0) return Key(key::Extended(3), 1);
  if (c < 0x80) return Key(bytes.substr(0, 1), 1);
  return Utf8(bytes, final);
}

}  // namespace suite::input
