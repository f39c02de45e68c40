// The colours of the shared block's table by name, as the frame, the boxes
// and the programs select them. The values are handed to the screen
// routines as they are.
#pragma once

#include "runtime/core/runtime.h"
#include "runtime/handover/shared_block.h"

namespace suite::shared {

inline int Colour(const core::Runtime& rt, handover::ColourName name) {
  return rt.block.colour[name];
}

}  // namespace suite::shared
