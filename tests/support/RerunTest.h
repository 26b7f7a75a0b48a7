// What a fixture needs to start this test program again for the running
// test alone (in a private namespace, as another user): the program's path
// and the filter that names the test.
//
// Header-only; the test's own thread.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace reruntest
