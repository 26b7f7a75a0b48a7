// A test's look at each tick of a program's own timer: the timer keeps its
// interval and its handler, which the tap calls (tick(own, sender)) with
// what the test does before and after; the handler is put back when the
// tap goes. Declare the tap after what its lambda uses, so that it goes
// first.
#pragma once
#include <functional>
#include <utility>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/ExtCtrls.h"

class TimerTap : NonCopyable {
 public:
  using Tick = std::function<void(const TNotifyEvent& own, TObject* sender)>;
  TimerTap(TTimer* timer, Tick tick) : timer_(timer), own_(timer->OnTimer), tick_(std::move(tick)) {
    timer_->OnTimer = [this](TObject* sender) { tick_(own_, sender); };
  }
  ~TimerTap() { timer_->OnTimer = own_; }

 private:
  TTimer* timer_;
  TNotifyEvent own_;
  Tick tick_;
};
