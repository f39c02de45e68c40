// The selection list's own variable for the running program, kept in the
// Runtime's module states (runtime/core/module_states.h). Emptied at every
// program start.
#pragma once

#include <string>

#include "runtime/core/runtime.h"

namespace suite::select {

struct SelectState {
  // FilterText: the active filter (shared/filter/filter.h), "" for none.
  // SetFilter's result is put here by the program that lists.
  std::string filter_text;
};

inline SelectState& SelectStateOf(core::Runtime& rt) { return rt.modules.Of<SelectState>(); }

}  // namespace suite::select
