// Fresh global records and settings for every test, the VC2 dictionary
// selected, and the writes of the input rules recorded instead of queued.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2Logic.h"

// One write of a live-image field: its offset in image 0 (-1 outside) and
// the bus selector (-1: the default one).
struct RecordedWrite {
  long Offset;
  int Selector;
  bool operator==(const RecordedWrite& o) const { return Offset == o.Offset && Selector == o.Selector; }
};

inline std::ostream& operator<<(std::ostream& os, const RecordedWrite& w) {
  return os << "{" << w.Offset << ", " << w.Selector << "}";
}

inline std::vector<RecordedWrite>& RecordedWrites() {
  static std::vector<RecordedWrite> w;
  return w;
}

inline long LiveOffset(const void* field) {
  const auto* p = static_cast<const uint8_t*>(field);
  const uint8_t* base = _VC2.DriveImage[0];
  return (p >= base && p < base + kDriveImageSize) ? static_cast<long>(p - base) : -1;
}

class Vc2LogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.DeviceType = kDeviceVc2Usb;
    Settings.UiLanguage = 1;
    DevSelectVc2Dictionary();
    RecordedWrites().clear();
    Vc2InputWriter().sendVar = [](const void* f) { RecordedWrites().push_back({LiveOffset(f), -1}); };
    Vc2InputWriter().sendVarSel = [](const void* f, uint16_t sel) {
      RecordedWrites().push_back({LiveOffset(f), sel});
    };
  }
  void TearDown() override {
    Vc2InputWriterReset();
    GlobvarDone();
  }

  static void SetModel(unsigned m) { Settings.DriveOptions = static_cast<uint8_t>((m & 3) << 3); }
  static uint8_t* Img(int view) { return _VC2.DriveImage[view]; }
  static void Put16(int view, uint32_t off, uint16_t v) { ImgPutU16(Img(view), off, v); }
  static uint16_t Get16(int view, uint32_t off) { return ImgU16(Img(view), off); }
  static std::vector<RecordedWrite> Writes() { return RecordedWrites(); }

  // The send queue open behind a link in normal running (state 2, mode 1,
  // link up), for the tests of what the logic queues; CloseLink empties
  // and closes it.
  static void OpenRunningLink() {
    LinkQueueOpen();
    LinkRecords& l = DrvLink();
    l.LinkState.store(kLinkRunning);
    l.LinkFlags[0].store(LF0_LINK_UP);
    l.LinkMode.store(1);
  }
  static void CloseLink() {
    DrvClearQueue();
    LinkQueueClose();
  }
};
