// The time of one tick of a main frame's Timer_com: every step of the tick
// that asks for the time gets the one read at its first ask, instead of
// reading the clock again (a tick's steps run within a millisecond or two;
// their blink, poll and retry paces are tens of milliseconds and more).
// Outside a tick a step reads the clock itself, so a step the program also
// calls from a button or a test never works with a time of a tick long past.
// A unit the tick calls that does not know the frame (a tool window's part
// of the tick) asks FrameTickNow: the time of the frame tick under way on
// this thread, or the clock.
//
// User-interface thread only, like the frame that owns it.
#pragma once
#include <cstdint>

#include "platform/sys/Tick.h"

class FrameTickClock {
 public:
  // The tick's time inside a tick, the clock outside.
  uint32_t Now() {
    if (!inTick_) return GetTickCount();
    if (!read_) {
      now_ = GetTickCount();
      read_ = true;
    }
    return now_;
  }

  static uint32_t NowOfThisThread() { return running_ ? running_->Now() : GetTickCount(); }

  // Lives for one tick; a tick inside a tick (a nested loop that let the
  // timer fire again) keeps the outer tick's time when it ends.
  class Tick {
   public:
    explicit Tick(FrameTickClock& c) : c_(c), outer_(c.inTick_), before_(running_) {
      if (!outer_) {
        c_.inTick_ = true;
        c_.read_ = false;
      }
      running_ = &c_;
    }
    ~Tick() {
      if (!outer_) c_.inTick_ = false;
      running_ = before_;
    }
    Tick(const Tick&) = delete;
    Tick& operator=(const Tick&) = delete;

   private:
    FrameTickClock& c_;
    bool outer_;
    FrameTickClock* before_;
  };

 private:
  uint32_t now_ = 0;
  bool inTick_ = false;
  bool read_ = false;
  static inline thread_local FrameTickClock* running_ = nullptr;  // the tick under way
};

inline uint32_t FrameTickNow() { return FrameTickClock::NowOfThisThread(); }
