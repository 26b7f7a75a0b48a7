// The link threads' rest while the drive has nothing to say and nothing is
// queued. An exchange that would carry only the keep-alive poll waits
// until one frame tick (20 ms, the pace at which the frame shows the
// drive's status) has passed since the last exchange began; a message
// queued meanwhile ends the wait at once, so requests still leave within
// a millisecond. Writes, transfers, read lists, capture polling and text
// the drive is still sending keep the full pace. About fifty keep-alives a
// second instead of a thousand: a link that is only kept alive costs the
// machine (and a shared bus or network) next to nothing. The keep-alive
// that goes before a rest is answered during it: its reply is read when
// the rest ends (USB, Ethernet), so that an idle link wakes once a
// keep-alive.
//
// Threads: every enqueue (any thread) wakes its queue; only the link thread
// of that queue arms, checks and rests, and arms only when it may rest. The
// first wake after an arm sets the event, later ones until the next arm do
// nothing (a busy link is not signalled once per message). A wake in the
// last millisecond of a rest sets nothing and leaves the link armed: the
// rest ends by itself then and the message goes with the datagram that
// follows (the frame's ticks and the rests both keep a 20 ms pace, so the
// frame's reads often come just before a rest's end). The order arm,
// check, rest closes the race with an enqueue in between: one that comes
// after the arm either is seen by the check or ends the rest. The queues
// wake the link after they have let their lock go, so that the woken link
// does not sleep again on it at once.
#pragma once
#include <cstdint>

class TEvent;

constexpr uint32_t kLinkRestMs = 20;

enum class LinkRestQueue : uint8_t {
  Drv,  // the VC2/AFE send queue (USB and Ethernet)
  Vc1,  // the VC1 request queue
};

// Called by the queue after every message it takes in (and to end a rest
// at a stop): sets the wake event when the link is armed.
void LinkRestWake(LinkRestQueue q);
// Link thread, before it looks whether it may rest: forgets older wakes.
void LinkRestArm(LinkRestQueue q);
// Link thread: waits until kLinkRestMs after lastStartMs (the start of the
// last exchange, MonotonicMs) or until the queue's wake or `stop` is set.
// True when it waited.
bool LinkRest(LinkRestQueue q, TEvent* stop, uint64_t lastStartMs);
// When the rest in progress ends by itself (steady-clock microseconds since
// its epoch), 0 while the link does not rest. Any thread.
int64_t LinkRestEndUs(LinkRestQueue q);

// The VC2 and AFE links (USB and Ethernet) carry nothing but the
// keep-alive: normal communication with the drive identified, LinkMode 1
// without a transfer through the loader, an empty queue, no capture
// running and no read list out. Over USB also the terminal ring has room
// (otherwise the idle choice asks for the drive's text).
bool DrvLinkIdle(bool afe, bool usb);
// After DrvLinkIdle held in this cycle: whether it still holds, without
// the look at the read lists under the line's lock (a read list goes out
// with a message queued, which this sees, or which ends a rest it arms).
bool DrvLinkStaysIdle(bool usb);
// The VC1 link carries nothing but the poll: linked, compatible, the
// image read (or taken over by the main frame), LinkMode 1, an empty queue, no capture running, no read list
// out and no boot loader. The VC1 link's own (links/serial/sercom).
bool Vc1LinkIdle();
