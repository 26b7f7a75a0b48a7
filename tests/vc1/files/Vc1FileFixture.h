// The VC1 file windows' tests (file buttons, drive and motor editors): the
// frame fixture with the test's dialog answers dropped after each test,
// and a copy of an image view. UI thread only.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "vc1/main/FrameFixture.h"

namespace vc1frame {

class Vc1FileTest : public Vc1FrameTest {
 protected:
  void TearDown() override {
    UiTest::SetDialogHook({});
    Vc1FrameTest::TearDown();
  }
  // Image `v` (0 live, 1 offline) as it stands now, host order.
  static std::vector<uint8_t> View(int v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    return std::vector<uint8_t>(_VC1.DriveImage[v], _VC1.DriveImage[v] + kVc1ImageSize);
  }
};

}  // namespace vc1frame
