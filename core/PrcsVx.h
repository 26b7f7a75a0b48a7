// PrcsVx: runs one job once on a thread of its own at a chosen priority,
// then frees itself. The drive discovery of the Ethernet link runs on it so
// that the user interface never waits for the network.
//
//   new PrcsVx(false, TThreadPriority::tpNormal, &Job);   // starts at once
//
// The creator never waits for it, never frees it and never touches it
// again (a suspended one is started once with Resume()). A job of null, or
// a thread terminated before it ran, ends at once without running a job.
// Several may run at the same time; PrcsVx takes no lock of its own.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/sys/Thread.h"

class PrcsVx : public TThread {
 public:
  using Job = void (*)(PrcsVx* self);

  PrcsVx(bool createSuspended, TThreadPriority priority, Job job);
  ~PrcsVx() override;

  // Stores the job and sets the priority; before the thread starts.
  void Init(TThreadPriority priority, Job job);
  // Starts a thread created suspended (once).
  void Resume();

  // Threads that exist now (created and not yet freed).
  static unsigned LiveCount();
  // Waits until none exists; false after ms. For shutdown and tests, so
  // that no job outlives the records it works on.
  static bool WaitIdle(uint32_t ms);

 protected:
  void Execute() override;

 private:
  Job job_ = nullptr;
  // Open once the creator has finished starting the thread: the object
  // frees itself at the end, so it must not do so while Start() still
  // writes to it.
  std::atomic<bool> gate_{false};
  std::atomic<bool> resumed_{false};
};
