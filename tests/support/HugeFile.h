// A file far larger than any the program reads, made sparse (it takes no
// disk), and the process's resident memory, so that a test can see a
// reader refuse such a file at once without reading it or taking memory
// for it.
//
// Header-only.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace hugefile {

constexpr int64_t k40GiB = int64_t{40} << 30;

// A sparse file of `size` bytes at path (made anew); false when it could not be made.
inline bool MakeSparse(const std::string& path, int64_t size = k40GiB) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return ok;
}

// Resident memory in bytes, from /proc/self/statm.
inline int64_t ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long pages = 0, resident = 0;
  const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return got == 2 ? int64_t{resident} * ::sysconf(_SC_PAGESIZE) : -1;
}

// The peak of resident memory since the last ResetPeakResident (VmHWM of
// /proc/self/status), for work that frees what it took before it returns;
// -1 when the kernel does not say.
inline void ResetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
inline int64_t PeakResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb < 0 ? -1 : int64_t{kb} << 10;
}

// What a reader may take beside the file without having read it: far
// below the file, above what a window's message box and its drawing take.
constexpr int64_t kMemorySlack = int64_t{64} << 20;

}  // namespace hugefile
