// Data file names of the layouts, and index names taken from data names.
//
// ExpandName copies a name pattern, replacing five characters:
//   "*"  TemplatePath (the layout directory, ending in its separator)
//   "#"  DataDrive
//   "@"  CompanyCode
//   "%"  the workstation number without blanks
//   "+"  the last character of WorkDate, the year digit
// so #:MOV+@.DBF is F:MOV301.DBF on drive F, in a year ending in 3, for
// company 01. Nothing else is special; the expansion is not re-read.
//
// SplitIndexPath takes a data file name apart for IndexBaseName by the rule
// of runtime/dos/dos_name.h: the text before the first ":" is the drive;
// everything up to the last "\" (or "/", which DOS names take as a
// separator too) is the directory; the last segment up to its first "." is
// the base name, the whole segment when it has no ".". The directory is
// given as CHDIR wants it: without its final separator, unless it is the
// root ("\").
#pragma once

#include <string>
#include <string_view>

namespace suite::archive {

// What the pattern characters stand for.
struct NameContext {
  std::string template_path;
  std::string data_drive;
  std::string company_code;
  int workstation_no = 0;
  std::string work_date;  // "MM-DD-YYYY"
};

std::string ExpandName(std::string_view pattern, const NameContext& context);

struct IndexPath {
  std::string drive;      // "" when the name has no drive
  std::string directory;  // "" when the name has no directory
  std::string base_name;
};

IndexPath SplitIndexPath(std::string_view path);

}  // namespace suite::archive
