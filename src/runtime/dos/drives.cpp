/*
 * Maps drive letters to host directories and turns DOS names into host paths below them. Parse
 * works on the text alone and yields a drive and a list of components, starting from the drive's
 * current directory when the name is relative. Walk then matches those components one by one
 * against the host directories without regard to case. Resolve and ChangeDir both go through this
 * pair, and ChangeDir keeps the spellings found as the drive's new current directory. A drive has
 * to be mapped before a name on it can be resolved.
 */
#include "runtime/dos/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "runtime/basic/cp437.h"
#include "runtime/basic/text.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds ASCII letters only, so two names that differ in the case of an accented letter stay
// different.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// ASCII bytes are the same in code page 437 and UTF-8, so only names with a byte of 0x80 or above
// need converting.
std::string ToHost(std::string_view cp437) {
  return IsAscii(cp437) ? std::string(cp437) : basic::Cp437ToUtf8(cp437);
}

// Host names that have no code page 437 form get NUL in its place, which no
// DOS name holds, so they never match.
std::string FromHost(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : basic::Utf8ToCp437(utf8, '\0');
}

// Characters DOS refused in a file name, besides control characters.
bool IsInvalidNameChar(unsigned char c) {
  if (c < 32 || c == 127) return true;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

[[noreturn]] void BadName(std::string_view name) {
  throw RuntimeError(kBadFileName, "bad file name: " + std::string(name));
}

// The base name of a component (before its first "."), upper case.
std::string BaseName(std::string_view component) {
  return basic::UpperCase(component.substr(0, component.find('.')));
}

struct HostEntry {
  bool found = false;
  std::string name;   // host spelling
  struct stat st {};  // lstat of it
};

// Tries one exact spelling. A missing entry is an ordinary answer (`found` stays false), while
// other failures are raised. The entry itself is examined, not what a link points to, so that Walk
// can tell links apart.
HostEntry LookUpExact(HostFiles& files, const std::string& dir, const std::string& name) {
  HostEntry entry;
  const std::string path = dir + "/" + name;
  const int rc = files.LStat(path.c_str(), entry.st);
  if (rc == 0) {
    entry.found = true;
    entry.name = name;
    return entry;
  }
  if (rc != -ENOENT) RaiseHostError(-rc, "lstat " + path);
  return entry;
}

// Finds `component` (code page 437) in host directory `dir` without regard
// to case: as given, then in upper case, then by reading the directory.
// Among several spellings that differ only in case the upper-case one wins,
// then the lowest in byte order, so the choice never depends on readdir.
HostEntry LookUp(HostFiles& files, const std::string& dir, const std::string& component,
                 bool is_root) {
  const std::string as_given = ToHost(component);
  HostEntry entry = LookUpExact(files, dir, as_given);
  if (entry.found) return entry;
  const std::string upper = basic::UpperCase(as_given);
  if (upper != as_given) {
    entry = LookUpExact(files, dir, upper);
    if (entry.found) return entry;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
  if (!handle) {
    // `is_root` is set for the first component only, when `dir` is the drive's own root: a missing
    // root means the drive is not there, not that a path is wrong.
    if (is_root && errno == ENOENT)
      throw RuntimeError(kDiskNotReady, "drive directory missing: " + dir);
    RaiseHostError(errno, "opendir " + dir);
  }
  std::string best;
  while (const dirent* d = readdir(handle.get())) {
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    if (!EqualNoCase(FromHost(name), component)) continue;
    // With "aBc" and "Abc" on the host and no "ABC", "Abc" wins in whichever order they are read,
    // since "A" sorts before "a".
    const bool better =
        best.empty() || (name == upper && best != upper) || (best != upper && name < best);
    if (better) best = std::string(name);
  }
  if (best.empty()) return entry;
  return LookUpExact(files, dir, best);
}

// Follows links to the final path, which must exist; Walk therefore passes the deepest existing
// part and not a name still to be created.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) RaiseHostError(errno, "realpath " + path);
  return buffer;
}

// Both paths must already be resolved. The check for "/" after the root keeps "/srv/data2" from
// counting as beneath "/srv/data"; the root "/" needs its own case because it already ends in the
// separator.
bool IsBeneath(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

}  // namespace

// Only the base name of the last component decides, so "F:\DATI\nul.txt" is the NUL device. A
// final ":" goes first, or "LPT1:" would leave an empty component, and blanks before the "." are
// dropped, so "CON .TXT" is a device too. LPT0 and COM0 are not.
DeviceKind DeviceOf(std::string_view dos_name) {
  if (!dos_name.empty() && dos_name.back() == ':') dos_name.remove_suffix(1);
  size_t start = dos_name.size();
  while (start > 0 && !IsSeparator(dos_name[start - 1]) && dos_name[start - 1] != ':') --start;
  std::string base = BaseName(dos_name.substr(start));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "NUL") return DeviceKind::kNul;
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "CLOCK$")
    return DeviceKind::kOther;
  if (base.size() == 4 && (base.compare(0, 3, "LPT") == 0 || base.compare(0, 3, "COM") == 0) &&
      base[3] >= '1' && base[3] <= '9')
    return DeviceKind::kOther;
  return DeviceKind::kNone;
}

// Unset and empty variables leave their drive unmapped. Letters are mapped in order, so the lowest
// one mapped ends up as the current drive.
Drives Drives::FromEnvironment() {
  Drives drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("SUITE_DRIVE_") + letter;
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') drives.Map(letter, value);
  }
  return drives;
}

// Gives the index into `drives_`, 0 for A to 25 for Z, in either case. The table is indexed
// through here, so anything but a letter raises before an entry is touched.
int Drives::Slot(char drive) {
  const char upper = AsciiUpper(drive);
  if (upper < 'A' || upper > 'Z')
    throw RuntimeError(kIllegalFunction, std::string("not a drive letter: ") + drive);
  return upper - 'A';
}

void Drives::Map(char drive, const std::filesystem::path& host_dir) {
  Drive& d = drives_[static_cast<size_t>(Slot(drive))];
  // Made absolute once, so a later change of the process's working directory does not move the
  // drive.
  d.root = std::filesystem::absolute(host_dir).lexically_normal();
  // A trailing separator leaves an empty last element; drop it so that the
  // root joins to its components with exactly one "/".
  std::string text = d.root.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  d.root = text;
  // The remembered directory holds names found under the former root, so a new mapping starts at
  // its root.
  d.directory.clear();
  // Names without a drive letter go to the current drive, so it moves to the lowest mapped letter
  // when it has no mapping itself.
  if (!IsMapped(current_)) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (IsMapped(letter)) {
        current_ = letter;
        break;
      }
    }
  }
}

bool Drives::IsMapped(char drive) const {
  return !drives_[static_cast<size_t>(Slot(drive))].root.empty();
}

const Drives::Drive& Drives::MappedDrive(char drive) const {
  const Drive& d = drives_[static_cast<size_t>(Slot(drive))];
  if (d.root.empty())
    throw RuntimeError(kDiskNotReady, std::string("drive not mapped: ") + AsciiUpper(drive));
  return d;
}

const std::filesystem::path& Drives::HostRoot(char drive) const { return MappedDrive(drive).root; }

// Gives an empty view when the file system is not in the table or cannot be queried; an unmapped
// drive still raises, through HostRoot.
std::string_view Drives::NetworkFileSystem(char drive) const {
  // statfs f_type values (linux/magic.h; Lustre and GPFS from their own
  // headers).
  struct Kind {
    unsigned long magic;
    std::string_view name;
  };
  static constexpr Kind kNetworkKinds[] = {
      {0x6969, "NFS"},          {0x517B, "SMB/CIFS"}, {0xFF534D42, "SMB/CIFS"},
      {0xFE534D42, "SMB/CIFS"}, {0x5346414F, "AFS"},  {0x6B414653, "AFS"},
      {0x73757245, "Coda"},     {0x564C, "NCP"},      {0x00C36400, "Ceph"},
      {0x0BD00BD0, "Lustre"},   {0x47504653, "GPFS"},
  };
  struct statfs fs {};
  if (host_->StatFs(HostRoot(drive).c_str(), fs) != 0) return {};
  // f_type is signed on some ABIs: compare its low 32 bits.
  const unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
  for (const Kind& kind : kNetworkKinds)
    if (kind.magic == type) return kind.name;
  return {};
}

// Handles text only and looks at no host directory. With F's current directory at DATI,
// "F:..\OLD\X.DAT" starts as DATI, loses it to the "..", and ends as OLD, X.DAT. A ".." above the
// root is refused, so the list cannot climb out of the drive.
Drives::Parsed Drives::Parse(std::string_view dos_name, bool allow_no_name) const {
  if (dos_name.find('\0') != std::string_view::npos) BadName("name with NUL");
  Parsed parsed;
  parsed.drive = current_;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char letter = AsciiUpper(rest[0]);
    if (letter < 'A' || letter > 'Z') BadName(dos_name);
    parsed.drive = letter;
    rest.remove_prefix(2);
  }
  const Drive& drive = MappedDrive(parsed.drive);
  if (rest.empty() || !IsSeparator(rest.front())) {
    parsed.components = drive.directory;
  } else {
    rest.remove_prefix(1);
  }
  bool trailing_separator = false;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end);
    trailing_separator = false;
    if (!rest.empty()) {
      rest.remove_prefix(1);
      trailing_separator = rest.empty();
    }
    // Blanks after a name are padding, as in a DOS directory entry.
    while (!component.empty() && component.back() == ' ') component.remove_suffix(1);
    // Catches doubled separators as well as components made of blanks only.
    if (component.empty()) BadName(dos_name);
    if (component == ".") continue;
    if (component == "..") {
      if (parsed.components.empty()) BadName(dos_name);
      parsed.components.pop_back();
      continue;
    }
    if (component.find_first_not_of('.') == std::string_view::npos) BadName(dos_name);
    for (char c : component)
      if (IsInvalidNameChar(static_cast<unsigned char>(c))) BadName(dos_name);
    // Measured on the host form, because an accented letter takes more bytes in UTF-8 than its
    // single byte here.
    if (ToHost(component).size() > NAME_MAX) BadName(dos_name);
    parsed.components.emplace_back(component);
  }
  // "DATI\" and "\" name directories: ChangeDir allows them, Resolve does not.
  if (!allow_no_name && (trailing_separator || parsed.components.empty())) BadName(dos_name);
  return parsed;
}

// Returns the host path of the components and, when `host_names` is given, appends the spelling
// found for each in code page 437. Only the last component may be missing, and only when no
// directory is wanted.
std::string Drives::Walk(const Drive& drive, const std::vector<std::string>& components,
                         bool want_directory, std::vector<std::string>* host_names) const {
  const std::string root = drive.root.string();
  std::string host = root;
  std::string existing = root;  // the deepest part of host that exists
  bool saw_link = false;
  bool dangling_last = false;
  for (size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const HostEntry entry = LookUp(*host_, host, components[i], i == 0);
    if (!entry.found) {
      if (!last || want_directory)
        throw RuntimeError(kPathNotFound, "path not found: " + host + "/" + components[i]);
      // A name not there yet gets upper-case ASCII letters, the spelling LookUp prefers when
      // several match.
      host += "/" + basic::UpperCase(ToHost(components[i]));
      break;
    }
    host += "/" + entry.name;
    bool is_directory = S_ISDIR(entry.st.st_mode);
    if (S_ISLNK(entry.st.st_mode)) {
      saw_link = true;
      struct stat target {};
      const int rc = host_->Stat(host.c_str(), target);
      if (rc == 0) {
        is_directory = S_ISDIR(target.st_mode);
      } else if (last && !want_directory && rc == -ENOENT) {
        // Only noted here, so that `existing` stays at the parent; the name is refused after the
        // loop, before RealPath could fail on it.
        dangling_last = true;
      } else if (rc == -ENOENT || rc == -ENOTDIR) {
        throw RuntimeError(kPathNotFound, "dangling link: " + host);
      } else {
        RaiseHostError(-rc, "stat " + host);
      }
    }
    if ((!last || want_directory) && !is_directory)
      throw RuntimeError(kPathNotFound, "not a directory: " + host);
    if (!dangling_last) existing = host;
    if (host_names != nullptr) host_names->push_back(FromHost(entry.name));
  }
  if (dangling_last) BadName(components.back() + " is a link to nowhere");
  // Parse has already resolved each "..", so only a link can lead out of the root, and the
  // costlier check runs only after one was met. The root is resolved too, since it may itself be
  // reached through a link.
  if (saw_link && !IsBeneath(RealPath(existing), RealPath(root)))
    BadName(host + " lies outside its drive");
  return host;
}

std::filesystem::path Drives::Resolve(std::string_view dos_name, bool for_create) const {
  static_cast<void>(for_create);
  // Has to come before Parse, which would report "LPT1:" as a bad file name because of its colon.
  if (DeviceOf(dos_name) != DeviceKind::kNone)
    throw RuntimeError(kDeviceUnavailable, "device name: " + std::string(dos_name));
  const Parsed parsed = Parse(dos_name, false);
  return Walk(MappedDrive(parsed.drive), parsed.components, false, nullptr);
}

void Drives::ChangeDir(std::string_view dos_dir) {
  if (dos_dir.empty()) throw RuntimeError(kPathNotFound, "empty directory name");
  const Parsed parsed = Parse(dos_dir, true);
  Drive& drive = drives_[static_cast<size_t>(Slot(parsed.drive))];
  std::vector<std::string> found;
  // Collected apart and stored only once the whole path proved to be a directory, so a failed
  // change leaves the old one in force. The current drive is not switched.
  Walk(drive, parsed.components, true, &found);
  drive.directory = std::move(found);
}

void Drives::SetCurrentDrive(char drive) {
  // Called for its check alone: an unmapped drive raises before `current_` changes.
  MappedDrive(drive);
  current_ = AsciiUpper(drive);
}

// Needs no mapping: an unmapped drive answers "\" like one at its root. The stored names keep the
// host's case, so a host directory "dati" shows as "\DATI".
std::string Drives::CurrentDir(char drive) const {
  const Drive& d = drives_[static_cast<size_t>(Slot(drive))];
  if (d.directory.empty()) return "\\";
  std::string text;
  for (const std::string& name : d.directory) text += "\\" + basic::UpperCase(name);
  return text;
}

std::string Drives::CurrentDirectoryText() const {
  return std::string(1, current_) + ":" + CurrentDir(current_);
}

}  // namespace suite::dos
