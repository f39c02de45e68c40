#include "shared/archive/name_pattern.h"

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"

namespace suite::archive {

std::string ExpandName(std::string_view pattern, const NameContext& context) {
  std::string workstation = basic::IntegerText(context.workstation_no);
  basic::TrimBlanks(workstation);
  std::string out;
  for (const char c : pattern) {
    switch (c) {
      case '*':
        out += context.template_path;
        break;
      case '#':
        out += context.data_drive;
        break;
      case '@':
        out += context.company_code;
        break;
      case '%':
        out += workstation;
        break;
      case '+':
        out += basic::RightText(context.work_date, 1);
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

IndexPath SplitIndexPath(std::string_view path) {
  IndexPath parts;
  const size_t colon = path.find(':');
  if (colon != std::string_view::npos) {
    parts.drive = std::string(path.substr(0, colon));
    path.remove_prefix(colon + 1);
  }
  const size_t slash = path.find_last_of("\\/");
  std::string_view last = path;
  if (slash != std::string_view::npos) {
    std::string_view dir = path.substr(0, slash + 1);
    last = path.substr(slash + 1);
    if (dir.size() > 1) dir.remove_suffix(1);  // the root keeps its "\"
    parts.directory = std::string(dir);
  }
  parts.base_name = std::string(last.substr(0, last.find('.')));
  return parts;
}

}  // namespace suite::archive
