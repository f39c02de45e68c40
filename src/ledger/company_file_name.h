// CompanyFileName: the eight-character name of a company's own table.
//
// Both texts lose their trailing blanks; the name is then the first
// 8 - (length of the code) characters of the prefix followed by the code:
// "TCONTI" + "01" -> "TCONTI01", "TCONTI" + "123" -> "TCONT123". A code of
// eight characters or more is the name by itself, as the original routine
// gave it. The extension is the caller's (".SYS").
#pragma once

#include <string>
#include <string_view>

namespace suite::ledger {

inline constexpr std::string_view kBaseAccountsPrefix = "TCONTI";

std::string CompanyFileName(std::string_view prefix, std::string_view company_code);

}  // namespace suite::ledger
