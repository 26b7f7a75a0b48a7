/*
 * Turns exchange counts into a smoothed rate over windows of at least 200 ms; both update calls
 * share one routine and differ only in their clock.
 */
#include "links/msg/LinkRate.h"

#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"

LinkRateMeter& DevRateMeter() {
  static LinkRateMeter meter{};
  return meter;
}

namespace {

void UpdateAt(uint32_t length, uint32_t now) {
  LinkRateMeter& m = DevRateMeter();
  // Unsigned subtraction stays right when the tick count wraps.
  const uint32_t t = now - m.WindowStart.load();
  if (t > 199) {
    m.WindowStart.store(now);
    // Swapping in 0 loses no exchange counted meanwhile; 50 in 250 ms give 200 per second.
    const float rate = static_cast<float>(m.ExchangeCount.exchange(0)) * 1000.0f / static_cast<float>(t);
    m.Rate.store(rate);
    const float smoothed = rate * 0.5f + m.SmoothedRate.load() * 0.5f;
    m.SmoothedRate.store(smoothed);
    DrvLink().LinkRate.store(smoothed);
  }
  m.SmoothedReplyLength.store(static_cast<float>(length) * 0.1f + m.SmoothedReplyLength.load() * 0.9f);
}

}  // namespace

void LinkRateUpdate(uint32_t length) { UpdateAt(length, GetTickCount()); }

void LinkRateUpdateAt(uint32_t length, uint64_t nowMs) { UpdateAt(length, GetTickCountAt(nowMs)); }

void LinkRateReset() {
  LinkRateMeter& m = DevRateMeter();
  m.ExchangeCount.store(0);
  // Otherwise the first window would include the time before the reset and read too low.
  m.WindowStart.store(GetTickCount());
  m.Rate.store(0.0f);
  m.SmoothedRate.store(0.0f);
  m.SmoothedReplyLength.store(0.0f);
  DrvLink().LinkRate.store(0.0f);
}
