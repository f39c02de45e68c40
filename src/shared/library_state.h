// The archive library's variables that the frame's start sets before any
// ArchiveLibrary exists: TemplatePath, read from the path file (frame.h
// PathFile), and LockMode. They are kept at the frame's level, in the
// Runtime's module states (runtime/core/module_states.h), so that the frame
// needs nothing of the archive library and every library of the program
// sees the same values; archive/archive_state.h gives them to the archive
// library. Emptied at every program start.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/runtime.h"

namespace suite::shared {

struct LibraryState {
  // TemplatePath: the directory layout files are read from, ending with its
  // separator (the path file's first line).
  std::string template_path;
  // LockMode: the share mode of later opens (ArchiveLibrary::SetLockMode).
  std::int16_t lock_mode = 0;
};

inline LibraryState& LibraryStateOf(core::Runtime& rt) { return rt.modules.Of<LibraryState>(); }

}  // namespace suite::shared
