// The older name of testkit's frame helpers (common/frame_fixture.h), for
// the tests of the program folders not yet moved to it; it goes when the
// last of them has.
#pragma once

#include "common/frame_fixture.h"

namespace suite {

namespace frametest = testkit;

}  // namespace suite
