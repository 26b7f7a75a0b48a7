// TThread: a worker thread in the Parts' terms (Execute, Terminate,
// Terminated, WaitFor, FreeOnTerminate, Priority). Priorities are best
// effort: real-time scheduling is tried and silently skipped when the
// process lacks the right.
#pragma once
#include <atomic>
#include <functional>
#include <thread>

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread {
 public:
  // Threads always start with Start(): a thread started from this base
  // constructor would run before the derived object exists.
  explicit TThread(bool createSuspended = true);
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Waits for Execute to return. Not for FreeOnTerminate threads.
  void WaitFor();
  bool Finished() const { return finished_; }

  TThreadPriority Priority = TThreadPriority::tpNormal;
  // The object deletes itself after Execute returns (set before Start).
  bool FreeOnTerminate = false;
  std::function<void(TThread*)> OnTerminate;

 protected:
  virtual void Execute() = 0;

 private:
  void Run();
  std::thread th_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  bool started_ = false;
};

// Applies a priority to the calling thread (best effort).
void SetCurrentThreadPriority(TThreadPriority p);
