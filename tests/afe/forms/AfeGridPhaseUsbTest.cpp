// The grid phase calibration end to end: the main form switched to the AFE
// line, the simulated AFE plugged into the USB layer and connected with the
// frame's connect button, the grid phase regulator page open from its tree
// node, the window opened with the frame's button and run on its own timer
// inside its modal loop against the drive's scripted procedure.
#include <gtest/gtest.h>

#include <functional>

#include "afe/forms/AfeFormxTarFasi.h"
#include "afe/pages/Afefrm_PidRegTheta.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "tests/afe/forms/GridPhaseWindow.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/sim/vc2/SimAfeGridPhase.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

namespace {

class AfeGridPhaseUsb : public AfeUsbFrameTestWaiting<20000> {
 protected:

  // Clicks the frame's button; `body` runs in the open window, whose own
  // timer keeps ticking while the test pumps the modal loop's events.
  void WithWindow(const std::function<void(TAfeFormTarFasi&)>& body) {
    ASSERT_TRUE(Pump([] { return AfeFrameMain->BitBtn_tar_fasi->Enabled(); }));
    WithGridPhaseWindow([](TAfeFormTarFasi&) {}, body);
  }

  // The values of the grid phase procedure calls the drive received (the
  // frame sends procedures of its own besides).
  std::vector<uint16_t> GridPhaseCalls() const {
    std::vector<uint16_t> out;
    for (const SimProcCall& c : sim_.Procedures())
      if (c.code == kAfeProcGridPhase) out.push_back(c.value);
    return out;
  }

};

TEST_F(AfeGridPhaseUsb, ACalibrationFromTheFramesButtonReachesTheOpenPage) {
  sim_.SetImageU8(1, 10);  // size code 10: the current gauge in tenths
  sim_.SetImageU16(268, 1234);
  sim_.SetImageU16(224, 0x0081);  // regulator mode, bit 7: both stay
  // On the terminals the page does not take the drive's parameters back,
  // so it keeps what the calibration wrote into the tool's image.
  sim_.SetImageU16(94, 0);
  sim_.SetProcScript(6, simvc2::GridPhaseScript(2, true, 6));
  ASSERT_TRUE(StartConnected());
  EXPECT_EQ(AfeFrameMain->DefaultSizeCode, 10);

  Open(AfeGridPhaseNode());
  TAfeFrame_PidRegTheta* page = AfeFrame_PidRegTheta(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ComboBox_GridPhase->ItemIndex(), 0);
  EXPECT_FALSE(page->CheckBox_PhaseReverse->Checked());

  WithWindow([&](TAfeFormTarFasi& w) {
    ASSERT_TRUE(Pump([&] { return w.BitBtn_start->Enabled(); }));
    UiTest::Click(w.BitBtn_start);
    ASSERT_TRUE(Pump([&] { return !w.Run.S.Running; })) << sim_.ProcStep();
    EXPECT_EQ(w.Panel_fase_dat->Caption, L"240");
    EXPECT_EQ(w.Panel_fase_reverse_dat->Caption, L"On");
    EXPECT_EQ(w.RichEdit_taratura->Lines->Get(0), L"Taratura terminata corretamente Ok!");
    EXPECT_GE(sim_.ProcStep(), 6u);
  });
  EXPECT_EQ(_AFE.DriveImage[0][224], 0xE1);
  EXPECT_EQ(GridPhaseCalls(), std::vector<uint16_t>{1}) << "started once; a finished run is not stopped";
  // The page that was open took the new bits.
  EXPECT_EQ(page->ComboBox_GridPhase->ItemIndex(), 2);
  EXPECT_TRUE(page->CheckBox_PhaseReverse->Checked());
  EXPECT_EQ(page->ComboBox_ModoCompensaFaseCtrl->ItemIndex(), 1);
  EXPECT_EQ(page->Panel_flg_GridPhase->Caption, L"00E1h");
}

TEST_F(AfeGridPhaseUsb, ADriveThatStopsAnsweringTheBlockGetsTheStop) {
  sim_.SetProcBlockSilentAt(2);
  ASSERT_TRUE(StartConnected());
  const uint8_t before = _AFE.DriveImage[0][224];
  WithWindow([&](TAfeFormTarFasi& w) {
    ASSERT_TRUE(Pump([&] { return w.BitBtn_start->Enabled(); }));
    UiTest::Click(w.BitBtn_start);
    ASSERT_TRUE(Pump([&] { return !w.Run.S.Running; }));
    EXPECT_EQ(w.RichEdit_taratura->Lines->Get(1), L"Il drive non risponde: procedura fermata");
    ASSERT_TRUE(Pump([&] { return GridPhaseCalls() == std::vector<uint16_t>{1, 0}; }, 5000));
    EXPECT_FALSE(sim_.ProcRunning());
    EXPECT_TRUE(w.BitBtn_close->Enabled());
  });
  EXPECT_EQ(_AFE.DriveImage[0][224], before);
}

}  // namespace
