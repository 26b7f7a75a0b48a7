// A test that needs a full file system or a read-only folder runs inside a
// private user and mount namespace (`unshare -rm`), where this test program
// is started again for that one test with its home folder on a small tmpfs
// of its own: it can fill that file system and mount a folder of it
// read-only (a chmod does not stop root, and the tests run as root on CI)
// without touching the machine's. Where the namespace cannot be made the
// test is skipped with the reason.
//
//   TEST_P(...) {
//     if (!smallfs::RunInside()) return;   // outside: ran the test inside
//     ... the test's body, its home on the small file system ...
//   }
//
// Header-only; user-interface thread of the test.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RerunTest.h"

namespace smallfs {

// Size of the file system: room for the program's files, quickly filled.
inline constexpr const char* kSize = "1m";

// The small file system's folder when this process runs inside (the
// variable is set for the re-run), else empty.
inline std::string MountPoint() {
  const char* m = std::getenv("FVS_SMALLFS");
  return m ? m : "";
}
inline bool Inside() { return !MountPoint().empty(); }

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Inside: true, the caller runs its body. Outside: runs the current test
// again inside the namespace, adds its output as a failure when it fails,
// skips when the namespace cannot be made, and returns false.
inline bool RunInside() {
  if (Inside()) return true;
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
    [] { GTEST_SKIP() << "no private user and mount namespace here (unshare -rm refused)"; }();
    return false;
  }
  const std::string exe = reruntest::ThisProgram();
  if (exe.empty()) return false;
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::filesystem::path mnt = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "smallfs";
  std::filesystem::create_directories(mnt);
  // The home folder the test main makes lies under FVS_TEST_TMP: on the tmpfs.
  const std::string cmd = "unshare -rm sh -c 'mount -t tmpfs -o size=" + std::string(kSize) +
                          " tmpfs \"$0\" && FVS_SMALLFS=\"$0\" FVS_TEST_TMP=\"$0\" exec " + reruntest::Unsharded() +
                          " \"$@\"' " +
                          Quoted(mnt.string()) + " " + Quoted(exe) + " " + Quoted(reruntest::ThisTestFilter()) +
                          " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    const int rc = pclose(p);
    if (rc != 0 || out.find("[  PASSED  ] 1 test") == std::string::npos)
      ADD_FAILURE() << "inside the namespace (exit " << rc << "):\n" << out;
  } else {
    ADD_FAILURE() << "cannot run " << cmd;
  }
  return false;
}

// Fills the file system of `dir` with a file in it until no byte more fits;
// its path, for Free.
inline std::string Fill(const std::string& dir) {
  const std::string path = dir + "/filler";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0) << std::strerror(errno);
  if (fd < 0) return path;
  std::vector<char> block(4096, 'F');
  for (std::size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) > 0) {
    }
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
  return path;
}
inline void Free(const std::string& filler) { ::unlink(filler.c_str()); }

// Mounts `dir` over itself read-only (writes fail with EROFS, also for
// root); Writable mounts it back.
inline void ReadOnly(const std::string& dir) {
  ASSERT_EQ(::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
  ASSERT_EQ(::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
}
inline void Writable(const std::string& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

}  // namespace smallfs
