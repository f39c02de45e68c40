// Records of random bytes for the round-trip tests: every byte random, the
// amount fields random finite doubles an Amount can hold (most of them not
// whole ten-thousandths, some so small that they read as 0), so the test
// shows that an unchanged amount keeps its bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>

#include "runtime/basic/codec.h"

namespace suite::ledger {

inline std::string RandomRecord(std::mt19937_64& rng, std::size_t length,
                                std::initializer_list<std::size_t> amount_offsets) {
  std::string record(length, '\0');
  for (char& c : record) c = static_cast<char>(rng() & 0xFF);
  for (std::size_t at : amount_offsets) {
    const double mantissa = static_cast<double>(rng() >> 11);  // 53 bits
    // Half of them in the range of money, half anywhere down to denormals.
    const auto spread = (rng() & 1) != 0 ? 57u : 1100u;
    const int shift = 4 + static_cast<int>(rng() % spread);  // below 2^49
    const double value = std::ldexp(mantissa, -shift) * ((rng() & 1) != 0 ? -1 : 1);
    basic::PutDouble(record, at, value);
  }
  return record;
}

}  // namespace suite::ledger
