// The DOS drive table: drive letters onto host directories, the current
// drive, a current directory per drive, and DOS names turned into host paths.
//
// Contract:
// - A drive is a host directory (SUITE_DRIVE_A .. SUITE_DRIVE_Z). A name on
//   a drive that is not mapped fails with 71 (disk not ready), as does a
//   mapped drive whose directory is missing.
// - Names are code page 437 text as DOS took them: "F:\DIR\NAME.EXT",
//   "F:NAME" (current directory of F), "\DIR\NAME" (root of the current
//   drive), "NAME" (current drive and directory); "/" is a separator too, so
//   "/DIR/NAME" is the root of the current drive, never a host path. "."
//   stays, ".." climbs one directory of the DOS path.
// - Each component is matched against the host directory without regard to
//   ASCII case, trying the name as given and in upper case before scanning
//   the directory, so a name spelt as stored costs one lstat per component.
//   Host names are UTF-8; the code page 437 name is converted for them.
// - A missing last component is named in upper case (DOS created names in
//   upper case); a missing directory before it is 76 (path not found).
// - No name leaves its drive: ".." above the root, empty components, NUL,
//   control characters, DOS-invalid characters and symlinks whose real
//   target lies outside the drive's real directory are 64 (bad file name).
//   A dangling symlink as last component is refused too, since creating
//   through it would land wherever it points. Device names (NUL, CON, PRN,
//   AUX, LPTn, COMn, CLOCK$) have no host file: Resolve refuses them with 68.
// - Nothing about the host is cached between calls; the current directory
//   is kept as component names and found again at each use.
// - NetworkFileSystem tells whether a drive's directory is on a file system
//   shared over the network, from the kind the host's statfs gives (f_type):
//   NFS, SMB/CIFS, AFS, Coda, NCP, Ceph, Lustre, GPFS. The index engine's
//   maps and locks hold only between processes of one machine, so a company
//   there is not safe. FUSE is not counted: it holds sshfs but also local
//   disks (ntfs-3g, encfs), and f_type cannot tell them apart; nor is 9p,
//   the share of a virtual machine's own host.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos/host_files.h"

namespace suite::dos {

// What a name denotes when its last component is a DOS device.
enum class DeviceKind {
  kNone,   // an ordinary file name
  kNul,    // the NUL device: reads nothing, swallows writes
  kOther,  // CON, PRN, AUX, LPTn, COMn, CLOCK$: not available here
};

// The device a DOS name denotes, whatever its drive, directory or extension
// ("C:\X\NUL.PCX" and "nul:" are NUL).
DeviceKind DeviceOf(std::string_view dos_name);

class Drives {
 public:
  // No drive mapped; the current drive is C at its root. Names are looked
  // up on the host through `host`.
  explicit Drives(HostFiles& host = RealHostFiles()) : host_(&host) {}

  // Maps every SUITE_DRIVE_X that is set and not empty; the current drive
  // is the first mapped one in alphabetical order (C when none is).
  static Drives FromEnvironment();

  // Maps drive (A..Z, either case) onto a host directory, made absolute.
  // While the current drive is unmapped it becomes the first mapped drive.
  void Map(char drive, const std::filesystem::path& host_dir);
  bool IsMapped(char drive) const;
  // The host directory of a drive; 71 when unmapped, 5 for a non-letter.
  const std::filesystem::path& HostRoot(char drive) const;

  // The network file system a mapped drive's directory is on ("NFS",
  // "SMB/CIFS", ...), or "" for a local one or when the host cannot tell
  // (statfs failing). 71 when unmapped, 5 for a non-letter.
  std::string_view NetworkFileSystem(char drive) const;

  // The host path of a DOS file name (see the contract above). for_create
  // says the caller is about to create the last component; it changes
  // nothing in the result but documents intent (a missing last component is
  // named in upper case either way).
  std::filesystem::path Resolve(std::string_view dos_name, bool for_create) const;

  // As CHDIR: "SUB", "\SUB\DIR", "F:\SUB", "F:SUB", ".."; changes the
  // current directory of the named drive (not the current drive). Every
  // component must be an existing directory (76 otherwise).
  void ChangeDir(std::string_view dos_dir);

  // Makes a drive current; 71 when it is not mapped, 5 for a non-letter.
  void SetCurrentDrive(char drive);
  char CurrentDrive() const { return current_; }

  // "\" or "\SUB\DIR" (upper case) for a drive; 5 for a non-letter.
  std::string CurrentDir(char drive) const;
  // "F:\SUB" as DOS gives it, "F:\" for the root.
  std::string CurrentDirectoryText() const;

 private:
  struct Drive {
    std::filesystem::path root;          // empty when unmapped
    std::vector<std::string> directory;  // host names below the root
  };

  // A DOS name taken apart: its drive and the DOS components from the root.
  struct Parsed {
    char drive = 'C';
    std::vector<std::string> components;  // code page 437, validated
  };

  static int Slot(char drive);  // 0..25, or 5 raised
  Parsed Parse(std::string_view dos_name, bool allow_no_name) const;
  const Drive& MappedDrive(char drive) const;
  // Walks the components below the root; returns the host path and the host
  // names found (directories only when want_directory).
  std::string Walk(const Drive& drive, const std::vector<std::string>& components,
                   bool want_directory, std::vector<std::string>* host_names) const;

  HostFiles* host_;
  std::array<Drive, 26> drives_{};
  char current_ = 'C';
};

}  // namespace suite::dos
