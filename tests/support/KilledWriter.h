// What a program killed in the middle of a save leaves behind: the writer's
// new file under its own name (".fvs-new-<pid>-<16 hex>.tmp"), last written
// some time ago, from a process that no longer runs.
//
// Header-only; the test's own thread.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace killedwriter {

// A process id no process has: a child that has ended and been reaped.
inline pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// The name the writer of process `pid` gives a new file, with `tail` as its
// random part.
inline std::string NewFileName(pid_t pid, uint64_t tail) {
  char name[64];
  std::snprintf(name, sizeof name, ".fvs-new-%ld-%016llx.tmp", static_cast<long>(pid),
                static_cast<unsigned long long>(tail));
  return name;
}

// A cut file at `path`, last written `age` ago; made directly, since a
// write of the program's own writer would clear the folder first.
inline void Leave(const std::string& path, std::filesystem::file_time_type::duration age) {
  std::ofstream(path, std::ios::binary) << "cut";
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

}  // namespace killedwriter
