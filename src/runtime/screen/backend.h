// Where the screen is shown.
//
// Programs write a Screen; the console routines hand it to a Backend when
// the user should see it (before waiting for a key, on ConsoleRefresh). The
// base class shows nothing and beeps silently: it is the headless back end,
// used with a key script (the script takes the snapshots, see
// runtime/input/script_keys.h). TerminalBackend shows the screen on a real
// terminal.
#pragma once

#include "runtime/screen/screen.h"

namespace suite::screen {

class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the terminal show `screen` as it stands.
  virtual void Present(const Screen& screen) { (void)screen; }
  // The refusal beep.
  virtual void Beep() {}
  // Called by the key source while the program waits for keys: a back end
  // on a real terminal follows its size there (terminal_backend.h).
  virtual void FollowTerminal() {}
};

}  // namespace suite::screen
