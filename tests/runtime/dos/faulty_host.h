// The older name of testkit's FaultyHostFiles (common/faulty_host.h), for
// the tests of the program folders not yet moved to it; it goes when the
// last of them has.
#pragma once

#include "common/faulty_host.h"

namespace suite::dos::dostest {

using Call = testkit::HostCall;
using testkit::FaultyHostFiles;

}  // namespace suite::dos::dostest
