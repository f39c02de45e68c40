#include "runtime/basic/limited_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_dir.h"

namespace suite::basic {
namespace {

namespace fs = std::filesystem;

class LimitedReadTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  testkit::ScratchDir scratch_{"limited_read_test"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(LimitedReadTest, FilesUpToTheLimitAreReadWholeAndLargerOnesRefused) {
  struct Case {
    std::size_t size;
    bool too_large;
  };
  const Case cases[] = {{0, false}, {99, false}, {100, false}, {101, true}, {5000, true}};
  for (const Case& c : cases) {
    std::string text(c.size, 'x');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7);
    const LimitedRead got = ReadFileLimited(Write("f" + std::to_string(c.size), text), 100);
    EXPECT_TRUE(got.opened) << c.size;
    EXPECT_EQ(got.error, 0) << c.size;
    EXPECT_EQ(got.too_large, c.too_large) << c.size;
    EXPECT_EQ(got.text, c.too_large ? std::string() : text) << c.size;
  }
}

TEST_F(LimitedReadTest, EndlessDevicesAndPipesStopPastTheLimit) {
  const LimitedRead zero = ReadFileLimited("/dev/zero", 200000);
  EXPECT_TRUE(zero.too_large);
  EXPECT_TRUE(zero.text.empty());

  // A FIFO whose writer never stops: the reader still ends.
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    std::ofstream out(fifo, std::ios::binary);
    const std::string block(4096, 'k');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    ::_exit(0);
  }
  const LimitedRead piped = ReadFileLimited(fifo, 100000);
  int status = 0;
  ::waitpid(writer, &status, 0);
  EXPECT_TRUE(piped.opened);
  EXPECT_TRUE(piped.too_large);
}

TEST_F(LimitedReadTest, MissingAndUnreadableFilesSayWhy) {
  const LimitedRead missing = ReadFileLimited((dir_ / "none").string(), 100);
  EXPECT_FALSE(missing.opened);
  EXPECT_EQ(missing.error, ENOENT);
  const LimitedRead folder = ReadFileLimited(dir_.string(), 100);
  EXPECT_TRUE(folder.opened);
  EXPECT_EQ(folder.error, EISDIR);
  EXPECT_FALSE(folder.too_large);
}

TEST(SizeText, WholeUnitsWhereTheyFit) {
  EXPECT_EQ(SizeText(64u << 20), "64 MiB");
  EXPECT_EQ(SizeText(1u << 20), "1 MiB");
  EXPECT_EQ(SizeText(2048), "2 KiB");
  EXPECT_EQ(SizeText(1000), "1000 bytes");
}

}  // namespace
}  // namespace suite::basic
