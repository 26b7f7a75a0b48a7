// Fresh records, the program's wiring (the cam editor's line), a current
// VC2 drive model and a message log for the cam tests; files go to the
// private home folder.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support_wiring/ProgramServices.h"
#include "vc2/files/Vc2DataFiles.h"

// Gives each test fresh global records, zeroed settings, the program's services and a message log,
// and takes them down in TearDown. The helpers reach the cam record, read and write files in the
// home folder and build pools with known contents.
class CamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    // Zero is also the Italian interface language, whose texts the tests expect unless they set
    // another.
    std::memset(&Settings, 0, sizeof(Settings));
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    InstallCoreMessageLog();
    ForceDirectories(GetAppHomeFolder());
    Vc2StampDataVersion();
    Vc2SetModelIdentity(0);
  }
  void TearDown() override {
    // The hook is global and would otherwise outlive the test.
    g_MessageBoxHook = nullptr;
    wiring_.reset();
    GlobvarDone();
  }
  std::unique_ptr<testwiring::ProgramServices> wiring_;

  AppCamRecord& Cam() { return _VC2._DrvApp._AppCam; }
  static UnicodeString Path(const wchar_t* name) { return GetAppHomeFolder() + L"/" + name; }
  static std::vector<uint8_t> Read(const UnicodeString& path) {
    std::vector<uint8_t> v;
    ReadWholeFile(path, v);
    return v;
  }
  static void Write(const UnicodeString& path, const std::vector<uint8_t>& data) {
    ASSERT_TRUE(WriteWholeFile(path, data.data(), data.size()));
  }
  static CamData Counts(std::initializer_list<uint16_t> counts) {
    CamData d{};
    unsigned k = 0;
    // Counts left out of the list stay 0.
    for (uint16_t c : counts) d.PointCounts[k++] = c;
    // Every entry differs, so a value tells which pool position it came from: 1038 was at 38.
    for (unsigned i = 0; i < kCamPoolPoints; ++i) d.PointPool[i] = static_cast<uint16_t>(1000 + i);
    return d;
  }
};
