// The firmware window reaches the main frame of the line in use only
// through the record that line fills at start-up: opened from the VC2
// frame's menu, it lists the frame's USB devices.
#include <gtest/gtest.h>

#include "flash/forms/DevFormxFlashRX63T.h"
#include "platform/sys/Str.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/PumpUntil.h"
#include "tests/vc2/main/frame/FrameFixture.h"

namespace {

class FlashLineFrameTest : public Vc2FrameTest {
 protected:
  // The device list of the firmware window opened from the main menu.
  std::vector<UnicodeString> WindowDevices() {
    std::vector<UnicodeString> items;
    int windows = 0;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      auto* w = dynamic_cast<TDevForm_FlashRX*>(&f);
      if (!w) return;
      ++windows;
      for (int i = 0; i < w->ComboBox_com->Items->Count(); ++i) items.push_back(w->ComboBox_com->Items->Get(i));
      UiTest::Click(w->BitBtn_exit);
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    EXPECT_EQ(windows, 1);
    return items;
  }

  TSimVc2Drive sim_;
};

TEST_F(FlashLineFrameTest, TheWindowListsTheDevicesOfTheVc2Frame) {
  ASSERT_TRUE(sim_.StartUsb());
  Start(kDeviceVc2Usb, 2, L"-W");  // the firmware window's menu item
  ASSERT_TRUE(PumpUntil([&] { return Frame()->ComboBox_com->Items->Count() > 0; }, 5000));
  std::vector<UnicodeString> frame;
  for (int i = 0; i < Frame()->ComboBox_com->Items->Count(); ++i) frame.push_back(Frame()->ComboBox_com->Items->Get(i));
  EXPECT_EQ(WindowDevices(), frame);
}

}  // namespace
