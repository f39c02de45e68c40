#include "ledger/company_file_name.h"

#include "runtime/basic/text.h"

namespace suite::ledger {
namespace {}  // namespace

std::string CompanyFileName(std::string_view prefix, std::string_view company_code) {
  const std::string_view p = basic::WithoutTrailingBlanks(prefix);
  const std::string_view code = basic::WithoutTrailingBlanks(company_code);
  return basic::LeftText(p, 8 - static_cast<int>(code.size())) + std::string(code);
}

}  // namespace suite::ledger
