// The phasing windows end to end: the window, the real USB link and its
// thread, the simulated drive running its phasing script.
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/vc2/commissioning/ProcUsbFixture.h"
#include "tests/sim/vc2/SimVc2Phasing.h"
#include "core/DevUserDict.h"
#include "vc2/commissioning/Vc2form_resolv_ext_setx.h"
#include "vc2/commissioning/Vc2formx_azzera_enc.h"
#include "vc2/commissioning/Vc2formx_azzera_resolv.h"
#include "tests/vc2/commissioning/FreeWindow.h"
#include "tests/vc2/commissioning/ResolverKeys.h"

namespace {

// Runs a phasing window against the simulated drive. Open stores the window twice, as a base
// pointer for ticking and as a closure that knows its real type, so that TearDown can close
// whichever window a test has opened.
class PhasingUsb : public ProcUsbTest {
 protected:
  void SetUp() override {
    // UsbTest is called by name, and the connection is made here so that the callback can supply
    // this fixture's own image values.
    UsbTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ConnectDrive([this] {
      sim_.SetImageU16(242, 1);        // encoder with Hall sensors
      // The value is doubled for display: 3 here is the "6" that the resolver test expects in the
      // poles panel.
      sim_.SetImageU16(212, 3);
      // The Hall code sits in bits 4 to 6 of the status byte, so 0x30 is code 3.
      sim_.SetStatusBytes(1, {0x30});  // Hall code 3
    }));
  }
  void TearDown() override {
    // The window has to go before the base class takes the link down, because closing it may still
    // send a request to the drive.
    Close();
    // One test applies a resolver key table; the reset keeps it from reaching later tests.
    DevResetUserTables();
    ProcUsbTest::TearDown();
  }
  template <class W>
  W* Open(W*& instance) {
    W* w = new W(nullptr);
    instance = w;
    w->Timer_monitor_seriale->Enabled = false;  // ticked below, on this thread
    w->FormShow(nullptr);
    window_ = w;
    // The reference is to the window's global pointer, which outlives Open, so the closure can
    // clear it later.
    close_ = [&instance, w] {
      FreeWindow(w);
      instance = nullptr;
    };
    return w;
  }
  // Clearing the closure makes a second call harmless: the encoder test closes its window itself
  // and TearDown then finds nothing to do.
  void Close() {
    if (close_) close_();
    close_ = nullptr;
    window_ = nullptr;
  }
  bool TickUntil(const std::function<bool()>& cond, uint32_t ms = 20000) {
    // The window's timer is off, so the wait itself must run the tick handler. The short sleep
    // gives the link's thread time to work between ticks.
    return WaitUntil(cond, ms, [this] {
      window_->Timer_monitor_serialeTimer(nullptr);
      Sleep(2);
    });
  }
  // Carriage returns and trailing line feeds are dropped, while line feeds inside the text stay,
  // so one-line messages compare directly.
  static UnicodeString Message(TVC2PhasingForm* w) {
    std::wstring out;
    for (wchar_t ch : std::wstring(w->RichEdit_taratura->Text().c_str()))
      if (ch != L'\r') out.push_back(ch);
    while (!out.empty() && out.back() == L'\n') out.pop_back();
    return UnicodeString(out.c_str());
  }
  // The request crosses the link's thread, hence a wait instead of a single look. A match anywhere
  // in the drive's list is enough, so this shows arrival but not order.
  bool SimGot(uint8_t mode, uint16_t value) {
    return WaitUntil([&] {
      for (const SimProcCall& p : sim_.Procedures())
        if (p.code == mode && p.value == value) return true;
      return false;
    });
  }

  TVC2PhasingForm* window_ = nullptr;
  std::function<void()> close_;
};

TEST_F(PhasingUsb, EncoderPhasingShowsTheOffsetTheDriveFound) {
  TVC2Form_Azzera_Enc* w = Open(VC2Form_Azzera_Enc);
  ASSERT_TRUE(TickUntil([w] { return w->BitBtn_start->Enabled(); }));
  UiTest::Click(w->BitBtn_start);
  ASSERT_TRUE(TickUntil([w] { return Message(w) == L"Ora è possibile muovere il sensore"; }));
  EXPECT_EQ(w->Panel_offset_pos_sensor_count->Caption(), std::to_wstring(simvc2::kSimPhasingOffset));
  // A literal that must move with the simulator's constant: 15000 counts, for example, are 82.397
  // degrees and print as 82.40.
  EXPECT_EQ(w->Panel_offset_pos_sensor_grad->Caption(), L"82.40°");
  EXPECT_EQ(w->Panel_encoder_and_hall_indice_hall_dat->Caption(), L"3");
  EXPECT_TRUE(w->Run.S.Running) << "the drive still reports the phasing";
  EXPECT_TRUE(SimGot(7, 1));
  // Closing the window ends the drive's procedure with its own mode.
  Close();
  // This wait must come before the next check, since the drive can only end its procedure once the
  // request has arrived.
  EXPECT_TRUE(SimGot(7, 0));
  EXPECT_FALSE(sim_.ProcRunning());
}

TEST_F(PhasingUsb, ResolverStopMidRunStopsTheDrive) {
  TVC2Form_Azzera_Resolv* w = Open(VC2Form_Azzera_Resolv);
  EXPECT_EQ(w->Panel_poli_motore_dat->Caption(), L"6");
  ASSERT_TRUE(TickUntil([w] { return w->BitBtn_start->Enabled(); }));
  UiTest::Click(w->BitBtn_start);
  // Both are needed before the click: Running follows the drive's reported procedure, while Stop
  // is enabled separately.
  ASSERT_TRUE(TickUntil([w] { return w->Run.S.Running && w->BitBtn_stop->Enabled(); }));
  UiTest::Click(w->BitBtn_stop);
  EXPECT_TRUE(SimGot(0, 0)) << "the resolver window stops with mode 0";
  // Ticking goes on after the stop, because the window clears Running only when it takes in a
  // report without the procedure.
  ASSERT_TRUE(TickUntil([this, w] { return !sim_.ProcRunning() && !w->Run.S.Running; }));
  EXPECT_EQ(Message(w), L"Procedura terminata");
}

// The external resolver window reads the drive's live values over USB
// once a drive maker's table names their keys.
TEST_F(PhasingUsb, ResolverSettingsShowTheDrivesPositionAndFaults) {
  ASSERT_TRUE(ApplyResolverKeyTable());
  DevSelectVc2Dictionary();
  LinkFlagSet(1, LF1_NORMAL_COM);  // as the main frame does once the image is read
  // The drive's bytes are little-endian: 0x00, 0x40 is 0x4000, a quarter turn, shown as 90.00
  // degrees further down.
  ASSERT_TRUE(sim_.WriteLive(2404, {0x00, 0x40}));  // 16384
  ASSERT_TRUE(sim_.WriteLive(2408, {0x81, 0x00}));  // bits 0 and 7
  VC2Form_resolv_ext_set = new TVC2Form_resolv_ext_set(nullptr);
  TVC2Form_resolv_ext_set* w = VC2Form_resolv_ext_set;
  w->ViewIndex = 0;
  w->FormShow(nullptr);
  w->Timer_com->Enabled = false;
  // This window isn't opened through Open, so window_ is null and TickUntil can't be used; the
  // wait runs this window's own timer handler.
  const bool shown = WaitUntil([w] { return w->Panel_res_posx_dat->Caption() == L"16384"; }, 20000, [w] {
    w->Timer_comTimer(nullptr);
    Sleep(5);
  });
  EXPECT_TRUE(shown) << sim_.ReceivedCount(CMD_READ_LIST) << " read lists";
  EXPECT_EQ(w->Panel_res_posx_dat_deg->Caption(), L"90.00°");
  // The row is the bit number plus one: bits 0 and 7 mark rows 1 and 8, and the clear bit 1 leaves
  // row 2 at Ok.
  EXPECT_EQ(w->FaultCell(2, 1).Text, L"Er.");
  EXPECT_EQ(w->FaultCell(2, 2).Text, L"Ok");
  EXPECT_EQ(w->FaultCell(2, 8).Text, L"Er.");
  FreeWindow(w);
  VC2Form_resolv_ext_set = nullptr;
}

}  // namespace
