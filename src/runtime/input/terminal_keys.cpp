#include "runtime/input/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/input/key_decoder.h"
#include "runtime/input/time_of_day.h"

namespace suite::input {

TerminalKeys::TerminalKeys(screen::Backend& beeper, int fd) : beeper_(beeper), fd_(fd) {}

bool TerminalKeys::Read(int timeout_ms) {
  bool got = false;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, got ? 0 : timeout_ms);
    if (ready < 0 && errno == EINTR) {
      beeper_.FollowTerminal();  // a resize, most likely
      continue;
    }
    if (ready <= 0) return got;
    char buffer[256];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      if (got) return true;  // hand over what came before the end
      throw TerminalClosed();
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    got = true;
  }
}

std::string TerminalKeys::Poll() {
  beeper_.FollowTerminal();
  Read(0);
  for (;;) {
    Decoded d = DecodeKey(pending_, false);
    if (d.kind == Decoded::Kind::kNeedMore) {
      if (pending_.empty()) return {};
      if (Read(kEscapeWaitMs)) continue;  // the rest of the sequence came
      d = DecodeKey(pending_, true);
    }
    pending_.erase(0, d.consumed);
    if (d.beep) beeper_.Beep();
    if (d.kind == Decoded::Kind::kKey) return d.key;
  }
}

double TerminalKeys::Now() { return TimeOfDay(); }

void TerminalKeys::Idle() {
  if (pending_.empty()) Read(kIdleMs);
}

std::string TerminalKeys::Wait() {
  for (;;) {
    std::string key = Poll();
    if (!key.empty()) return key;
    Read(-1);
  }
}

}  // namespace suite::input
