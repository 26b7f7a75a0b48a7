// The link rate meter the drive terminals show: exchanges per second and
// the smoothed reply length of whichever link runs. The link threads count
// and smooth (LinkRateUpdate), the user-interface thread reads the atomics
// and starts the meter afresh at a connect; a reading may be one window old.
#pragma once
#include <atomic>
#include <cstdint>

struct LinkRateMeter {
  std::atomic<uint32_t> ExchangeCount;    // accepted exchanges of the window (link cycles add)
  std::atomic<uint32_t> WindowStart;
  std::atomic<float> Rate;                // exchanges per second of the last window
  std::atomic<float> SmoothedRate;
  std::atomic<float> SmoothedReplyLength;
  // Datagrams and messages the links sent, never reset: what a steady
  // exchange costs is counted over them.
  std::atomic<uint64_t> Sent;
};
LinkRateMeter& DevRateMeter();
// Once per exchange (USB cycles, AFE flashing cycle; the Ethernet exchange
// after every wait): counts the window and smooths the reply length.
void LinkRateUpdate(uint32_t replyLength);
// The same at `nowMs`, a MonotonicMs the link thread read during this
// exchange (no second read of the clock).
void LinkRateUpdateAt(uint32_t replyLength, uint64_t nowMs);
// The connect of a main frame starts the meter afresh.
void LinkRateReset();
