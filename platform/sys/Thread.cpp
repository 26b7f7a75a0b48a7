/*
 * Runs a subclass's Execute once on its own std::thread. Start leads to Run, which sets the
 * priority, calls Execute and then OnTerminate, all on the new thread. With FreeOnTerminate the
 * thread is detached and Run deletes the object; otherwise the thread is joined, through WaitFor
 * or the destructor.
 */
#include "platform/sys/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TThread::TThread(bool createSuspended) { (void)createSuspended; }

TThread::~TThread() {
  if (th_.joinable()) {
    // A thread that joins itself would deadlock, so on its own thread the object lets go of the
    // handle instead.
    if (th_.get_id() == std::this_thread::get_id())
      th_.detach();
    else {
      terminated_ = true;
      th_.join();
    }
  }
}

void TThread::Start() {
  if (started_) return;
  started_ = true;
  if (FreeOnTerminate) {
    // The object may be gone as soon as the thread runs: never touch a
    // member after the thread exists.
    std::thread([this] { Run(); }).detach();
    return;
  }
  th_ = std::thread([this] { Run(); });
}

void TThread::Run() {
  SetCurrentThreadPriority(Priority);
  Execute();
  if (OnTerminate) OnTerminate(this);
  if (FreeOnTerminate) {
    delete this;
    return;
  }
  finished_ = true;
}

void TThread::WaitFor() {
  if (th_.joinable() && th_.get_id() != std::this_thread::get_id()) th_.join();
}

void SetCurrentThreadPriority(TThreadPriority p) {
  if (p == TThreadPriority::tpTimeCritical || p == TThreadPriority::tpHighest) {
    sched_param sp{};
    sp.sched_priority = p == TThreadPriority::tpTimeCritical ? 50 : 20;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp) == 0) return;
  }
  int nice = 0;
  switch (p) {
    case TThreadPriority::tpIdle: nice = 19; break;
    case TThreadPriority::tpLowest: nice = 10; break;
    case TThreadPriority::tpLower: nice = 5; break;
    case TThreadPriority::tpNormal: nice = 0; break;
    default: nice = -5; break;  // only works with the right; otherwise stays 0
  }
  // On Linux a thread id given here changes that thread alone, not the whole process.
  if (nice != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}
