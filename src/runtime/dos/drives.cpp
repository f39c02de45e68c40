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

HostEntry LookUpExact(const std::string& dir, const std::string& name) {
  HostEntry entry;
  const std::string path = dir + "/" + name;
  if (lstat(path.c_str(), &entry.st) == 0) {
    entry.found = true;
    entry.name = name;
    return entry;
  }
  if (errno != ENOENT) RaiseHostError(errno, "lstat " + path);
  return entry;
}

// Finds `component` (code page 437) in host directory `dir` without regard
// to case: as given, then in upper case, then by reading the directory.
// Among several spellings that differ only in case the upper-case one wins,
// then the lowest in byte order, so the choice never depends on readdir.
HostEntry LookUp(const std::string& dir, const std::string& component, bool isRoot) {
  const std::string asGiven = ToHost(component);
  HostEntry entry = LookUpExact(dir, asGiven);
  if (entry.found) return entry;
  const std::string upper = basic::UpperCase(asGiven);
  if (upper != asGiven) {
    entry = LookUpExact(dir, upper);
    if (entry.found) return entry;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(dir.c_str()), closedir);
  if (!handle) {
    if (isRoot && errno == ENOENT)
      throw RuntimeError(kDiskNotReady, "drive directory missing: " + dir);
    RaiseHostError(errno, "opendir " + dir);
  }
  std::string best;
  while (const dirent* d = readdir(handle.get())) {
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    if (!EqualNoCase(FromHost(name), component)) continue;
    const bool better =
        best.empty() || (name == upper && best != upper) || (best != upper && name < best);
    if (better) best = std::string(name);
  }
  if (best.empty()) return entry;
  return LookUpExact(dir, best);
}

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) RaiseHostError(errno, "realpath " + path);
  return buffer;
}

bool IsBeneath(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

}  // namespace

DeviceKind DeviceOf(std::string_view dosName) {
  if (!dosName.empty() && dosName.back() == ':') dosName.remove_suffix(1);
  size_t start = dosName.size();
  while (start > 0 && !IsSeparator(dosName[start - 1]) && dosName[start - 1] != ':') --start;
  std::string base = BaseName(dosName.substr(start));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "NUL") return DeviceKind::kNul;
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "CLOCK$")
    return DeviceKind::kOther;
  if (base.size() == 4 && (base.compare(0, 3, "LPT") == 0 || base.compare(0, 3, "COM") == 0) &&
      base[3] >= '1' && base[3] <= '9')
    return DeviceKind::kOther;
  return DeviceKind::kNone;
}

Drives Drives::FromEnvironment() {
  Drives drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("SUITE_DRIVE_") + letter;
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') drives.Map(letter, value);
  }
  return drives;
}

int Drives::Slot(char drive) {
  const char upper = AsciiUpper(drive);
  if (upper < 'A' || upper > 'Z')
    throw RuntimeError(kIllegalFunction, std::string("not a drive letter: ") + drive);
  return upper - 'A';
}

void Drives::Map(char drive, const std::filesystem::path& hostDir) {
  Drive& d = drives_[static_cast<size_t>(Slot(drive))];
  d.root = std::filesystem::absolute(hostDir).lexically_normal();
  // A trailing separator leaves an empty last element; drop it so that the
  // root joins to its components with exactly one "/".
  std::string text = d.root.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  d.root = text;
  d.directory.clear();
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

Drives::Parsed Drives::Parse(std::string_view dosName, bool allowNoName) const {
  if (dosName.find('\0') != std::string_view::npos) BadName("name with NUL");
  Parsed parsed;
  parsed.drive = current_;
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    const char letter = AsciiUpper(rest[0]);
    if (letter < 'A' || letter > 'Z') BadName(dosName);
    parsed.drive = letter;
    rest.remove_prefix(2);
  }
  const Drive& drive = MappedDrive(parsed.drive);
  if (rest.empty() || !IsSeparator(rest.front())) {
    parsed.components = drive.directory;
  } else {
    rest.remove_prefix(1);
  }
  bool trailingSeparator = false;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end);
    trailingSeparator = false;
    if (!rest.empty()) {
      rest.remove_prefix(1);
      trailingSeparator = rest.empty();
    }
    // Blanks after a name are padding, as in a DOS directory entry.
    while (!component.empty() && component.back() == ' ') component.remove_suffix(1);
    if (component.empty()) BadName(dosName);
    if (component == ".") continue;
    if (component == "..") {
      if (parsed.components.empty()) BadName(dosName);
      parsed.components.pop_back();
      continue;
    }
    if (component.find_first_not_of('.') == std::string_view::npos) BadName(dosName);
    for (char c : component)
      if (IsInvalidNameChar(static_cast<unsigned char>(c))) BadName(dosName);
    if (ToHost(component).size() > NAME_MAX) BadName(dosName);
    parsed.components.emplace_back(component);
  }
  if (!allowNoName && (trailingSeparator || parsed.components.empty())) BadName(dosName);
  return parsed;
}

std::string Drives::Walk(const Drive& drive, const std::vector<std::string>& components,
                         bool wantDirectory, std::vector<std::string>* hostNames) const {
  const std::string root = drive.root.string();
  std::string host = root;
  std::string existing = root;  // the deepest part of host that exists
  bool sawLink = false;
  bool danglingLast = false;
  for (size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const HostEntry entry = LookUp(host, components[i], i == 0);
    if (!entry.found) {
      if (!last || wantDirectory)
        throw RuntimeError(kPathNotFound, "path not found: " + host + "/" + components[i]);
      host += "/" + basic::UpperCase(ToHost(components[i]));
      break;
    }
    host += "/" + entry.name;
    bool isDirectory = S_ISDIR(entry.st.st_mode);
    if (S_ISLNK(entry.st.st_mode)) {
      sawLink = true;
      struct stat target {};
      if (stat(host.c_str(), &target) == 0) {
        isDirectory = S_ISDIR(target.st_mode);
      } else if (last && !wantDirectory && errno == ENOENT) {
        danglingLast = true;
      } else if (errno == ENOENT || errno == ENOTDIR) {
        throw RuntimeError(kPathNotFound, "dangling link: " + host);
      } else {
        RaiseHostError(errno, "stat " + host);
      }
    }
    if ((!last || wantDirectory) && !isDirectory)
      throw RuntimeError(kPathNotFound, "not a directory: " + host);
    if (!danglingLast) existing = host;
    if (hostNames != nullptr) hostNames->push_back(FromHost(entry.name));
  }
  if (danglingLast) BadName(components.back() + " is a link to nowhere");
  if (sawLink && !IsBeneath(RealPath(existing), RealPath(root)))
    BadName(host + " lies outside its drive");
  return host;
}

std::filesystem::path Drives::Resolve(std::string_view dosName, bool forCreate) const {
  static_cast<void>(forCreate);
  if (DeviceOf(dosName) != DeviceKind::kNone)
    throw RuntimeError(kDeviceUnavailable, "device name: " + std::string(dosName));
  const Parsed parsed = Parse(dosName, false);
  return Walk(MappedDrive(parsed.drive), parsed.components, false, nullptr);
}

void Drives::ChangeDir(std::string_view dosDir) {
  if (dosDir.empty()) throw RuntimeError(kPathNotFound, "empty directory name");
  const Parsed parsed = Parse(dosDir, true);
  Drive& drive = drives_[static_cast<size_t>(Slot(parsed.drive))];
  std::vector<std::string> found;
  Walk(drive, parsed.components, true, &found);
  drive.directory = std::move(found);
}

void Drives::SetCurrentDrive(char drive) {
  MappedDrive(drive);
  current_ = AsciiUpper(drive);
}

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
