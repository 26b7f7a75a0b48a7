#include "platform/sys/Sync.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/sys/Tick.h"

TSemaphore::TSemaphore(int initial, int maximum) : count_(initial), max_(maximum) {}

bool TSemaphore::Wait(uint32_t ms) {
  std::unique_lock<std::mutex> lk(m_);
  if (count_ > 0) {
    // Free: taken without a wait, so without reading the clock for its
    // end (the link takes its queue's lock several times an exchange).
  } else if (ms == 0) {
    // A look, not a wait: a timed wait that is already over would still
    // cost a system call (a link looks for its reply this way each exchange).
    return false;
  } else if (ms == INFINITE_WAIT) {
    cv_.wait(lk, [this] { return count_ > 0; });
  } else if (!cv_.wait_for(lk, std::chrono::milliseconds(ms), [this] { return count_ > 0; })) {
    return false;
  }
  --count_;
  return true;
}

bool TSemaphore::Release() {
  {
    std::lock_guard<std::mutex> lk(m_);
    if (count_ >= max_) return false;
    ++count_;
  }
  cv_.notify_one();
  return true;
}

int TSemaphore::Count() const {
  std::lock_guard<std::mutex> lk(m_);
  return count_;
}

TSemaphoreLock::TSemaphoreLock(TSemaphore& s, uint32_t waitMs, int tries) : s_(s), owns_(false) {
  for (int i = 0; i < tries && !owns_; ++i) owns_ = s_.Wait(waitMs);
}

TSemaphoreLock::~TSemaphoreLock() {
  if (owns_) s_.Release();
}

TEvent::TEvent(bool manualReset, bool initialState) : manual_(manualReset) {
  fd_ = eventfd(initialState ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("eventfd failed");
}

TEvent::~TEvent() { close(fd_); }

void TEvent::Set() {
  // A read takes the whole count, so setting a set event changes nothing:
  // no look first (a link sets events a thousand times a second).
  uint64_t one = 1;
  ssize_t r = write(fd_, &one, sizeof one);
  (void)r;
}

void TEvent::Reset() {
  uint64_t v;
  ssize_t r = read(fd_, &v, sizeof v);
  (void)r;
}

bool TEvent::IsSet() const {
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool TEvent::TryConsume() {
  if (manual_) return IsSet();
  uint64_t v;
  return read(fd_, &v, sizeof v) == static_cast<ssize_t>(sizeof v);
}

bool TEvent::Wait(uint32_t ms) {
  TEvent* self = this;
  return WaitForEvents(&self, 1, ms) == 0;
}

int WaitForEvents(std::initializer_list<TEvent*> events, uint32_t ms) {
  return WaitForEvents(events.begin(), static_cast<int>(events.size()), ms);
}

int WaitForEvents(TEvent* const* events, int count, uint32_t ms) {
  // Waits of a few events (all of them here) need no allocation.
  if (count < 0) count = 0;
  pollfd few[8];
  std::vector<pollfd> many;
  pollfd* fds = few;
  if (count > 8) {
    many.resize(static_cast<std::size_t>(count));
    fds = many.data();
  }
  // The end is kept to the clock's own precision: rounded down to whole
  // milliseconds, a wait started late in one millisecond and taken up
  // again (a signal, an event another waiter took) early in a later one
  // ended up to a millisecond before its time. The first pass needs no
  // second look at the clock.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = ms == INFINITE_WAIT ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(ms);
  bool first = true;
  for (;;) {
    for (int i = 0; i < count; ++i) fds[i] = pollfd{events[i]->Fd(), POLLIN, 0};
    int timeout;
    if (ms == INFINITE_WAIT) {
      timeout = -1;
    } else if (first) {
      timeout = static_cast<int>(ms);
    } else {
      // Rounded up: poll never ends before its timeout, so neither does
      // the wait.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
      timeout = left <= 0 ? 0 : static_cast<int>(left);
    }
    first = false;
    int r = poll(fds, static_cast<nfds_t>(count), timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return WAIT_TIMEOUT_RESULT;
    }
    if (r > 0) {
      for (int i = 0; i < count; ++i) {
        if (fds[i].revents & POLLIN) {
          // A manual-reset event is not taken: poll has just seen it set,
          // and a second look would cost a system call each wait.
          if (events[i]->ManualReset() || events[i]->TryConsume()) return i;
        }
      }
      // Another waiter took an auto-reset event first: wait again.
    }
    // A poll that ran its full time has reached the end (its timeout was
    // never short of it): no last look at the clock, and links end most
    // of their rests this way.
    if (r == 0) return WAIT_TIMEOUT_RESULT;
  }
}
