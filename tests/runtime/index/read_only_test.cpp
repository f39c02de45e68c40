// An index that is only read is opened read-only and never flushed; the
// first write makes its file writable wherever the handles stand, and what
// was written is flushed once.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/index/index_file.h"
#include "runtime/index/index_fixture.h"

namespace suite::index {
namespace {

namespace fs = std::filesystem;

struct Descriptors {
  int all = 0;
  int writing = 0;  // open for writing (O_WRONLY or O_RDWR)
};

// This process's descriptors open on `file`.
Descriptors On(const fs::path& file) {
  Descriptors d;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != file) continue;
    std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
    std::string field, flags;
    while (info >> field >> flags && field != "flags:") {
    }
    ++d.all;
    if ((std::strtol(flags.c_str(), nullptr, 8) & O_ACCMODE) != O_RDONLY) ++d.writing;
  }
  return d;
}

class ReadOnlyTest : public IndexTest {
 protected:
  // An index BOOK of the records A, B, C, D (1..4), closed; the fixture's
  // engine is gone, so that only the engines made after it hold the file.
  void MakeBook() {
    Ok("C\\F:BOOK\\4\\1\\A\\1");
    for (const char* key : {"A", "B", "C", "D"}) Ok(std::string("I\\1\\") + key);
    Ok("K\\0");
    engine_.reset();
  }
  // An engine of this test's registry, whose flushes it counts.
  std::unique_ptr<Engine> Shared() {
    EngineOptions options;
    options.files = files_;
    return MakeEngine(options);
  }
  fs::path Book() const { return dir_ / "BOOK.IDX"; }

  std::shared_ptr<FileRegistry> files_ = std::make_shared<FileRegistry>();
};

// Each script after "O\F:BOOK\1": what the file is opened with and how
// many flushes "K\0" and the engine's end make between them.
TEST_F(ReadOnlyTest, AFileIsWritableAndFlushedOnlyWhenSomethingWasWritten) {
  struct Case {
    const char* what;
    std::vector<const char*> script;  // each must answer `status`
    Status status;
    bool writing;
    size_t flushes;
  };
  const Case cases[] = {
      {"reading",
       {"G\\1\\1\\B", "N\\1", "P\\1\\1", "S\\1\\1\\D", "F\\1\\1", "T\\1"},
       Status::kDone,
       false,
       0},
      {"a change that finds nothing",
       {"R\\1\\9\\1\\X\\Y", "D\\2\\Y\\1\\X"},
       Status::kNotFound,
       true,
       0},
      {"an insertion", {"I\\1\\E"}, Status::kDone, true, 1},
      {"a replacement and a removal",
       {"R\\1\\1\\1\\A\\Z", "D\\2\\Y\\1\\B"},
       Status::kDone,
       true,
       1},
      {"the index made again", {"C\\F:BOOK\\4\\1\\A\\1"}, Status::kDone, true, 1},
      {"a rebuild",
       {"Y\\0", "C\\F:BOOK\\4\\1\\A\\1", "B\\X", "W\\1", "Y\\3"},
       Status::kDone,
       true,
       1},
  };
  for (const Case& c : cases) {
    engine_ = MakeEngine();
    MakeBook();
    files_ = std::make_shared<FileRegistry>();
    std::unique_ptr<Engine> engine = Shared();
    ASSERT_EQ(Run(*engine, "O\\F:BOOK\\1"), 0) << c.what;
    for (const char* command : c.script)
      EXPECT_EQ(Run(*engine, command), ToInt(c.status)) << c.what << ": " << command;
    const Descriptors d = On(Book());
    EXPECT_GT(d.all, 0) << c.what;
    EXPECT_EQ(d.writing > 0, c.writing) << c.what;
    EXPECT_EQ(Run(*engine, "K\\0"), 0) << c.what;
    engine.reset();
    EXPECT_EQ(files_->flushes(), c.flushes) << c.what;
    EXPECT_EQ(On(Book()).all, 0) << c.what;
  }
}

// Becoming writable closes the read-only environment under every handle,
// of every engine sharing the file: each goes on from where it stood.
TEST_F(ReadOnlyTest, HandlesGoOnWhereTheyStoodWhenTheFileBecomesWritable) {
  MakeBook();
  std::unique_ptr<Engine> a = Shared(), b = Shared();
  ASSERT_EQ(Run(*a, "O\\F:BOOK\\1"), 0);
  ASSERT_EQ(Run(*a, "O\\F:BOOK\\2"), 0);
  ASSERT_EQ(Run(*b, "O\\F:BOOK\\7"), 0);
  EXPECT_EQ(Run(*a, "G\\1\\1\\B"), 0);
  EXPECT_EQ(last_, 2);
  EXPECT_EQ(Run(*b, "F\\1\\7"), 0);
  EXPECT_EQ(last_, 1);
  EXPECT_EQ(On(Book()).writing, 0);

  EXPECT_EQ(Run(*a, "I\\2\\BB"), 0);
  EXPECT_EQ(last_, 5);
  EXPECT_GT(On(Book()).writing, 0);
  EXPECT_EQ(Run(*a, "N\\1"), 0);
  EXPECT_EQ(last_, 5);  // BB, which follows B
  EXPECT_EQ(Run(*a, "N\\1"), 0);
  EXPECT_EQ(last_, 3);
  EXPECT_EQ(Run(*b, "N\\7"), 0);
  EXPECT_EQ(last_, 2);
  EXPECT_EQ(Run(*b, "T\\7"), 0);
  EXPECT_EQ(last_, 5);
  // One flush for the one insertion: at the first "K\0"; the second
  // engine's and the file's end have nothing left to flush.
  EXPECT_EQ(Run(*a, "K\\0"), 0);
  EXPECT_EQ(files_->flushes(), 1u);
  EXPECT_EQ(Run(*b, "R\\1\\9\\7\\X\\Y"), ToInt(Status::kNotFound));
  EXPECT_EQ(Run(*b, "K\\0"), 0);
  a.reset();
  b.reset();
  EXPECT_EQ(files_->flushes(), 1u);

  // What was written is there for the next program.
  engine_ = MakeEngine();
  Ok("O\\F:BOOK\\1");
  EXPECT_EQ(Ok("S\\1\\1\\BB"), 5);
}

// An index file that may be read but not written (its mode, to a user
// other than root): it opens and reads; a change is refused with a status
// and the handles read on.
TEST_F(ReadOnlyTest, AFileThatCannotBeWrittenIsStillRead) {
  MakeBook();
  // The lock file is written by readers too; only the index is protected.
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(dir_ / "BOOK.IDX-lock", fs::perms(0666));
  fs::permissions(Book(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // Root may write any file: the child gives its rights up first.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    int step = 0;
    {
      Engine engine(DirectoryResolver(dir_));
      float n = 0;
      if (engine.Command("O\\F:BOOK\\1", n) != 0)
        step = 1;
      else if (engine.Command("G\\1\\1\\C", n) != 0 || n != 3)
        step = 2;
      else if (engine.Command("I\\1\\E", n) != ToInt(Status::kStoreFailure))
        step = 3;
      else if (engine.Command("N\\1", n) != 0 || n != 4)
        step = 4;
      else if (engine.Command("T\\1", n) != 0 || n != 4)
        step = 5;
      else if (engine.Command("K\\0", n) != 0)
        step = 6;
    }
    _exit(step);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that went wrong";
}

}  // namespace
}  // namespace suite::index
