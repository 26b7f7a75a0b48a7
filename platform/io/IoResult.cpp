/*
 * Turns poll into one wait for a descriptor, a stop event and a time limit. The limit is counted
 * from a fixed start, so interrupted or early wake-ups do not lengthen it.
 */
#include "platform/io/IoResult.h"

#include <poll.h>

#include <cerrno>

#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace io_detail {

// With total 1000 and 300 ms gone this gives 700; once the time is up it gives 0 rather than
// wrapping below zero.
uint32_t Remaining(uint64_t start, uint32_t total) {
  if (total == INFINITE_WAIT) return INFINITE_WAIT;
  const uint64_t elapsed = MonotonicMs() - start;
  return elapsed >= total ? 0 : static_cast<uint32_t>(total - elapsed);
}

IoResult WaitFd(int fd, short events, uint32_t ms, TEvent* stop, short* revents) {
  const uint64_t start = MonotonicMs();
  for (;;) {
    pollfd fds[2];
    nfds_t n = 0;
    int stopIndex = -1;
    if (stop) {
      stopIndex = static_cast<int>(n);
      fds[n++] = pollfd{stop->Fd(), POLLIN, 0};
    }
    const int fdIndex = static_cast<int>(n);
    fds[n++] = pollfd{fd, events, 0};
    const uint32_t left = Remaining(start, ms);
    const int timeout = left == INFINITE_WAIT ? -1 : static_cast<int>(left);
    const int r = poll(fds, n, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoResult::Error;
    }
    if (r == 0) {
      if (left == 0) return IoResult::Timeout;
      continue;  // woke early (rounding); go round with what is left
    }
    // Looked at before the descriptor, which gives the stop event its precedence when both are
    // ready.
    if (stopIndex >= 0 && (fds[stopIndex].revents & POLLIN)) {
      // An auto-reset event taken by another waiter first does not stop us.
      if (stop->TryConsume()) return IoResult::Stopped;
    }
    // Hang-up and error flags also count as ready, so callers have to look at revents.
    if (fds[fdIndex].revents) {
      if (revents) *revents = fds[fdIndex].revents;
      return IoResult::Done;
    }
  }
}

}  // namespace io_detail
