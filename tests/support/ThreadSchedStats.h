// What the kernel counts for each thread of this process: its name and the
// two first figures of its schedstat (time run on a core, time waited for
// one, in ns). Read by the pace probe and the benches that split the
// process's time by thread.
#pragma once
#include <dirent.h>

#include <fstream>
#include <string>

struct ThreadSchedStat {
  std::string name;
  double runNs = 0;
  double waitNs = 0;
};

// f(const ThreadSchedStat&) for each thread whose figures could be read.
template <class F>
void ForEachThreadSchedStat(F f) {
  DIR* d = opendir("/proc/self/task");
  if (!d) return;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + e->d_name;
    ThreadSchedStat t;
    std::ifstream comm(dir + "/comm");
    if (!std::getline(comm, t.name)) continue;
    std::ifstream stat(dir + "/schedstat");
    if (stat >> t.runNs >> t.waitNs) f(t);
  }
  closedir(d);
}

// How long the calling thread has waited runnable for a core so far, in ms:
// its wake-ups held back and its runs cut short by a loaded machine, as the
// kernel counts them (0 where the figure cannot be read).
inline double ThisThreadWaitedMs() {
  std::ifstream stat("/proc/thread-self/schedstat");
  double runNs = 0, waitNs = 0;
  if (!(stat >> runNs >> waitNs)) return 0;
  return waitNs / 1e6;
}
