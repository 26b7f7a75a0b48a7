// Test entry point: every test process gets a private, empty home folder
// so settings and data files never touch the user's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* base = std::getenv("FVS_TEST_TMP");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "fvs-tests";
  std::filesystem::path home = root / ("home-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  setenv("FVS_HOME", home.c_str(), 1);
  // testing::TempDir() is private to the process too: tests run in parallel
  // processes and some write scratch files under fixed names.
  std::filesystem::path scratch = home / "scratch";
  std::filesystem::create_directories(scratch);
  setenv("TEST_TMPDIR", (scratch.string() + "/").c_str(), 1);
  setenv("FVS_TEST", "1", 1);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return rc;
}
