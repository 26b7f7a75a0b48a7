// Records message boxes and answers file dialogs for the data-file tests;
// files go to the test's private home folder.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "tests/support/DialogNames.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/VC2FrmMain.h"

struct BoxCall {
  UnicodeString Text;
  unsigned Flags;
};

class Vc2FilesTest : public ::testing::Test {
 protected:
  static inline std::vector<BoxCall>* boxes_ = nullptr;
  static inline std::deque<int>* answers_ = nullptr;
  static int Box(const UnicodeString& text, const UnicodeString&, unsigned flags) {
    boxes_->push_back({text, flags});
    if (!answers_->empty()) {
      const int a = answers_->front();
      answers_->pop_front();
      return a;
    }
    return (flags & 0x0F) == kMbYesNo ? kIdYes : kIdOk;
  }

  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    boxes_ = &boxes;
    answers_ = &answers;
    g_MessageBoxHook = &Box;
    Settings.UiLanguage = 0;
    SetModel(1);
    Vc2StampDataVersion();
    home = GetAppHomeFolder() + L"/files_test";
    ForceDirectories(home);
    AnswerDialogsFrom(names, dialogTitles);
  }
  void TearDown() override {
    UiTest::SetDialogHook({});
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }

  static void SetModel(unsigned model) {
    Settings.Vc2Options = static_cast<uint8_t>((Settings.Vc2Options & ~0x18) | (model << 3));
    Vc2SetModelIdentity(model);
  }

  // A file whose bytes XOR to 0, from an identity, version and data.
  static std::vector<uint8_t> MakeFile(const IdentityRecord& id, uint8_t major, uint8_t minor, uint8_t kind,
                                       const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f(28 + data.size(), 0);
    std::memcpy(&f[1], &id, sizeof id);
    f[17] = major;
    f[18] = minor;
    f[19] = kind;
    if (!data.empty()) std::memcpy(&f[28], data.data(), data.size());
    f[0] = XorBytes(&f[1], f.size() - 1);
    return f;
  }
  UnicodeString Write(const UnicodeString& name, const std::vector<uint8_t>& bytes) {
    const UnicodeString p = home + L"/" + name;
    EXPECT_TRUE(WriteFileBlock(p, bytes.data(), static_cast<int32_t>(bytes.size()), 0, fmCreate));
    return p;
  }
  static std::vector<uint8_t> Read(const UnicodeString& p) {
    std::vector<uint8_t> d;
    ReadWholeFile(p, d);
    return d;
  }
  static std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
  }

  std::vector<BoxCall> boxes;
  std::deque<int> answers;
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> dialogTitles;
  UnicodeString home;
};
