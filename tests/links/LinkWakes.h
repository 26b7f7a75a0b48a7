// Wake-ups of a running link: the voluntary context switches (each a sleep
// that something ended) of the process's threads other than the calling
// one, the simulated drive's (threads named "fvs-sim…") and a scheduling
// probe's ("fvs-probe", tests/support/PaceGaps.h). While a link runs and
// the test thread only waits, they are the link threads'.
#pragma once
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

inline long LinkThreadWakes() {
  long sum = 0;
  const long self = static_cast<long>(syscall(SYS_gettid));
  DIR* d = opendir("/proc/self/task");
  if (!d) return 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' || std::atol(e->d_name) == self) continue;
    const std::string dir = std::string("/proc/self/task/") + e->d_name;
    std::ifstream comm(dir + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.rfind("fvs-sim", 0) == 0 || name == "fvs-probe") continue;
    std::ifstream status(dir + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum += std::atol(line.c_str() + 24);
  }
  closedir(d);
  return sum;
}
