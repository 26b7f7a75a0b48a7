#include "links/msg/LinkRest.h"

#include <atomic>
#include <chrono>

#include "core/Globvar.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint16_t kRestRingFree = 500;  // below this the idle choice asks for the drive's text

TEvent& Wake(LinkRestQueue q) {
  // Auto-reset; never freed, so that neither a queue opened and closed
  // again nor a thread still running at exit meets a freed event.
  static TEvent* const drv = new TEvent(false, false);
  static TEvent* const vc1 = new TEvent(false, false);
  return q == LinkRestQueue::Vc1 ? *vc1 : *drv;
}

// Set by the arm, taken by the first wake after it: a link that is busy
// (not armed) is not woken, so a burst of messages queued together sets
// the event once instead of once each.
std::atomic<bool>& Armed(LinkRestQueue q) {
  static std::atomic<bool> drv{false};
  static std::atomic<bool> vc1{false};
  return q == LinkRestQueue::Vc1 ? vc1 : drv;
}

// The wake event is known to be clear: the last rest took the wake that
// ended it, and no wake sets it again before the next arm. Link thread only.
bool& KnownClear(LinkRestQueue q) {
  static bool drv = false;
  static bool vc1 = false;
  return q == LinkRestQueue::Vc1 ? vc1 : drv;
}

// When the rest in progress ends by itself (steady-clock microseconds), 0
// outside a rest. Set by the link thread just before it waits, cleared when
// the wait is over.
std::atomic<int64_t>& RestEnd(LinkRestQueue q) {
  static std::atomic<int64_t> drv{0};
  static std::atomic<int64_t> vc1{0};
  return q == LinkRestQueue::Vc1 ? vc1 : drv;
}

// A message queued this close to the rest's own end leaves with it: waking
// the link would cost the queuing thread a system call and the link a wake
// of its own (and the event's read) to gain less than this.
constexpr int64_t kRestEndsSoonUs = 1000;

int64_t SteadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void LinkRestWake(LinkRestQueue q) {
  if (!Armed(q).load()) return;
  // Left armed: the rest ends within the bound and the link then finds the
  // message queued; the event stays clear for the next arm.
  const int64_t end = RestEnd(q).load();
  if (end != 0 && SteadyUs() + kRestEndsSoonUs >= end) return;
  if (Armed(q).exchange(false)) Wake(q).Set();
}

void LinkRestArm(LinkRestQueue q) {
  // Still armed: no wake came since the last arm, so the event is clear and
  // there is nothing to forget (no system call on most exchanges of an
  // idle link). Otherwise reset before arming, unless the rest took the
  // wake itself: a message queued in between is seen by the caller's check
  // that follows the arm.
  if (Armed(q).load()) return;
  if (!KnownClear(q)) Wake(q).Reset();
  KnownClear(q) = false;
  Armed(q).store(true);
}

bool LinkRest(LinkRestQueue q, TEvent* stop, uint64_t lastStartMs) {
  // One read of the clock: MonotonicMs is the same steady clock in whole
  // milliseconds.
  const int64_t nowUs = SteadyUs();
  const auto now = static_cast<uint64_t>(nowUs / 1000);
  if (lastStartMs == 0 || now - lastStartMs >= kLinkRestMs) return false;
  const uint32_t left = static_cast<uint32_t>(kLinkRestMs - (now - lastStartMs));
  // Published before the wait, cleared after it (a queue that reads the end
  // of a rest just over lets its message go with the send that follows).
  RestEnd(q).store(nowUs + static_cast<int64_t>(left) * 1000);
  // The wake is auto-reset: a rest it ended has taken it.
  const bool woken = stop ? WaitForEvents({&Wake(q), stop}, left) == 0 : Wake(q).Wait(left);
  RestEnd(q).store(0);
  KnownClear(q) = woken;
  return true;
}

int64_t LinkRestEndUs(LinkRestQueue q) { return RestEnd(q).load(); }

bool DrvLinkStaysIdle(bool usb) {
  LinkRecords& l = DrvLink();
  if (!LinkFlagTest(0, LF0_LINK_UP) || !LinkFlagTest(0, LF0_IDENTITY_OK) || !LinkFlagTest(1, LF1_NORMAL_COM))
    return false;
  if (l.LinkMode.load() != 1 || (l.IdentityFlags.load() & (IDF_BUSY | IDF_LOADER_OVER_LINK))) return false;
  if (l.Queue.Count.load() != 0 || _OscxVar.CaptureRunning.load()) return false;
  return !(usb && TerminalRingFree(l.TerminalRing) < kRestRingFree);
}

bool DrvLinkIdle(bool afe, bool usb) {
  if (!DrvLinkStaysIdle(usb)) return false;
  return !(afe ? AfeReadListOutstanding() : DrvReadListOutstanding());
}
