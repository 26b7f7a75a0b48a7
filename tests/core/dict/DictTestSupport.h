// Shared set-up of the dictionary tests: private images for the line, the
// dictionary's inputs under the test's control and a recording warning.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"

class DictTest : public ::testing::Test {
 protected:
  // image[0] live, image[1] offline, image[2] a saved copy.
  std::vector<uint8_t> image[3];
  std::vector<uint8_t> live;
  uint8_t lang = 1;  // English
  uint8_t deviceType = 1;
  uint16_t activeBus = 1;
  uint8_t busState = 0;
  uint8_t board = 0;
  uint32_t deviceCode = 0;
  std::vector<std::wstring> warnings;

  void SetUp() override {
    GlobvarInit();
    saved_ = DevHost();
    DictHost& h = DevHost();
    h.uiLanguage = [this] { return lang; };
    h.deviceType = [this] { return deviceType; };
    h.activeControlSource = [this] { return activeBus; };
    h.busControlState = [this] { return busState; };
    h.fieldbusBoardCode = [this] { return board; };
    h.driveDeviceCode = [this] { return deviceCode; };
    h.warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();
    for (auto& i : image) i.assign(kDictImageSize, 0);
    SelectVc2();
  }

  void TearDown() override {
    DevHost() = saved_;
    DevResetWarningMaskForTest();
    DevSetLineImages(DictLine::Vc2, DevGlobalLineImages(DictLine::Vc2));
    DevSetLineImages(DictLine::Afe, DevGlobalLineImages(DictLine::Afe));
    GlobvarDone();
  }

  void SelectVc2() {
    live.assign(kVc2LiveBlockSize, 0);
    DevSetLineImages(DictLine::Vc2, {image[0].data(), image[1].data(), live.data(), kVc2LiveBlockSize});
    DevSelectVc2Dictionary();
  }

  void SelectAfe() {
    live.assign(kAfeLiveBlockSize, 0);
    DevSetLineImages(DictLine::Afe, {image[0].data(), image[1].data(), live.data(), kAfeLiveBlockSize});
    DevSelectAfeDictionary();
  }

  // The ControlSource word of a view's image.
  void SetViewBus(int view, uint16_t bus) {
    std::memcpy(image[view].data() + DictActive().controlSourceOffset, &bus, 2);
  }
  void SetBothViewsBus(uint16_t bus) {
    SetViewBus(0, bus);
    SetViewBus(1, bus);
  }

  uint8_t* At(int view, uint32_t offset) { return image[view].data() + offset; }

  // The row of the active main table whose variable is at an image offset.
  const VarDescriptor* MainRowAt(uint32_t place) {
    const VariableTable* t = DictActive().table;
    for (uint32_t r = 0; r < t->count; ++r)
      if (t->rows[r].var == place) return &t->rows[r];
    return nullptr;
  }
  int MainRowNumber(const VarDescriptor* d) {
    return d ? static_cast<int>(d - DictActive().table->rows) : -1;
  }

 private:
  DictHost saved_;
};
