#include "runtime/basic/limited_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace suite::basic {

LimitedRead ReadFileLimited(const std::string& path, std::size_t limit) {
  LimitedRead out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.error = errno;
    return out;
  }
  out.opened = true;
  constexpr std::size_t kChunk = 64 * 1024;
  // One byte past the limit is enough to know the file is too large.
  const std::size_t want = limit == SIZE_MAX ? limit : limit + 1;
  // A plain file says how long it is: room for it at once, no doubling.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    out.text.reserve(std::min(want, static_cast<std::size_t>(st.st_size)));
  while (out.text.size() < want) {
    const std::size_t before = out.text.size();
    const std::size_t n_want = std::min(kChunk, want - before);
    out.text.resize(before + n_want);
    const ssize_t n = ::read(fd, out.text.data() + before, n_want);
    if (n < 0 && errno == EINTR) {
      out.text.resize(before);
      continue;
    }
    if (n <= 0) {
      out.text.resize(before);
      if (n < 0) out.error = errno;
      break;
    }
    out.text.resize(before + static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (out.error != 0 || out.text.size() > limit) {
    out.too_large = out.error == 0;
    std::string().swap(out.text);
  }
  return out;
}

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0)
    return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace suite::basic
