/*
 * Cuts a DOS name into drive, directory, base and extension, and builds new names from such
 * pieces. SplitDosName works on a view that shrinks from the left, drive first and directory next,
 * so the "." is looked for in the last component only. The extension helpers rest on that split.
 */
#include "runtime/dos/dos_name.h"

namespace suite::dos {

DosNameParts SplitDosName(std::string_view name) {
  DosNameParts parts;
  if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
    parts.drive = name.substr(0, colon);
    parts.has_drive = true;
    name.remove_prefix(colon + 1);
  }
  if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos) {
    parts.directory = name.substr(0, slash + 1);
    name.remove_prefix(slash + 1);
  }
  const std::size_t dot = name.find('.');
  parts.base_name = name.substr(0, dot);
  if (dot != std::string_view::npos) {
    parts.extension = name.substr(dot + 1);
    parts.has_extension = true;
  }
  return parts;
}

std::string_view WithoutDrive(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view WithoutExtension(std::string_view name) {
  const DosNameParts parts = SplitDosName(name);
  if (!parts.has_extension) return name;
  // The extension ends the name, so its length plus one for the "." is cut: "F:MOV301.DAT" loses 4
  // characters, "MOV301." loses 1.
  return name.substr(0, name.size() - parts.extension.size() - 1);
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  std::string out(WithoutExtension(name));
  out += '.';
  out += extension;
  return out;
}

std::string OnDrive(std::string_view drive, std::string_view name) {
  std::string out;
  out.reserve(drive.size() + 1 + name.size());
  out += drive;
  out += ':';
  out += name;
  return out;
}

}  // namespace suite::dos
