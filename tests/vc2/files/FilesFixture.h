// The VC2 data-file tests' fixture: the shared data-file base with the
// VC2 model and data version; files go to the test's private home folder.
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
#include "tests/support/DataFilesFixture.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/VC2FrmMain.h"

class Vc2FilesTest : public DataFilesTest {
 protected:
  Vc2FilesTest() : DataFilesTest(L"files_test") {}
  void SetUpLine() override {
    SetModel(1);
    Vc2StampDataVersion();
  }

  static void SetModel(unsigned model) {
    Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~0x18) | (model << 3));
    Vc2SetModelIdentity(model);
  }

  static std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
  }
};
