// A timer whose next tick has nothing to do unless something else happens
// first may let that tick wait for another wake-up of its thread: it then
// fires in the next pass that another timer of the thread causes, and at
// the latest one interval after it was due (a 10 ms page tick beside the
// frame's 20 and 30 ms ticks then wakes the program only when they do).
// The handler says so again at every tick; a (re)start clears it.
#pragma once

#include <cstdint>

class TTimer;

void TimerMayWait(TTimer* timer, bool mayWait);
// What its handler said last (false after a (re)start).
bool TimerWaits(const TTimer* timer);

// How many times the thread's timers have set their wake-up (tests,
// benchmarks): started the repeating Qt timer that beats with the fastest
// steady timer, or the single-shot one for a tick off that beat. A pass
// whose next tick the beat brings sets none.
uint64_t TimerArms();

// How many timer entries the thread's passes and wake-up settings have
// looked at (tests, benchmarks): only timers that have a tick set or whose
// handler runs are looked at, so the timers of pages and windows that are
// not shown cost a pass nothing.
uint64_t TimerWheelVisits();

// How many times the thread's timers have called their handlers (tests,
// benchmarks): a timer that runs beside a page's own tick costs a wake-up's
// pass its firing even when it has nothing to do.
uint64_t TimerFirings();

// How many times the thread's timers have begun their count anew while
// running (tests, benchmarks): switched on, or given an interval, also
// when they ran already. A timer switched off and on again around each of
// its ticks takes the wheel's bookkeeping and may re-arm its wake-up every
// time.
uint64_t TimerStarts();
