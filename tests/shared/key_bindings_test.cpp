/*
 * Checks that one table of key bindings serves three purposes. A row holds a key, an action, a
 * label for the key line, and a name and a text for the documentation; KeyBindings wraps the rows
 * and answers from them what a key does, what the key line says and how the documentation table
 * reads. The first two tests share the two tables defined here, the third has its own, and the
 * last compares the compile-time key codes with the ones the input side builds.
 */
#include "shared/key_bindings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/input/keys.h"

namespace suite::shared {
namespace {

namespace key = input::key;

enum class FormKey { kEdit, kStore, kPrint, kTelematic, kLeave };

// A form's keys, as the form program shows them on its key line.
constexpr KeyBinding<FormKey> kFormRows[] = {
    {key::kEnter, FormKey::kEdit, "Invio Modifica", "Enter", "edit the fields"},
    {FunctionKey(2), FormKey::kStore, "F2 Registra", "F2", "store the record"},
    {FunctionKey(4), FormKey::kPrint, "F4 Stampa", "F4", "print the form"},
    {FunctionKey(5), FormKey::kTelematic, "F5 Genera File Telematico", "F5",
     "start the telematic file"},
    {key::kEsc, FormKey::kLeave, "Esc Menu", "Esc", "back to the menu"},
    {key::kEnter, FormKey::kLeave},  // bound twice: the first row holds
};
// The rows are referred to and not copied, as the first test relies on: Find returns the address
// of a row in the array itself.
constexpr KeyBindings kFormKeys{kFormRows};

enum class Move { kNext, kUp, kDown, kStop };
// One label may speak for two rows: the label of Up shows both arrows, so Down has none. Tab does
// the same as Down and stays unmentioned.
constexpr KeyBinding<Move> kEditRows[] = {
    {key::kEnter, Move::kNext, "Invio Campo Seguente"},
    {key::kUp, Move::kUp, "\x18 \x19 Campo"},
    {key::kDown, Move::kDown},
    {key::kTab, Move::kDown},
    {key::kEsc, Move::kStop, "Esc Fine Modifica"},
};
constexpr KeyBindings kEditKeys{kEditRows};

TEST(KeyBindings, TheDispatchFindsWhatAKeyDoes) {
  struct Case {
    std::string key;
    std::optional<FormKey> action;
  };
  // An unbound key, an ordinary letter and the empty string all give no action, which a caller can
  // tell apart from each bound one.
  const Case cases[] = {
      {"\r", FormKey::kEdit},
      {key::Function(2), FormKey::kStore},
      {key::Function(4), FormKey::kPrint},
      {key::Function(5), FormKey::kTelematic},
      {"\x1b", FormKey::kLeave},
      {key::Function(3), std::nullopt},
      {"x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.key));
    EXPECT_EQ(kFormKeys.ActionOf(c.key), c.action);
  }
  // The lookup also works at compile time, so a program can check its bindings while it is built.
  static_assert(kFormKeys.ActionOf(key::kEsc) == FormKey::kLeave);
  // Enter is bound in two rows; comparing addresses shows that the first one was found, whatever
  // its action.
  EXPECT_EQ(kFormKeys.Find(key::kEnter), &kFormRows[0]);
  EXPECT_EQ(kEditKeys.ActionOf(key::kTab), Move::kDown);
}

// The key lines the form program shows today, letter for letter.
TEST(KeyBindings, TheKeyLineComesFromTheTable) {
  EXPECT_EQ(kFormKeys.Line(),
            "Invio Modifica  F2 Registra  F4 Stampa  F5 Genera File Telematico  Esc Menu");
  // The separator goes between labels that exist: five rows, but three labels and two separators.
  EXPECT_EQ(kEditKeys.Line("   "), "Invio Campo Seguente   \x18 \x19 Campo   Esc Fine Modifica");
}

TEST(KeyBindings, TheDocumentationComesFromTheTable) {
  enum class Edit { kConfirm, kAdvance, kBack, kUp, kDown, kPrint, kLeave };
  static constexpr KeyBinding<Edit> kRows[] = {
      {key::kEnter, Edit::kConfirm, {}, "Enter", "confirms the field and moves on"},
      {key::kCtrlRight, Edit::kAdvance, {}, "Ctrl+Right", "moves on without confirming"},
      {key::kCtrlLeft, Edit::kBack, {}, "Ctrl+Left", "one field back"},
      {key::kUp, Edit::kUp, {}, "Up", "one row, within the page"},
      {key::kDown, Edit::kDown, {}, "Down"},
      {key::kTab, Edit::kDown},  // bound, not documented
      {ControlKey('S'), Edit::kPrint, {}, "Ctrl+S", "prints the table"},
      {key::kEsc, Edit::kLeave, {}, "Esc", "leaves and saves"},
  };
  // A row with a name but no text joins the row before it, which is how Down ends up in "Up,
  // Down". A row without a name, like Tab, is left out.
  EXPECT_EQ(KeyBindings(kRows).Documentation(),
            "| key | what it does |\n"
            "|---|---|\n"
            "| Enter | confirms the field and moves on |\n"
            "| Ctrl+Right | moves on without confirming |\n"
            "| Ctrl+Left | one field back |\n"
            "| Up, Down | one row, within the page |\n"
            "| Ctrl+S | prints the table |\n"
            "| Esc | leaves and saves |\n");
  EXPECT_EQ(KeyBindings(kRows).Line(), "") << "no key line";
}

TEST(KeyBindings, FunctionAndControlKeysAreTheCodesOfTheKeys) {
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(FunctionKey(n), key::Function(n)) << "F" << n;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    EXPECT_EQ(ControlKey(letter), key::Control(letter)) << "Ctrl+" << letter;
    // Small letters give the same code as capitals.
    EXPECT_EQ(ControlKey(static_cast<char>(letter - 'A' + 'a')), key::Control(letter));
  }
  EXPECT_EQ(ControlKey('S'), key::kCtrlS);
  // Numbers and characters just outside the range give an empty key; '@' and '[' are the
  // neighbours of 'A' and 'Z'.
  for (const int n : {0, 11, -1}) EXPECT_EQ(FunctionKey(n), "") << n;
  for (const char c : {'@', '[', '1', ' '}) EXPECT_EQ(ControlKey(c), "") << c;
}

}  // namespace
}  // namespace suite::shared
