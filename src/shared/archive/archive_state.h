// The archive library's own variables for the running program, kept in the
// Runtime's module states (runtime/core/module_states.h), so that the
// frame's start can set them before any ArchiveLibrary exists and every
// library of the program sees the same. Emptied at every program start.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/runtime.h"

namespace suite::archive {

struct ArchiveState {
  // TemplatePath: the directory layout files are read from, ending with its
  // separator (the path file's first line, shared/frame.h PathFile).
  std::string template_path;
  // LockMode: the share mode of later opens (ArchiveLibrary::SetLockMode).
  std::int16_t lock_mode = 0;
};

inline ArchiveState& ArchiveStateOf(core::Runtime& rt) { return rt.modules.Of<ArchiveState>(); }

}  // namespace suite::archive
