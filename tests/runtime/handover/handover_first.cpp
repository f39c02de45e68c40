// Test helper "hofirst": a program that takes the block at start, changes
// nothing, and hands over to "hosecond" beside it. Prints its process id
// first, so the test can see the second program runs in the same process.
#include <unistd.h>

#include <exception>
#include <iostream>

#include "runtime/handover/chain.h"

int main() {
  namespace h = suite::handover;
  try {
    const h::ChainEnvironment env = h::ChainEnvironment::FromProcess();
    const h::SharedBlock block = h::LoadBlock(env);
    std::cout << "pid " << ::getpid() << '\n';  // left buffered on purpose
    h::ExecLauncher launcher;
    return h::StartProgram("HOSECOND", block, env, launcher, std::cout) == h::ChainResult::kExitNow
               ? 0
               : 1;
  } catch (const std::exception& e) {
    std::cerr << "hofirst: " << e.what() << '\n';
    return 2;
  }
}
