#include "shared/archive/name_pattern.h"

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"
#include "runtime/dos/dos_name.h"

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
  const dos::DosNameParts name = dos::SplitDosName(path);
  IndexPath parts;
  parts.drive = std::string(name.drive);
  std::string_view dir = name.directory;
  if (dir.size() > 1) dir.remove_suffix(1);  // the root keeps its "\"
  parts.directory = std::string(dir);
  parts.base_name = std::string(name.base_name);
  return parts;
}

}  // namespace suite::archive
