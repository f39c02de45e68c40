#include "runtime/dos/drives.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "common/error_of.h"
#include "common/faulty_host.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

using testkit::ErrorOf;
using testkit::ScratchDir;
using testkit::WriteFile;

// Drive F over a small tree, with a second drive G and a directory outside
// both for links to point at.
class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(f_ / "mov301.dat", "x");
    WriteFile(f_ / "Sub" / "Deep" / "x.txt", "x");
    WriteFile(f_ / "gi\xC3\xA0.txt", "x");  // "già.txt" in UTF-8
    WriteFile(f_ / "both.dat", "lower");
    WriteFile(f_ / "BOTH.DAT", "upper");
    WriteFile(outside_ / "secret.txt", "secret");
    std::filesystem::create_directories(g_.path());
    std::filesystem::create_symlink(outside_ / "secret.txt", f_ / "out.lnk");
    std::filesystem::create_symlink(outside_.path(), f_ / "outdir");
    std::filesystem::create_symlink("Sub/Deep", f_ / "in.lnk");
    std::filesystem::create_symlink(f_ / "Sub", f_ / "absin");
    std::filesystem::create_symlink(outside_ / "nowhere.txt", f_ / "dangling");
    drives_.Map('F', f_.path());
    drives_.Map('G', g_.path());
  }

  std::filesystem::path F(std::string_view rel) const { return f_.path() / rel; }

  ScratchDir f_, g_, outside_;
  Drives drives_;
};

TEST_F(DrivesTest, ResolvesNamesWithoutRegardToCase) {
  struct Case {
    const char* dos;
    const char* host;  // relative to drive F
  };
  const Case cases[] = {
      {"F:\\MOV301.DAT", "mov301.dat"},
      {"f:mov301.dat", "mov301.dat"},
      {"MOV301.DAT", "mov301.dat"},  // current drive is F
      {"\\SUB\\DEEP\\X.TXT", "Sub/Deep/x.txt"},
      {"/sub/deep/X.Txt", "Sub/Deep/x.txt"},  // "/" is a separator, from F's root
      {"F:\\SUB\\.\\DEEP\\..\\DEEP\\X.TXT", "Sub/Deep/x.txt"},
      {"F:\\NEW.DAT", "NEW.DAT"},  // missing: named in upper case
      {"f:\\sub\\new.dat", "Sub/NEW.DAT"},
      {"MOV301.DAT   ", "mov301.dat"},   // blanks after a name are padding
      {"GI\x85.TXT", "gi\xC3\xA0.txt"},  // code page 437 name, UTF-8 host name
      {"NEU\x85.TXT", "NEU\xC3\xA0.TXT"},
      {"Both.Dat", "BOTH.DAT"},           // two spellings: upper case wins
      {"both.dat", "both.dat"},           // exact spelling first
      {"IN.LNK\\X.TXT", "in.lnk/x.txt"},  // links inside the drive are fine
      {"ABSIN\\DEEP\\X.TXT", "absin/Deep/x.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drives_.Resolve(c.dos, false), F(c.host)) << c.dos;
    EXPECT_EQ(drives_.Resolve(c.dos, true), F(c.host)) << c.dos;
  }
}

TEST_F(DrivesTest, RefusesNamesThatLeaveTheDriveOrAreMalformed) {
  struct Case {
    std::string dos;
    int error;
  };
  const Case cases[] = {
      {"..\\secret.txt", kBadFileName},
      {"F:\\..\\x", kBadFileName},
      {"SUB\\..\\..\\x", kBadFileName},
      {"OUT.LNK", kBadFileName},             // link to a file outside
      {"OUTDIR\\SECRET.TXT", kBadFileName},  // link to a directory outside
      {"OUTDIR\\NEW.TXT", kBadFileName},     // ... also when creating in it
      {"DANGLING", kBadFileName},            // creating through it would escape
      {std::string("A\0B", 3), kBadFileName},
      {"A\\\\B", kBadFileName},
      {"SUB\\", kBadFileName},
      {"F:", kBadFileName},
      {"", kBadFileName},
      {"...", kBadFileName},
      {"A*B", kBadFileName},
      {"A?B", kBadFileName},
      {"A|B", kBadFileName},
      {"F:X:Y", kBadFileName},
      {"1:X", kBadFileName},
      {"TAB\x09.DAT", kBadFileName},
      {"H:X", kDiskNotReady},            // unmapped drive
      {"NOPE\\X.DAT", kPathNotFound},    // missing directory on the way
      {"MOV301.DAT\\X", kPathNotFound},  // a file used as a directory
      {"NUL", kDeviceUnavailable},       // devices have no host file
      {"F:\\SUB\\LPT1.TXT", kDeviceUnavailable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { drives_.Resolve(c.dos, true); }), c.error) << c.dos;
}

TEST_F(DrivesTest, HostAbsolutePathStaysOnTheDrive) {
  // A host path written as a name is a path from the drive's root: it can
  // never name the host file.
  const std::string host = (outside_ / "secret.txt").string();
  const int error = ErrorOf([&] {
    const std::filesystem::path p = drives_.Resolve(host, false);
    ADD_FAILURE() << "resolved to " << p;
  });
  EXPECT_EQ(error, kPathNotFound);
}

TEST_F(DrivesTest, MissingDriveDirectoryIsDiskNotReady) {
  drives_.Map('K', f_ / "gone");
  EXPECT_EQ(ErrorOf([&] { drives_.Resolve("K:X.DAT", true); }), kDiskNotReady);
}

TEST_F(DrivesTest, CurrentDriveAndDirectory) {
  EXPECT_EQ(drives_.CurrentDrive(), 'F');
  EXPECT_EQ(drives_.CurrentDirectoryText(), "F:\\");

  drives_.ChangeDir("sub");
  EXPECT_EQ(drives_.CurrentDirectoryText(), "F:\\SUB");
  drives_.ChangeDir("Deep");  // relative to the current directory
  EXPECT_EQ(drives_.CurrentDir('F'), "\\SUB\\DEEP");
  EXPECT_EQ(drives_.Resolve("X.TXT", false), F("Sub/Deep/x.txt"));
  drives_.ChangeDir("..");
  EXPECT_EQ(drives_.CurrentDir('f'), "\\SUB");

  // CHDIR with a drive changes that drive's directory, not the current drive.
  std::filesystem::create_directories(g_ / "Work");
  drives_.ChangeDir("G:\\WORK\\");
  EXPECT_EQ(drives_.CurrentDrive(), 'F');
  EXPECT_EQ(drives_.CurrentDir('G'), "\\WORK");
  drives_.SetCurrentDrive('g');
  EXPECT_EQ(drives_.CurrentDirectoryText(), "G:\\WORK");
  EXPECT_EQ(drives_.Resolve("A.DAT", true), g_ / "Work" / "A.DAT");
  EXPECT_EQ(drives_.Resolve("F:DEEP\\X.TXT", false), F("Sub/Deep/x.txt"));  // F's own directory
  EXPECT_EQ(drives_.Resolve("F:\\MOV301.DAT", false), F("mov301.dat"));

  drives_.ChangeDir("\\");
  EXPECT_EQ(drives_.CurrentDirectoryText(), "G:\\");
}

TEST_F(DrivesTest, ChangeDirFailuresLeaveTheDirectoryAlone) {
  drives_.ChangeDir("\\SUB");
  struct Case {
    const char* dos;
    int error;
  };
  const Case cases[] = {
      {"\\NOPE", kPathNotFound}, {"\\MOV301.DAT", kPathNotFound}, {"", kPathNotFound},
      {"\\..", kBadFileName},    {"\\OUTDIR", kBadFileName},      {"H:\\", kDiskNotReady},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { drives_.ChangeDir(c.dos); }), c.error) << c.dos;
  EXPECT_EQ(drives_.CurrentDir('F'), "\\SUB");
  EXPECT_EQ(ErrorOf([&] { drives_.SetCurrentDrive('H'); }), kDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { drives_.SetCurrentDrive('!'); }), kIllegalFunction);
  EXPECT_EQ(drives_.CurrentDrive(), 'F');
}

TEST_F(DrivesTest, CurrentDirectoryIsFoundAgainAtEachUse) {
  drives_.ChangeDir("\\SUB\\DEEP");
  std::filesystem::rename(F("Sub"), F("SUB"));  // renamed by another workstation
  EXPECT_EQ(drives_.Resolve("X.TXT", false), F("SUB/Deep/x.txt"));
  std::filesystem::remove_all(F("SUB"));
  EXPECT_EQ(ErrorOf([&] { drives_.Resolve("X.TXT", false); }), kPathNotFound);
}

TEST(DeviceOf, RecognisesDeviceNamesAnywhere) {
  struct Case {
    const char* dos;
    DeviceKind kind;
  };
  const Case cases[] = {
      {"NUL", DeviceKind::kNul},
      {"nul:", DeviceKind::kNul},
      {"C:\\X\\NUL.PCX", DeviceKind::kNul},
      {"LPT1", DeviceKind::kOther},
      {"prn", DeviceKind::kOther},
      {"COM3.TXT", DeviceKind::kOther},
      {"NULL.DAT", DeviceKind::kNone},
      {"LPT", DeviceKind::kNone},
      {"CONTI.SYS", DeviceKind::kNone},
      {"F:\\NUL\\X", DeviceKind::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceOf(c.dos), c.kind) << c.dos;
}

// Sets the drive variables for one test and puts the old ones back.
class DriveEnvironment {
 public:
  DriveEnvironment() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const char* old = std::getenv(Name(letter).c_str());
      saved_[letter - 'A'] = old ? std::optional<std::string>(old) : std::nullopt;
      unsetenv(Name(letter).c_str());
    }
  }
  ~DriveEnvironment() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const auto& old = saved_[letter - 'A'];
      if (old)
        setenv(Name(letter).c_str(), old->c_str(), 1);
      else
        unsetenv(Name(letter).c_str());
    }
  }
  void Set(char letter, const std::string& value) {
    setenv(Name(letter).c_str(), value.c_str(), 1);
  }

 private:
  static std::string Name(char letter) { return std::string("SUITE_DRIVE_") + letter; }
  std::optional<std::string> saved_[26];
};

TEST(DrivesEnvironment, MapsTheSetVariablesAndStartsOnTheFirst) {
  ScratchDir d, m;
  DriveEnvironment env;
  env.Set('M', m.path().string() + "/");
  env.Set('D', d.path().string());
  env.Set('E', "");  // empty: not mapped
  const Drives drives = Drives::FromEnvironment();
  EXPECT_EQ(drives.CurrentDrive(), 'D');
  EXPECT_EQ(drives.CurrentDirectoryText(), "D:\\");
  EXPECT_TRUE(drives.IsMapped('m'));
  EXPECT_FALSE(drives.IsMapped('E'));
  EXPECT_EQ(drives.Resolve("M:\\A.DAT", true), m.path() / "A.DAT");
  EXPECT_EQ(ErrorOf([&] { drives.Resolve("E:A.DAT", true); }), kDiskNotReady);
}

// The kind of file system the host reports for a drive's directory: the
// network ones are named, local ones and FUSE (sshfs, but also ntfs-3g) are
// not, and a statfs that fails tells nothing.
TEST(DrivesNetwork, NetworkFileSystemsAreNamedFromTheHostsKind) {
  struct Case {
    long type;  // statfs f_type; 0: as the host has it
    int fails;  // errno of a failing statfs
    std::string_view named;
  };
  const Case cases[] = {
      {0x6969, 0, "NFS"},
      {0x517B, 0, "SMB/CIFS"},
      {0xFF534D42, 0, "SMB/CIFS"},  // CIFS
      {0xFE534D42, 0, "SMB/CIFS"},  // SMB2
      {0x5346414F, 0, "AFS"},
      {0x00C36400, 0, "Ceph"},
      {0xEF53, 0, ""},       // ext4
      {0x01021994, 0, ""},   // tmpfs
      {0x9123683E, 0, ""},   // btrfs
      {0x65735546, 0, ""},   // FUSE
      {0x01021997, 0, ""},   // 9p
      {0x6969, EACCES, ""},  // statfs refused: nothing known
      {0, 0, ""},            // the scratch folder as it is, on a local disk
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    testkit::FaultyHostFiles host;
    host.ReportFileSystemType(c.type);
    if (c.fails != 0) host.Fail(testkit::HostCall::kStatFs, c.fails);
    Drives drives(host);
    drives.Map('F', dir.path());
    EXPECT_EQ(drives.NetworkFileSystem('f'), c.named) << std::hex << c.type << " " << c.fails;
  }
  Drives drives;
  EXPECT_EQ(ErrorOf([&] { drives.NetworkFileSystem('Q'); }), kDiskNotReady);
}

TEST(DrivesEnvironment, NoDriveMappedStartsOnC) {
  DriveEnvironment env;
  const Drives drives = Drives::FromEnvironment();
  EXPECT_EQ(drives.CurrentDirectoryText(), "C:\\");
  EXPECT_EQ(ErrorOf([&] { drives.Resolve("A.DAT", true); }), kDiskNotReady);
}

}  // namespace
}  // namespace suite::dos
