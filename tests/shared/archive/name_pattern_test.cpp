/*
 * Checks the two steps between a layout's name pattern and its files: filling in the pattern from
 * the session's values, and splitting a path into the parts that name its index.
 */
#include "shared/archive/name_pattern.h"

#include <gtest/gtest.h>

namespace suite::archive {
namespace {

// Only the last digit of the year is used, so IVA@+ with company 01 in 2013 gives IVA013. The
// template path brings its own final backslash, as * adds none.
TEST(ExpandName, ReplacesTheFivePatternCharacters) {
  NameContext context;
  context.template_path = "C:\\TRK\\";
  context.data_drive = "F";
  context.company_code = "01";
  context.workstation_no = 12;
  context.work_date = "03-05-2013";
  const struct {
    const char* pattern;
    const char* name;
  } cases[] = {
      {"#:MOV+@.DBF", "F:MOV301.DBF"}, {"*TEL-TAB.DAT", "C:\\TRK\\TEL-TAB.DAT"},
      {"TELANN%.TMP", "TELANN12.TMP"}, {"#:\\DATI\\IVA@+.SYS", "F:\\DATI\\IVA013.SYS"},
      {"PLAIN.DAT", "PLAIN.DAT"},      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandName(c.pattern, context), c.name) << c.pattern;
}

TEST(ExpandName, EmptyValuesLeaveNothingBehind) {
  NameContext context;  // no drive, no company, workstation 0, no date
  context.workstation_no = -3;
  EXPECT_EQ(ExpandName("#:A+@%.DAT", context), ":A-3.DAT");
}

// The base name ends at its first dot, so MOV.A.B gives MOV, while a dot in a directory does not
// count. A directory loses its last separator unless it is the root.
TEST(SplitIndexPath, TakesDriveDirectoryAndBaseName) {
  const struct {
    const char* path;
    const char* drive;
    const char* directory;
    const char* base;
  } cases[] = {
      {"F:MOV301.DBF", "F", "", "MOV301"},
      {"F:\\DATI\\MOV301.DBF", "F", "\\DATI", "MOV301"},
      {"F:\\DATI\\2003\\MOV301.DBF", "F", "\\DATI\\2003", "MOV301"},
      {"F:\\MOV.DBF", "F", "\\", "MOV"},
      {"DATI\\MOV.DAT", "", "DATI", "MOV"},
      {"TELANN3.TMP", "", "", "TELANN3"},
      {"F:\\DATI\\TABIVA", "F", "\\DATI", "TABIVA"},
      {"F:\\OLD.DIR\\MOV.A.B", "F", "\\OLD.DIR", "MOV"},
      {"F:/DATI/MOV.DAT", "F", "/DATI", "MOV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const IndexPath parts = SplitIndexPath(c.path);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.base_name, c.base);
  }
}

}  // namespace
}  // namespace suite::archive
