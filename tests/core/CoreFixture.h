// Fresh global records and settings for every test, and helpers for files
// in the private home folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/CoreMessageLog.h"

class CoreTest : public ::testing::Test {
 protected:
  // Settings is zeroed as a whole, so a derived fixture must call this first and set its own
  // fields afterwards.
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    InstallCoreMessageLog();
    home_ = GetAppHomeFolder();
    ForceDirectories(home_);
  }
  void TearDown() override {
    // The hook is global and would otherwise stay in place for whatever runs next.
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }

  static std::vector<uint8_t> ReadFile(const UnicodeString& path) {
    std::vector<uint8_t> v;
    ReadWholeFile(path, v);
    return v;
  }
  static void WriteFile(const UnicodeString& path, const std::vector<uint8_t>& data) {
    // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
    // runs on after a failed write.
    ASSERT_TRUE(WriteWholeFile(path, data.data(), data.size()));
  }

  UnicodeString home_;
};

// Sets the locale variables that decide the default language.
class ScopedLang {
 public:
  explicit ScopedLang(const char* lang) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both must be gone before LANG can
    // decide.
    for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(n);
      // The value is copied because later changes to the environment may invalidate getenv's
      // pointer. The flag keeps an unset variable apart from an empty one.
      saved_.push_back({n, v ? std::string(v) : std::string(), v != nullptr});
      unsetenv(n);
    }
    setenv("LANG", lang, 1);
  }
  ~ScopedLang() {
    for (auto& s : saved_) {
      if (s.had) setenv(s.name, s.value.c_str(), 1);
      else unsetenv(s.name);
    }
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
};
