#include "ledger/company_file_name.h"

#include "runtime/basic/text.h"

namespace suite::ledger {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string CompanyFileName(std::string_view prefix, std::string_view company_code) {
  const std::string_view p = WithoutTrailingBlanks(prefix);
  const std::string_view code = WithoutTrailingBlanks(company_code);
  return basic::LeftText(p, 8 - static_cast<int>(code.size())) + std::string(code);
}

}  // namespace suite::ledger
