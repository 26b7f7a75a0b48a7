// Result of every transfer with a time-out in the io layer (serial, USB,
// UDP). The values are those the link code's transfer result uses, so a
// cast carries them over unchanged:
//   Error   0  the call failed; LastError() of the object gives errno
//   Done    1  the transfer completed and moved at least one byte
//   Timeout 2  the wait ran out; nothing is left pending
//   Stopped 3  the caller's stop event was set; nothing is left pending
//
// Stop events: every blocking call takes an optional TEvent* (nullptr = no
// stop event). The call returns Stopped as soon as the event is set. A
// manual-reset stop event is left set (the caller resets it when it wants
// to); an auto-reset one is consumed, as a Win32 wait would.
#pragma once
#include <cstdint>

enum class IoResult : uint8_t { Error = 0, Done = 1, Timeout = 2, Stopped = 3 };

class TEvent;

namespace io_detail {
// Waits until fd reports one of `events` (poll flags), the stop event is
// set, or ms pass (INFINITE_WAIT = no limit). Returns Done when the fd is
// ready (revents in *revents), Stopped, Timeout, or Error (errno kept).
// A stop event that is already set wins over a ready fd.
IoResult WaitFd(int fd, short events, uint32_t ms, TEvent* stop, short* revents = nullptr);
// Milliseconds left of a wait of `total` ms started at monotonic `start`.
uint32_t Remaining(uint64_t start, uint32_t total);
}  // namespace io_detail
