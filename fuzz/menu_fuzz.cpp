// Fuzz target for the menu configuration reader: any bytes as the file's
// text. A configuration that is taken must hold what the menu relies on:
// at least one company, codes of 1 to 4 letters or digits given once, a
// data drive that is one upper-case letter, a working date of the form
// MM-DD-YYYY. A crash, a sanitizer report or a broken check is a finding;
// a refused text is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "suite/riroruz/riroruz_archives.h"

namespace riroruz = suite::riroruz;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool AsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  riroruz::MenuConfig config;
  try {
    config = riroruz::ParseMenuConfig(text, "fuzz.conf");
  } catch (const riroruz::MenuConfigError& e) {
    Check(std::string_view(e.what()).find("fuzz.conf") != std::string_view::npos);
    return 0;
  }
  Check(!config.companies.empty());
  std::set<std::string> codes;
  for (const riroruz::MenuCompany& c : config.companies) {
    Check(!c.code.empty() && c.code.size() <= 4);
    for (char ch : c.code) Check(AsciiAlnum(ch));
    Check(codes.insert(c.code).second);
    Check(c.data_drive.size() == 1 && c.data_drive[0] >= 'A' && c.data_drive[0] <= 'Z');
  }
  const std::string& date = config.settings.work_date;
  Check(date.size() == 10 && date[2] == '-' && date[5] == '-');
  Check(config.settings.workstation_no >= 0);
  return 0;
}
