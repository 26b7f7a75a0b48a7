// What a fixture needs to start this test program again for the running
// test alone (in a private namespace, as another user): the program's path
// and the filter that names the test.
//
// Header-only; the test's own thread.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace reruntest {

// This test program's path; empty, with a failure added, when it cannot be
// found.
inline std::string ThisProgram() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    ADD_FAILURE() << "cannot find this test program";
    return "";
  }
  return std::string(exe, static_cast<std::size_t>(n));
}

// "--gtest_filter=<suite>.<test>" of the running test.
inline std::string ThisTestFilter() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  return "--gtest_filter=" + std::string(t->test_suite_name()) + "." + t->name();
}

// GoogleTest's entries of the environment that make a program run one shard
// of its tests: the program started again for the running test runs that
// test whole, whichever shard its parent runs.
inline bool ShardEntry(const char* entry) {
  for (const char* name : {"GTEST_TOTAL_SHARDS=", "GTEST_SHARD_INDEX=", "GTEST_SHARD_STATUS_FILE="})
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  return false;
}

// The same for a program started through a shell: the command's prefix.
inline std::string Unsharded() { return "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_SHARD_STATUS_FILE"; }

}  // namespace reruntest
