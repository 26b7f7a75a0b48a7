// A test that needs an ordinary user (a file its user made read-only, a
// folder without write permission) runs as one: root writes every file
// whatever its mode, and the tests may run as root. As root, this test
// program is started again for that one test in a child that has dropped
// to an unprivileged user and group (kUid), with a home folder that user
// owns; an ordinary user runs the body in place.
//
//   TEST_F(...) {
//     if (!ordinaryuser::RunAsOrdinaryUser()) return;   // root: ran it in the child
//     ... the test's body, as an ordinary user ...
//   }
//
// Header-only; user-interface thread of the test.
#pragma once
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RerunTest.h"

extern char** environ;

namespace ordinaryuser {

// The unprivileged user and group ("nobody" on most systems).
inline constexpr uid_t kUid = 65534;
inline constexpr gid_t kGid = 65534;

// True when this process runs without root's rights over files.
inline bool Ordinary() { return geteuid() != 0; }

// An ordinary user: true, the caller runs its body. Root: runs the current
// test again in a child as kUid, adds its output as a failure when it
// fails, and returns false.
inline bool RunAsOrdinaryUser() {
  if (Ordinary()) return true;
  std::string exe = reruntest::ThisProgram();
  if (exe.empty()) return false;
  // The child's folder for its home: inside this process's scratch folder,
  // owned by the child's user.
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::filesystem::path home =
      std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("ordinary-user-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  std::filesystem::create_directories(home);
  if (chown(home.c_str(), kUid, kGid) != 0) {
    ADD_FAILURE() << "cannot hand " << home << " to the ordinary user: " << std::strerror(errno);
    return false;
  }
  // Everything the child needs is made before the fork: after it, only
  // system calls until exec.
  const auto ownedByTheChild = [](const std::string& v) {
    for (const char* name : {"HOME=", "FVS_TEST_TMP=", "FVS_HOME=", "TEST_TMPDIR=", "XDG_RUNTIME_DIR="})
      if (v.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!ownedByTheChild(*e) && !reruntest::ShardEntry(*e)) env.push_back(*e);
  env.push_back("HOME=" + home.string());
  env.push_back("FVS_TEST_TMP=" + home.string());
  env.push_back("XDG_RUNTIME_DIR=" + home.string());
  std::vector<char*> envp;
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string filter = reruntest::ThisTestFilter();
  char* argv[] = {exe.data(), filter.data(), nullptr};

  int out[2];
  if (pipe(out) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    ::close(out[0]);
    if (dup2(out[1], 1) < 0 || dup2(out[1], 2) < 0) _exit(126);
    if (setgroups(0, nullptr) != 0 || setgid(kGid) != 0 || setuid(kUid) != 0) _exit(125);
    if (setuid(0) == 0) _exit(124);  // the drop must not be undoable
    if (chdir(home.c_str()) != 0) _exit(123);
    execve(exe.c_str(), argv, envp.data());
    _exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t got = ::read(out[0], buf, sizeof buf);
    if (got > 0) {
      text.append(buf, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  ::close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "cannot start the test as an ordinary user";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
             text.find("[  PASSED  ] 1 test") == std::string::npos) {
    ADD_FAILURE() << "as the ordinary user " << kUid << " (status " << status << "):\n" << text;
  }
  std::filesystem::remove_all(home, ec);
  return false;
}

}  // namespace ordinaryuser
