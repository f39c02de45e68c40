// The environment a program was started with, as the chain hands it on
// (rt.chain.variables, "NAME=value" texts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite::shared {

// The value of the variable `name` ("" when it is not there).
std::string VariableValue(const std::vector<std::string>& variables, std::string_view name);

}  // namespace suite::shared
