// The base of every line's data-file tests: message boxes recorded in
// `boxes` and answered from `answers` (else Yes to a question, OK to the
// rest), file dialogs answered from `names` (their titles kept in
// `dialogTitles`), files in a private folder under the test's home; and the
// file helpers those tests share. A line's fixture supplies its own set-up
// (model, data version, tables) through SetUpLine and its folder's name.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "tests/support/DialogNames.h"

struct BoxCall {
  UnicodeString Text;
  UnicodeString Caption;
  unsigned Flags;
};

class DataFilesTest : public ::testing::Test {
 protected:
  explicit DataFilesTest(const wchar_t* folder) : folder_(folder) {}

  static inline std::vector<BoxCall>* boxes_ = nullptr;
  static inline std::deque<int>* answers_ = nullptr;
  static int Box(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
    boxes_->push_back({text, caption, flags});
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
    SetUpLine();
    home = GetAppHomeFolder() + L"/" + folder_;
    ForceDirectories(home);
    AnswerDialogsFrom(names, dialogTitles);
  }
  void TearDown() override {
    UiTest::SetDialogHook({});
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }
  // The line's own settings and tables, before the folder is made.
  virtual void SetUpLine() = 0;

  // A file whose bytes XOR to 0, from an identity, version, kind and data.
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
  // `bytes` written as the file `name` in the folder; its path.
  UnicodeString Write(const UnicodeString& name, const std::vector<uint8_t>& bytes) {
    const UnicodeString p = home + L"/" + name;
    EXPECT_TRUE(WriteWholeFile(p, bytes.data(), bytes.size()));
    return p;
  }
  static std::vector<uint8_t> Read(const UnicodeString& p) {
    std::vector<uint8_t> d;
    ReadWholeFile(p, d);
    return d;
  }

  std::vector<BoxCall> boxes;
  std::deque<int> answers;
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> dialogTitles;
  UnicodeString home;

 private:
  const wchar_t* folder_;
};
