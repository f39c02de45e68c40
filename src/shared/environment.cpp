/*
 * Finds a variable by scanning the "NAME=value" texts in order, so the first of two equal names
 * wins.
 */
#include "shared/environment.h"

namespace suite::shared {

std::string VariableValue(const std::vector<std::string>& variables, std::string_view name) {
  for (const std::string& v : variables) {
    if (v.size() > name.size() && v.compare(0, name.size(), name) == 0 && v[name.size()] == '=')
      return v.substr(name.size() + 1);
  }
  return {};
}

}  // namespace suite::shared
