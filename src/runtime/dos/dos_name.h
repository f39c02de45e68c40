// DOS file names taken apart and put together, as text: nothing here looks
// at a drive or a host file (drives.h resolves names).
//
// A name is [drive ":"] [directory] base ["." extension]:
//
//   NAME                 DRIVE  DIRECTORY    BASE      EXTENSION
//   "F:MOV301.DAT"       "F"    ""           "MOV301"  "DAT"
//   "F:\DATI\MOV301"     "F"    "\DATI\"     "MOV301"  ""
//   "DATI\TABIVA.SYS"    ""     "DATI\"      "TABIVA"  "SYS"
//   "F:\OLD.DIR\M.A.B"   "F"    "\OLD.DIR\"  "M"       "A.B"
//
// - The drive is the text before the first ":" (empty when there is none).
// - The directory is what follows the drive up to and with the last "\" or
//   "/" (DOS takes both as separators).
// - The last component is the base name up to its first "." and the
//   extension after it; a second "." stays in the extension, as the index
//   engine and the archive library read such a name.
// So drive + ":" + directory + base + "." + extension gives the name back
// (without the ":" when it had no drive, the "." when it had none).
#pragma once

#include <string>
#include <string_view>

namespace suite::dos {

// The parts are views into the name given: it must outlive them.
struct DosNameParts {
  std::string_view drive;
  std::string_view directory;
  std::string_view base_name;
  std::string_view extension;
  bool has_drive = false;      // a ":" was there (the drive may still be empty)
  bool has_extension = false;  // a "." was there (the extension may still be empty)
};

DosNameParts SplitDosName(std::string_view name);

// The name without its drive: "F:\DATI\MOV301.DAT" -> "\DATI\MOV301.DAT",
// as boxes and messages show a file the user knows by name.
std::string_view WithoutDrive(std::string_view name);

// The name without the extension of its last component: "F:MOV301.DAT" ->
// "F:MOV301" (an index's name from its data file's).
std::string_view WithoutExtension(std::string_view name);

// The name with `extension` (no ".") in place of its own, or added when it
// has none: ("F:VAL_BASE.INI", "NEW") -> "F:VAL_BASE.NEW".
std::string WithExtension(std::string_view name, std::string_view extension);

// `name` on drive `drive`: ("F", "TABPAG.SYS") -> "F:TABPAG.SYS". The drive
// is taken as it is (a DataDrive of the block), so an empty one gives
// ":TABPAG.SYS", as the programs have always built it.
std::string OnDrive(std::string_view drive, std::string_view name);

}  // namespace suite::dos
