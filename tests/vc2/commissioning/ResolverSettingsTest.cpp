// The external resolver settings window: position and fault word polled
// with a read list, the fault grid, the editors' rights, the reset, and the
// offline view.
#include "ProcFixture.h"
#include "core/DevUserDict.h"
#include "core/VarDescriptor.h"
#include "dict/Vc2Fields.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/commissioning/Vc2form_resolv_ext_setx.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"
#include "tests/vc2/commissioning/FreeWindow.h"
#include "tests/vc2/commissioning/ResolverKeys.h"

namespace proctest {
namespace {

// These are the two places the window's read list is expected to ask for. They must be the same
// places that ApplyResolverKeyTable names, live+2404 and live+2408, or the values could not be
// read.
constexpr uint32_t kPosition = kPlaceLive + Vc2Fields::kResolverPosition.offset;
constexpr uint32_t kFaults = kPlaceLive + Vc2Fields::kConverterFaultWord.offset;

// The window's timer is stopped here and each test drives it through Tick, so the spacing of reads
// depends on the fake clock alone and not on real time.
class ResolverSettingsTest : public ProcTest {
 protected:
  TVC2Form_resolv_ext_set* w = nullptr;

  void SetUp() override {
    ProcTest::SetUp();
    // Our own keys of the two live values never go on the wire: a drive
    // maker's table that names them makes them readable.
    ASSERT_TRUE(ApplyResolverKeyTable());
    // The dictionary is selected after the table is applied. The test that drops the table selects
    // it again for the same reason.
    DevSelectVc2Dictionary();
    link->SetNormalCom(true);
    // Place 60 holds hundredths: 40 shows as 0.40 and 33 as 0.33. The two images differ so that an
    // editor's text tells which of them it was filled from.
    SetImg16(0, 60, 40);
    SetImg16(1, 60, 33);
  }
  // The window goes before the fixture it works on. The user tables are dropped last, so that the
  // next test does not start with these keys.
  void TearDown() override {
    Destroy();
    ProcTest::TearDown();
    DevResetUserTables();
  }
  // The view and the rights are set before FormShow, because FormShow already fills the texts: the
  // offline test finds its dashes without a single tick. The window is also stored in the global
  // pointer, which CloseWindow gets together with w.
  void Open(uint16_t view, bool service = true) {
    _VxCm.ServiceModeFlags = service ? 1 : 0;
    _VxCm.EditRightsWord = 1;  // edits allowed, at every level
    w = new TVC2Form_resolv_ext_set(nullptr);
    VC2Form_resolv_ext_set = w;
    w->ViewIndex = view;
    w->FormShow(nullptr);
    w->Timer_com->Enabled = false;  // ticks by hand
  }
  void Destroy() { CloseWindow(w, VC2Form_resolv_ext_set); }
  // One timer tick after `ms`, the read list answered as the link would.
  void Tick(uint32_t ms = 20) {
    // The clock moves first, so the handler sees the time as passed. The link is pumped after it,
    // so the answer to a read sent in this tick is shown by the next tick at the earliest.
    clock->Advance(ms);
    w->Timer_comTimer(nullptr);
    link->Pump();
  }
  // This changes only what the fake drive would answer. The window shows nothing of it until a
  // read list has gone out and come back.
  void Drive(uint16_t position, uint16_t faults) {
    link->SetDrive(kPosition, &position, 2);
    link->SetDrive(kFaults, &faults, 2);
  }
};

TEST_F(ResolverSettingsTest, PositionInCountsAndDegrees) {
  Open(0);
  EXPECT_EQ(w->Panel_res_posx_dat->Caption(), L"0");
  EXPECT_EQ(w->Panel_res_posx_dat_deg->Caption(), L"0.00 °");
  EXPECT_TRUE(w->Timer_com->Interval() == 20);
  const struct {
    uint16_t counts;
    const wchar_t* degrees;
  } cases[] = {{16384, L"90.00°"}, {65535, L"359.99°"}, {1, L"0.01°"}};
  // One turn is 65536 counts, rounded to two decimals: 16384 gives 90.00, 65535 gives 359.9945 and
  // so 359.99, and 1 gives 0.0055 and so 0.01. The first tick is 60 ms long to get past the 50 ms
  // between reads.
  for (const auto& k : cases) {
    Drive(k.counts, 0);
    Tick(60);  // the read goes out
    Tick(20);  // its answer is shown
    EXPECT_EQ(w->Panel_res_posx_dat->Caption(), std::to_wstring(k.counts));
    EXPECT_EQ(w->Panel_res_posx_dat_deg->Caption(), k.degrees);
  }
}

TEST_F(ResolverSettingsTest, FaultBitsGiveErrorInTheirRowsOnly) {
  Open(0);
  Drive(0, 0x81);  // bits 0 and 7
  Tick(60);
  Tick(20);
  for (int row = 1; row <= 8; ++row) {
    // Row n stands for bit n - 1, so 0x81 marks rows 1 and 8. Column 1 holds the description and
    // column 2 the state.
    const bool set = row == 1 || row == 8;
    const Vc2MotFbCell state = w->FaultCell(2, row);
    EXPECT_EQ(state.Text, set ? L"Er." : L"Ok") << "row " << row;
    EXPECT_EQ(state.Colour, set ? kMotFbRed : kMotFbGreen);
    EXPECT_EQ(w->FaultCell(1, row).Bold, set) << "descriptions of set bits in bold red";
  }
  EXPECT_EQ(w->FaultCell(1, 1).Text, L"Configuration parity error");
  EXPECT_EQ(w->FaultCell(1, 8).Text, L"Sine/Cos clipped");
}

TEST_F(ResolverSettingsTest, ReadsAreSpacedAndARefusedOneIsAskedAgain) {
  Open(0);
  Tick(60);
  EXPECT_EQ(link->ReadLists().size(), 1u);
  const FakeRequest list = link->ReadLists()[0];
  // Both values travel in one list, so a position and its fault word come from the same read.
  EXPECT_EQ(list.places, (std::vector<uint32_t>{kPosition, kFaults}));
  // These two ticks add up to 40 ms since the read, still short of the 50 ms.
  Tick(20);
  Tick(20);
  EXPECT_EQ(link->ReadLists().size(), 1u) << "50 ms between reads";
  // From here the next read is due, 60 ms after the last one, but the link is busy with another
  // reader's list and refuses it.
  link->HoldForeignReadList();
  Tick(20);
  Tick(20);
  EXPECT_EQ(link->ReadLists().size(), 1u);
  link->ReleaseForeignReadList();
  // This tick comes 40 ms after the first refusal and 20 ms after the second. A refusal that
  // restarted the 50 ms would still hold the read back here, so only a read that went out may
  // count for the spacing.
  Tick(20);
  EXPECT_EQ(link->ReadLists().size(), 2u) << "the refused read goes out on the next tick";
}

TEST_F(ResolverSettingsTest, OfflineViewShowsDashesAndPollsNothing) {
  Open(1);
  EXPECT_EQ(w->Panel_res_posx_dat->Caption(), L"-----");
  EXPECT_EQ(w->Panel_res_posx_dat_deg->Caption(), L"-----");
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(w->FaultCell(2, row).Text, L"---");
    EXPECT_FALSE(w->FaultCell(1, row).Bold);
  }
  EXPECT_EQ(w->Editors[0]->Memo->Text(), L"0.33") << "the offline image's value";
  // At 60 ms a tick, a polling window would have sent a read in each of these.
  for (int t = 0; t < 5; ++t) Tick(60);
  EXPECT_TRUE(link->ReadLists().empty());
}

TEST_F(ResolverSettingsTest, EditorsNeedTheServiceAccessOnBothViews) {
  for (uint16_t view : {0, 1}) {
    for (bool service : {false, true}) {
      Open(view, service);
      for (auto& e : w->Editors) EXPECT_EQ(e->Memo->Enabled(), service) << view << " " << service;
      Destroy();
    }
  }
  Open(0);
  UiTest::TypeText(w->Editors[0]->Memo, L"0.45");
  EXPECT_EQ(Img16(0, 60), 45);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{60}));
}

TEST_F(ResolverSettingsTest, WithoutKeysTheDriveKnowsNothingIsPolledAndThePositionReadsDashes) {
  DevResetUserTables();
  DevSelectVc2Dictionary();
  Open(0);
  EXPECT_EQ(w->Panel_res_posx_dat->Caption(), L"-----");
  for (int t = 0; t < 5; ++t) Tick(60);
  // An empty list would pass as well; what counts is that no place is named in it.
  for (const FakeRequest& r : link->ReadLists()) EXPECT_TRUE(r.places.empty()) << "no key of ours on the wire";
  EXPECT_EQ(w->FaultCell(2, 1).Text, L"---");
}

TEST_F(ResolverSettingsTest, ResetSendsMode11) {
  Open(0);
  link->Pump();
  UiTest::Click(w->BitBtn_reset_resolver);
  EXPECT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{11, 1}}));
}

// The position-regulator page's button opens the window for the page's view.
TEST_F(ResolverSettingsTest, TheOpenerShowsTheWindowForThePagesView) {
  ASSERT_NE(g_Vc2Commissioning.ResolverSettings, nullptr);
  UnicodeString shown;
  // The answerer runs while the opener is still inside its modal call. The texts are copied here
  // because the window no longer exists when the opener returns.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto& r = static_cast<TVC2Form_resolv_ext_set&>(f);
    shown = r.Panel_res_posx_dat->Caption() + L"/" + std::to_wstring(r.ViewIndex);
    f.ModalResult = mrCancel;
  });
  Vc2OpenCommissioning(g_Vc2Commissioning.ResolverSettings, 1);
  EXPECT_EQ(shown, L"-----/1");
  EXPECT_EQ(VC2Form_resolv_ext_set, nullptr);
}

}  // namespace
}  // namespace proctest
