// Fuzz target for the help file reader: any bytes as AIUTO.TXT. A crash, a
// sanitizer report, a damaged file that still gives texts, two sections of
// one heading, or a line that is not as the window shows it (a line end, a
// tab, a byte 0, trailing blanks) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "shared/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const suite::shared::HelpFile file = suite::shared::HelpFile::Parse(input);
  if (!file.damage().empty() && !file.texts().empty()) std::abort();
  std::set<std::string> headings;
  for (const suite::shared::HelpText& text : file.texts()) {
    if (!headings.insert(text.heading).second) std::abort();
    for (const std::string& line : text.lines) {
      if (line.find_first_of(std::string_view("\r\n\t\0", 4)) != std::string::npos) std::abort();
      if (!line.empty() && line.back() == ' ') std::abort();
    }
  }
  for (const int context : {-1, 0, 1, 94, 32767})
    for (const int step : {0, 1, 2})
      if (const suite::shared::HelpText* found = file.Find("DAVUZARE", context, step))
        if (headings.count(found->heading) == 0) std::abort();
  return 0;
}
