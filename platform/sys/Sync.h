// Win32-style synchronisation: a counting semaphore with timed waits (used
// as a mutex with count 1, max 1), manual/auto-reset events, and a wait on
// several events with a time-out. Events are eventfd descriptors so that
// the io layer can wait on a device and a stop event together.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>

constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;
constexpr int WAIT_TIMEOUT_RESULT = -1;

class TSemaphore {
 public:
  TSemaphore(int initial, int maximum);
  TSemaphore(const TSemaphore&) = delete;
  TSemaphore& operator=(const TSemaphore&) = delete;
  // True when a unit was taken within ms milliseconds.
  bool Wait(uint32_t ms);
  // False (and no change) when the count is already at its maximum.
  bool Release();
  int Count() const;

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  int count_;
  int max_;
};

// Takes a semaphore-as-mutex the way the shared lists do: up to `tries`
// waits of `waitMs` each. Releases on destruction only if it was taken.
class TSemaphoreLock {
 public:
  TSemaphoreLock(TSemaphore& s, uint32_t waitMs = 20, int tries = 3);
  ~TSemaphoreLock();
  TSemaphoreLock(const TSemaphoreLock&) = delete;
  TSemaphoreLock& operator=(const TSemaphoreLock&) = delete;
  bool Owns() const { return owns_; }
  explicit operator bool() const { return owns_; }

 private:
  TSemaphore& s_;
  bool owns_;
};

class TEvent {
 public:
  TEvent(bool manualReset, bool initialState);
  ~TEvent();
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;
  void Set();
  void Reset();
  // True when signalled within ms; an auto-reset event is consumed.
  bool Wait(uint32_t ms);
  bool IsSet() const;
  // Readable while the event is set; for poll() in the io layer.
  int Fd() const { return fd_; }
  bool ManualReset() const { return manual_; }
  // For an auto-reset event after poll() saw it readable: takes it.
  // False when another waiter got it first.
  bool TryConsume();

 private:
  int fd_;
  bool manual_;
};

// Waits until one of the events is set (index returned, auto-reset events
// consumed) or ms pass (WAIT_TIMEOUT_RESULT).
int WaitForEvents(std::initializer_list<TEvent*> events, uint32_t ms);
int WaitForEvents(TEvent* const* events, int count, uint32_t ms);
