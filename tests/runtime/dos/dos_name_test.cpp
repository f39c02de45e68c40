#include "runtime/dos/dos_name.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::dos {
namespace {

TEST(SplitDosName, TakesDriveDirectoryBaseNameAndExtension) {
  struct Case {
    const char* name;
    const char* drive;
    const char* directory;
    const char* base;
    const char* extension;
    bool has_drive;
    bool has_extension;
  };
  const Case cases[] = {
      {"F:MOV301.DAT", "F", "", "MOV301", "DAT", true, true},
      {"F:MOV301", "F", "", "MOV301", "", true, false},
      {"F:\\DATI\\MOV301.DAT", "F", "\\DATI\\", "MOV301", "DAT", true, true},
      {"F:\\DATI\\2003\\MOV301", "F", "\\DATI\\2003\\", "MOV301", "", true, false},
      {"F:\\MOV.DBF", "F", "\\", "MOV", "DBF", true, true},
      {"DATI\\TABIVA.SYS", "", "DATI\\", "TABIVA", "SYS", false, true},
      {"TELANN3.TMP", "", "", "TELANN3", "TMP", false, true},
      {"F:\\OLD.DIR\\MOV.A.B", "F", "\\OLD.DIR\\", "MOV", "A.B", true, true},
      {"F:/DATI/MOV.DAT", "F", "/DATI/", "MOV", "DAT", true, true},
      {"NAME.", "", "", "NAME", "", false, true},
      {":TABPAG.SYS", "", "", "TABPAG", "SYS", true, true},  // an empty DataDrive
      {"F:", "F", "", "", "", true, false},
      {"F:\\", "F", "\\", "", "", true, false},
      {"", "", "", "", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DosNameParts parts = SplitDosName(c.name);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.base_name, c.base);
    EXPECT_EQ(parts.extension, c.extension);
    EXPECT_EQ(parts.has_drive, c.has_drive);
    EXPECT_EQ(parts.has_extension, c.has_extension);
    // The parts give the name back.
    std::string joined;
    if (parts.has_drive) (joined += parts.drive) += ':';
    (joined += parts.directory) += parts.base_name;
    if (parts.has_extension) (joined += '.') += parts.extension;
    EXPECT_EQ(joined, c.name);
  }
}

TEST(DosName, DriveAndExtensionComeOffAndGoOn) {
  struct Case {
    const char* name;
    const char* without_drive;
    const char* without_extension;
    const char* with_new;
  };
  const Case cases[] = {
      {"F:MOV301.DAT", "MOV301.DAT", "F:MOV301", "F:MOV301.NEW"},
      {"F:MOV301", "MOV301", "F:MOV301", "F:MOV301.NEW"},
      {"C:VAL_BASE.INI", "VAL_BASE.INI", "C:VAL_BASE", "C:VAL_BASE.NEW"},
      {"TELANN12.TMP", "TELANN12.TMP", "TELANN12", "TELANN12.NEW"},
      {"F:\\DATI\\TABIVA.SYS", "\\DATI\\TABIVA.SYS", "F:\\DATI\\TABIVA", "F:\\DATI\\TABIVA.NEW"},
      // A "." of a directory is no extension of the name.
      {"F:\\OLD.DIR\\TABIVA", "\\OLD.DIR\\TABIVA", "F:\\OLD.DIR\\TABIVA",
       "F:\\OLD.DIR\\TABIVA.NEW"},
      {"F:\\SUB", "\\SUB", "F:\\SUB", "F:\\SUB.NEW"},
      {":TABPAG", "TABPAG", ":TABPAG", ":TABPAG.NEW"},
      {"NAME.", "NAME.", "NAME", "NAME.NEW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithoutDrive(c.name), c.without_drive);
    EXPECT_EQ(WithoutExtension(c.name), c.without_extension);
    EXPECT_EQ(WithExtension(c.name, "NEW"), c.with_new);
  }
}

TEST(DosName, OnDriveJoinsTheDriveAsItIs) {
  EXPECT_EQ(OnDrive("F", "TABPAG.SYS"), "F:TABPAG.SYS");
  EXPECT_EQ(OnDrive("F", "\\DATI\\TABPAG"), "F:\\DATI\\TABPAG");
  EXPECT_EQ(OnDrive("", "TABPAG.SYS"), ":TABPAG.SYS");
  EXPECT_EQ(OnDrive("F", ""), "F:");
}

}  // namespace
}  // namespace suite::dos
