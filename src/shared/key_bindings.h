// A program's keys as one table: which key does what, how the key line on
// the screen shows it, and how the documentation names it. The dispatch
// reads the table (ActionOf), the key line is built from it (Line), and so
// is the documentation's key table (Documentation), so that the three
// never say different things.
//
//   enum class FormKey { kEdit, kStore, kPrint, kTelematic, kLeave };
//   inline constexpr shared::KeyBinding<FormKey> kFormKeyRows[] = {
//       {input::key::kEnter, FormKey::kEdit, "Invio Modifica", "Enter", "edit the fields"},
//       {shared::FunctionKey(2), FormKey::kStore, "F2 Registra", "F2", "store the record"},
//       ...
//   };
//   inline constexpr shared::KeyBindings kFormKeys{kFormKeyRows};
//   ...
//   if (const std::optional<FormKey> action = kFormKeys.ActionOf(key)) switch (*action) ...
//
// Key codes are the texts of runtime/input/keys.h (character 0 and the scan
// code for an extended key); FunctionKey and ControlKey give the ones keys.h
// builds at run time as constants for a table. A key bound twice takes
// its first row.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace suite::shared {

template <class Action>
struct KeyBinding {
  std::string_view key;  // the key's code
  Action action;
  // Its part of the key line ("F2 Registra", code page 437); empty: the key
  // line does not show it.
  std::string_view line = {};
  // The key as the documentation writes it ("Ctrl+PgUp") and what it does
  // there. A row with a name and no `does` shares the documentation row of
  // the one before ("Up, Down"); a row with neither is not documented.
  std::string_view name = {};
  std::string_view does = {};
};

template <class Action>
class KeyBindings {
 public:
  template <std::size_t N>
  constexpr KeyBindings(const KeyBinding<Action> (&rows)[N]) : rows_(rows) {}
  constexpr explicit KeyBindings(std::span<const KeyBinding<Action>> rows) : rows_(rows) {}

  constexpr std::span<const KeyBinding<Action>> Rows() const { return rows_; }

  // The row of `key`; nullptr when the table does not bind it.
  constexpr const KeyBinding<Action>* Find(std::string_view key) const {
    for (const KeyBinding<Action>& row : rows_)
      if (row.key == key) return &row;
    return nullptr;
  }

  // What `key` does; nothing when the table does not bind it.
  constexpr std::optional<Action> ActionOf(std::string_view key) const {
    const KeyBinding<Action>* row = Find(key);
    if (row == nullptr) return std::nullopt;
    return row->action;
  }

  // The key line: the rows' `line` texts in table order, `gap` between two.
  std::string Line(std::string_view gap = "  ") const {
    std::string out;
    for (const KeyBinding<Action>& row : rows_) {
      if (row.line.empty()) continue;
      if (!out.empty()) out += gap;
      out += row.line;
    }
    return out;
  }

  // The documentation's table of the keys (Markdown, UTF-8 as the names
  // and texts are written): a header, then one line per documented row,
  // "| Up, Down | one row |".
  std::string Documentation(std::string_view key_heading = "key",
                            std::string_view does_heading = "what it does") const {
    std::string out =
        "| " + std::string(key_heading) + " | " + std::string(does_heading) + " |\n|---|---|\n";
    std::string names;
    std::string_view does;
    const auto flush = [&] {
      if (!names.empty()) out += "| " + names + " | " + std::string(does) + " |\n";
      names.clear();
    };
    for (const KeyBinding<Action>& row : rows_) {
      if (row.name.empty()) continue;
      if (!row.does.empty()) {
        flush();
        does = row.does;
        names = std::string(row.name);
      } else if (!names.empty()) {
        names += ", " + std::string(row.name);
      }
    }
    flush();
    return out;
  }

 private:
  std::span<const KeyBinding<Action>> rows_;
};

template <class Action, std::size_t N>
KeyBindings(const KeyBinding<Action> (&)[N]) -> KeyBindings<Action>;

namespace detail {
inline constexpr char kFunctionKeyCodes[] = {0, 59, 0, 60, 0, 61, 0, 62, 0, 63,
                                             0, 64, 0, 65, 0, 66, 0, 67, 0, 68};
inline constexpr char kControlKeyCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
}  // namespace detail

// F1..F10 (character 0 then ";" .. "D"), as input::key::Function gives
// them; "" (no key) for another number.
constexpr std::string_view FunctionKey(int n) {
  if (n < 1 || n > 10) return {};
  return {detail::kFunctionKeyCodes + 2 * (n - 1), 2};
}

// Ctrl+A..Ctrl+Z (characters 1..26, either case of the letter), as
// input::key::Control gives them; "" (no key) for what is not a letter.
constexpr std::string_view ControlKey(char letter) {
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return {};
  return {detail::kControlKeyCodes + ((letter & 0x1F) - 1), 1};
}

}  // namespace suite::shared
