// A small VC2 dictionary made active over the global image 0, fresh global
// records, and a recording send host for the .cdi send and window tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"
#include "tests/vc2/files/CdiRows.h"
#include "vc2/files/Vc2CdiSend.h"

namespace cdi_test {

// The language number indexes these arrays: the tests read element 1 with UiLanguage 1 and element
// 0 with UiLanguage 0, so the order of the four texts is fixed.
inline const wchar_t* const kSpeed[4] = {L"Velocita max", L"Speed max", L"Vitesse max", L"最大速度"};
inline const wchar_t* const kSpeedRef[4] = {L"Rif. velocita", L"Speed reference", L"Consigne", L"速度参考"};
inline const wchar_t* const kCam[4] = {L"Punto camma", L"Cam point", L"Point de came", L"凸轮点"};
inline const wchar_t* const kAcc[4] = {L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"};
inline const wchar_t* const kVolt[4] = {L"Tensione", L"Voltage", L"Tension", L"电压"};

// Static, so that the captureless lambdas installed in SetUp can reach it. The values outlive a
// test, which is why SetUp resets each of them.
struct Sent {
  static inline std::vector<const void*> fields;
  static inline bool linkReady = true;
  static inline bool powerOn = false;
  static inline int waits = 0;
  static inline int reloads = 0;
};

class CdiTest : public ::testing::Test {
 protected:
  // The second argument is the byte offset in the image: 0x0152 lives at Image(200). 0x0200 and
  // 0x0201 are two halves of one 32-bit value at 300, the high word at 302. The table keeps a raw
  // pointer into this vector, so a test that adds a row must set table.rows and table.count again
  // and rebuild the index.
  std::vector<VarDescriptor> rows = {
      Row(0x0152, 200, Attr(2, false, 0, 0, 1), 0, 30000, kSpeed, L"rpm"),
      Row(0x0153, 202, Attr(2, true), -1000, 1000, kSpeedRef, L"rpm"),
      Row(0x0200, 302, Attr(2, false, 1, 2), 0, 100000, kAcc),  // high word, Power Off
      Row(0x0201, 300, Attr(4, false, 2, 2), 0, 100000, kAcc),
      Row(0x0300, 310, Attr(2, false, 0, 1), 0, 800, kVolt, L"V"),  // Switch On
      Row(0x0301, 312, Attr(2, false, 0, 3), 0, 800, kVolt),        // not writable
      Row(0x0302, 314, Attr(1, false), 0, 200, nullptr),            // one byte, no names
      Row(0x1110, 3292, Attr(2, false), 0, 65535, kCam),
      Row(0x1111, 3294, Attr(2, false), 0, 65535, kCam),
  };
  VariableTable table{};
  VarTableIndex index;
  CdiSendHost savedHost{};

  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
    table.rows = rows.data();
    table.count = static_cast<uint32_t>(rows.size());
    table.name = "cdi window fixture";
    // Needs the rows and count set above, since the index is built from the table.
    DevBuildVariableIndexLists(table, index);
    DictContext& ctx = DictActive();
    ctx = DictContext{};
    ctx.images.image0 = _VC2.DriveImage[0];
    ctx.images.image1 = _VC2.DriveImage[1];
    ctx.imageSize = kDictImageSize;
    ctx.table = &table;
    ctx.index = &index;
    ctx.line = 1;
    // Copied before the hooks below are replaced; taken later, TearDown would put the recording
    // hooks back.
    savedHost = CdiHost();
    Sent::fields.clear();
    Sent::linkReady = true;
    Sent::powerOn = false;
    Sent::waits = 0;
    Sent::reloads = 0;
    CdiHost().linkReady = [] { return Sent::linkReady; };
    CdiHost().powerOn = [] { return Sent::powerOn; };
    CdiHost().sendNoSave = [](const void* f) { Sent::fields.push_back(f); };
    CdiHost().waitWrites = [] { ++Sent::waits; };
    CdiHost().reloadPage = [] { ++Sent::reloads; };
  }
  // The active context points at this fixture's table and index, so it is emptied before they are
  // destroyed.
  void TearDown() override {
    CdiHost() = savedHost;
    DictActive() = DictContext{};
    GlobvarDone();
  }

  std::vector<CdiEntry> Check(const std::string& text) {
    auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return CdiCheckLines(lines, &table, index.keys[kColModbus]);
  }
  const uint8_t* Image(uint32_t offset) const { return _VC2.DriveImage[0] + offset; }
};

}  // namespace cdi_test
