// Fuzz target for the key-script reader: any bytes as a script. A script
// that is taken must give keys of the documented forms (one byte, or byte
// 0 and a scan code), its key count must match what Poll delivers, and the
// keys written back as a script must read to the same keys. SkipTo to any
// position must go on with the keys from there. A crash, a sanitizer
// report or a broken check is a finding; a refused script is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/basic/cp437.h"
#include "runtime/input/keys.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/screen.h"

namespace {

namespace input = suite::input;
namespace key = suite::input::key;

void Check(bool holds) {
  if (!holds) std::abort();
}

// The name a script gives an extended key; empty when it has none.
std::string ExtendedName(std::string_view k) {
  struct Named {
    std::string_view key;
    const char* name;
  };
  static const Named kNames[] = {
      {key::kUp, "Up"},
      {key::kDown, "Down"},
      {key::kLeft, "Left"},
      {key::kRight, "Right"},
      {key::kHome, "Home"},
      {key::kEnd, "End"},
      {key::kPgUp, "PgUp"},
      {key::kPgDn, "PgDn"},
      {key::kIns, "Ins"},
      {key::kDel, "Del"},
      {key::kCtrlLeft, "Ctrl+Left"},
      {key::kCtrlRight, "Ctrl+Right"},
      {key::kCtrlPgUp, "Ctrl+PgUp"},
      {key::kCtrlPgDn, "Ctrl+PgDn"},
  };
  for (const Named& n : kNames)
    if (n.key == k) return n.name;
  for (int f = 1; f <= 10; ++f)
    if (key::Function(f) == k) return "F" + std::to_string(f);
  return {};
}

// A script that types `keys`. Every key a script gives can be written
// back: an extended key without a name is a finding.
std::string WriteScript(const std::vector<std::string>& keys) {
  std::string out = "<Snap start>";  // so that a "#" typed first is not a comment
  for (const std::string& k : keys) {
    if (k.size() == 2) {
      const std::string name = ExtendedName(k);
      Check(!name.empty());
      out += "<" + name + ">";
      continue;
    }
    const auto byte = static_cast<unsigned char>(k[0]);
    if (byte == '<') {
      out += "<Lt>";
    } else if (byte == 0) {
      out.push_back('\0');
    } else if (byte <= 26) {
      out += "<Ctrl+";
      out.push_back(static_cast<char>('A' + byte - 1));
      out += ">";
    } else if (byte == 27) {
      out += "<Esc>";
    } else {
      suite::basic::AppendUtf8(out, suite::basic::Cp437ToUnicode(byte));
    }
  }
  return out;
}

std::vector<std::string> Drain(input::ScriptKeys& keys) {
  std::vector<std::string> out;
  while (keys.KeysLeft() > 0) {
    const std::size_t left = keys.KeysLeft();
    std::string k = keys.Poll();
    Check(!k.empty() && keys.KeysLeft() == left - 1);
    out.push_back(std::move(k));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  suite::screen::Screen screen;
  std::vector<std::string> keys;
  std::size_t events = 0;
  try {
    input::ScriptKeys parsed(script, screen, "", 0);
    keys = Drain(parsed);
    Check(parsed.Poll().empty());
    events = parsed.Position();
  } catch (const input::KeyScriptError& e) {
    Check(e.line() >= 1);
    return 0;
  }
  for (const std::string& k : keys) Check(k.size() == 1 || (k.size() == 2 && k[0] == '\0'));

  // Going on from any position gives the keys from there.
  input::ScriptKeys resumed(script, screen, "", 0);
  const std::size_t at = size == 0 ? 0 : data[0] % (events + 2);
  resumed.SkipTo(at);
  const std::vector<std::string> rest = Drain(resumed);
  Check(rest.size() <= keys.size());
  for (std::size_t i = 0; i < rest.size(); ++i)
    Check(rest[i] == keys[keys.size() - rest.size() + i]);

  input::ScriptKeys again(WriteScript(keys), screen, "", 0);
  Check(Drain(again) == keys);
  return 0;
}
