// Windows of the VC1 and AFE lines that act on the line in use, reached as
// a user reaches them: the AFE firmware window opens the AFE's own link
// (its program button connects the device chosen in the frame, its
// disconnect button closes the AFE link), and the oscilloscope on the VC1
// line never opens a window of the VC2 link.
#include <gtest/gtest.h>


#include "core/ByteOrder.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/FirmwareKeys.h"
#include "platform/sys/WholeFile.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc1/tools/Vc1terminal.h"

namespace {

class LineWindowsTest : public ProgramWalkTest {
 protected:
  void TearDown() override {
    DeleteFileW(FirmwareKeyFilePath());
    ProgramWalkTest::TearDown();
  }

  // A container of `n` records for the AFE with hardware version `hw`,
  // written with fresh keys the program reads from its key file.
  UnicodeString WriteAfeContainer(uint32_t n, uint16_t hw) {
    uint8_t container[16], firmware[16];
    flashtest::RandomKey(container);
    flashtest::RandomKey(firmware);
    flashtest::WriteFirmwareKeyFile(container, firmware);
    const std::vector<uint8_t> bytes = flashtest::NumberedContainer(n, kAfeDeviceCode, hw, container);
    const UnicodeString path = GetAppHomeFolder() + L"/afe.cdx";
    EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
    return path;
  }
};

}  // namespace

// The AFE not connected: the firmware window from the menu lists the
// frame's devices, its program button opens the AFE chosen there in flash
// mode and the container goes into the drive; its disconnect button then
// closes the AFE link, and the frame may connect again.
TEST_F(LineWindowsTest, TheAfeFirmwareWindowConnectsTheAfeItProgramsAndDisconnectsIt) {
  UiTest::MessageBoxRecorder boxes;
  sim_ = std::make_unique<TSimVc2Drive>(SimLine::Afe);
  sim_->SetDeviceCode(kAfeDeviceCode);
  sim_->SetHardwareVersion(2);
  ASSERT_TRUE(sim_->StartUsb());
  ASSERT_TRUE(SwitchLine(3));
  ASSERT_NE(AfeFrameMain, nullptr);
  TComboBox* devices = AfeFrameMain->ComboBox_com;
  ASSERT_TRUE(
      PumpUntil([&] { return devices->Items->GetCount() > 0 && devices->Items->Get(0) != L"- - - - -"; }, 5000));
  devices->ItemIndex = 0;
  const UnicodeString path = WriteAfeContainer(4, 2);
  const UiTest::DialogHook previous = UiTest::SetDialogHook([path](TCommonDialog& d) {
    auto* open = dynamic_cast<TOpenDialog*>(&d);
    if (!open) return false;
    open->FileName = path;
    return true;
  });
  bool shown = false, listed = false, programmed = false, closed = false, again = false;
  UiTest::ModalAnswerer firmware([&](TForm& f) {
    auto* w = dynamic_cast<TDevForm_FlashRX*>(&f);
    if (!w || shown) {
      f.ModalResult = mrCancel;
      return;
    }
    shown = true;
    listed = w->ComboBox_com->Items->GetCount() == devices->Items->GetCount() &&
             w->ComboBox_com->Text() == devices->Items->Get(0);
    UiTest::Click(w->BitBtn_load);
    UiTest::ProcessMessages();
    UiTest::Click(w->BitBtn_prog);
    programmed = PumpUntil(
        [&] { return w->Panel_riga_2->Caption() == DevFlashText(DFT_SUCCESS) && DrvLink().LinkMode.load() == 1; },
        20000);
    PumpUntil([&] { return w->BitBtn_disconnect->Enabled(); }, 2000);
    UiTest::Click(w->BitBtn_disconnect);
    closed = PumpUntil([] { return DrvLink().LinkState.load() == kLinkStopped; }, 5000);
    again = PumpUntil([] { return AfeFrameMain->BitBtn_connect->Enabled(); }, 5000);
    f.ModalResult = mrCancel;
  });
  UiTest::ClickMenu(form_->Menu_FlashWrite);
  UiTest::ProcessMessages();
  UiTest::SetDialogHook(previous);
  ASSERT_TRUE(shown) << "the firmware window opened from its menu item";
  EXPECT_TRUE(listed) << "the window lists the frame's devices with the chosen one";
  EXPECT_TRUE(programmed) << "the download ended with success";
  EXPECT_EQ(sim_->FirmwareRecords(), 4u);
  EXPECT_EQ(sim_->FirmwareUpdates(), 1u);
  EXPECT_TRUE(closed) << "the window's disconnect button closed the AFE link";
  EXPECT_TRUE(again) << "the frame may connect again";
  EXPECT_EQ(boxes.Count(), 0) << std::string(WideToUtf8(boxes.Count() ? boxes.Last().Text : UnicodeString()));
}

// The oscilloscope on the VC1 line connected to the simulated VC1 drive:
// its positioning-test and terminal buttons open the VC1 line's windows;
// the VC2 windows stay closed.
TEST_F(LineWindowsTest, TheOscilloscopeOnTheVc1LineOpensNoWindowOfTheVc2Link) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectVc1());
  UiTest::ClickMenu(form_->Menu_Inglese);
  UiTest::Click(VC1FrameMain->BitBtn_oscx);
  UiTest::ProcessMessages();
  ASSERT_TRUE(Form_Oscx && Form_Oscx->Visible());
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_pos_test->Enabled(); }, 5000));
  UiTest::Click(Form_Oscx->BitBtn_pos_test);
  UiTest::ProcessMessages();
  EXPECT_TRUE(VC1Form_pos_quote_test && VC1Form_pos_quote_test->Visible());
  UiTest::Click(Form_Oscx->BitBtn_Terminal);
  UiTest::ProcessMessages();
  EXPECT_TRUE(VC1Form_terminal && VC1Form_terminal->Visible());
  EXPECT_EQ(boxes.Count(), 0) << std::string(WideToUtf8(boxes.Count() ? boxes.Last().Text : UnicodeString()));
  EXPECT_EQ(VC2Form_pos_quote_test, nullptr);
  EXPECT_TRUE(!VC2Form_terminal || !VC2Form_terminal->Visible());
  Vc1ClosePosQuoteTest();
}
