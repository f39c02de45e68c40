// The benchmarks' clock.
#pragma once

#include <chrono>

namespace suite::bench {

using Clock = std::chrono::steady_clock;

// Seconds since `start`.
inline double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace suite::bench
