// The archive library's own variables for the running program: the frame's
// LibraryState (shared/library_state.h, where the frame's start sets
// TemplatePath before any ArchiveLibrary exists), under the library's names.
#pragma once

#include "runtime/core/runtime.h"
#include "shared/library_state.h"

namespace suite::archive {

using ArchiveState = shared::LibraryState;

inline ArchiveState& ArchiveStateOf(core::Runtime& rt) { return shared::LibraryStateOf(rt); }

}  // namespace suite::archive
