// The AFE pages that edit bits of a flag word, opened from their tree
// nodes: alarm modes and grid alarm (bits of the alarm flags word 226) and
// active filters (bits 0..3 of 374). A user's change replaces its bit in
// the current image word and sends the whole word once; a refresh from the
// drive moves the controls and sends nothing; a change with the link down
// is not sent and says so.
#include <gtest/gtest.h>

#include <functional>

#include "afe/pages/Afefrm_AfeAlarm.h"
#include "afe/pages/Afefrm_FiltriAttivi.h"
#include "afe/pages/Afefrm_modo_allarmi.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support/WaitUntil.h"

namespace {

constexpr uint32_t kAlarmFlags = 226;
constexpr uint32_t kFilters = 374;

class AfeAlarmBitPagesTest : public AfePageTest {
 protected:
  // Each poll tick is 20 ms.
  AfeAlarmBitPagesTest() { pollStepMs = 20; }
  std::vector<FakeRequest> WritesOf(uint32_t place) const {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Writes())
      if (r.place == place) out.push_back(r);
    return out;
  }
};

TEST_F(AfeAlarmBitPagesTest, AlarmModeControlsSetOnlyTheirBitAndSendTheWordOnce) {
  struct Case {
    const char* name;
    std::function<void(TAfeFrame_modo_allarmi*)> act;
    uint16_t word;
    const wchar_t* flag;
  };
  const Case cases[] = {
      {"phase fault", [](TAfeFrame_modo_allarmi* p) { UiTest::Click(p->CheckBox_enable_al_mancanza_fase); }, 0x0080,
       L"0080h"},
      {"time-out power off", [](TAfeFrame_modo_allarmi* p) { UiTest::SelectComboItem(p->ComboBox_TimeOutSetting, 1); },
       0x1000, L"1000h"},
      {"I2t cyclic", [](TAfeFrame_modo_allarmi* p) { UiTest::SelectComboItem(p->ComboBox_modo_al_i2t, 1); }, 0x0004,
       L"0004h"},
      {"undervoltage", [](TAfeFrame_modo_allarmi* p) { UiTest::SelectComboItem(p->ComboBox_DCBUS_Al_Undervolt, 1); },
       0x0002, L"0002h"},
      {"24 V", [](TAfeFrame_modo_allarmi* p) { UiTest::Click(p->CheckBox_enable_al_mancanza_24V); }, 0x0020, L"0020h"},
  };
  SetSource(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(AfePidRegulatorsNode());  // the page loads again
    Agree(kAlarmFlags, 0);
    OpenPage(AfeAlarmModeNode(), Afefrm_modo_allarmi::Unit());
    TAfeFrame_modo_allarmi* p = AfeFrame_modo_allarmi(0);
    ASSERT_NE(p, nullptr);
    for (TPanel* f : p->FlagPanels()) EXPECT_EQ(f->Caption(), L"0000h");
    link->Clear();
    c.act(p);
    EXPECT_EQ(Img(0, kAlarmFlags), c.word);
    for (TPanel* f : p->FlagPanels()) EXPECT_EQ(f->Caption(), c.flag);
    link->Pump();
    const auto w = WritesOf(kAlarmFlags);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value & 0xFFFF, c.word);
    EXPECT_EQ(link->Writes().size(), 1u);
  }
  EXPECT_EQ(AfeFrame_modo_allarmi(0)->Panel_enable_al_mancanza_24V_on_off->Caption(), L"On");
}

// Bits of other pages (3, 9..11) go out as the image holds them, and a
// drive-side change of one of them, refreshed here, sends nothing.
TEST_F(AfeAlarmBitPagesTest, OtherPagesBitsAreKeptAndARefreshSendsNothing) {
  SetSource(2);
  Agree(kAlarmFlags, 0x0E08);
  OpenPage(AfeAlarmModeNode(), Afefrm_modo_allarmi::Unit());
  TAfeFrame_modo_allarmi* p = AfeFrame_modo_allarmi(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_modo_allarmi::Unit(), 4);
  link->Clear();

  // The drive changes bit 3 (alarm memory page) and bit 7 (this page).
  link->SetDriveU16(kAlarmFlags, 0x0E80);
  Poll(Afefrm_modo_allarmi::Unit(), 12);
  EXPECT_TRUE(link->Writes().empty());
  EXPECT_TRUE(p->CheckBox_enable_al_mancanza_fase->Checked());
  EXPECT_EQ(p->Panel_enable_al_mancanza_fase_on_off->Caption(), L"On");
  // Only this page's bit was taken; every flag panel shows the word.
  EXPECT_EQ(Img(0, kAlarmFlags), 0x0E88);
  for (TPanel* f : p->FlagPanels()) EXPECT_EQ(f->Caption(), L"0E88h");
}

TEST_F(AfeAlarmBitPagesTest, WithTheLinkDownAClickIsNotSentAndTheBoxKeepsTheDrivesState) {
  SetSource(2);
  Agree(kAlarmFlags, 0);
  OpenPage(AfeAlarmModeNode(), Afefrm_modo_allarmi::Unit());
  TAfeFrame_modo_allarmi* p = AfeFrame_modo_allarmi(0);
  link->SetLinkUp(false);
  UiTest::Click(p->CheckBox_enable_al_mancanza_fase);
  EXPECT_FALSE(p->CheckBox_enable_al_mancanza_fase->Checked());
  EXPECT_EQ(p->Panel_enable_al_mancanza_fase_on_off->Caption(), L"Non inviato");
  UiTest::SelectComboItem(p->ComboBox_TimeOutSetting, 1);
  EXPECT_EQ(p->ComboBox_TimeOutSetting->ItemIndex(), 0);
  EXPECT_EQ(Img(0, kAlarmFlags), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
  link->SetLinkUp(true);
}

TEST_F(AfeAlarmBitPagesTest, ADisabledBoxAndTheOfflineViewSendNothing) {
  SetSource(2);
  Agree(kAlarmFlags, 0);
  _VxCm.EditRightsWord = 0;  // nothing may be edited
  OpenPage(AfeAlarmModeNode(), Afefrm_modo_allarmi::Unit());
  TAfeFrame_modo_allarmi* p = AfeFrame_modo_allarmi(0);
  EXPECT_FALSE(p->CheckBox_enable_alarm_i2t->Enabled());
  p->CheckBox_enable_alarm_i2t->Checked = true;  // a click the box does not take
  EXPECT_EQ(Img(0, kAlarmFlags), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());

  TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
  offlineHost->Parent = AfeFrameMain;
  SetImg(1, kAlarmFlags, 0x0100);
  AfeAlarmModeNode().PageCreate(1, offlineHost);
  TAfeFrame_modo_allarmi* o = AfeFrame_modo_allarmi(1);
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->Timer_com->Enabled);
  EXPECT_TRUE(o->CheckBox_enable_al_mancanza_tensione->Checked());
  UiTest::Click(o->CheckBox_enable_al_mancanza_fase);
  EXPECT_EQ(Img(1, kAlarmFlags), 0x0180);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
  AfeAlarmModeNode().PageDestroy(1);
}

TEST_F(AfeAlarmBitPagesTest, FilterEnablesTouchOnlyTheirBit) {
  SetSource(2);
  Agree(kFilters, 0);
  OpenPage(AfeActiveFiltersNode(), Afefrm_FiltriAttivi::Unit());
  TAfeFrame_FiltriAttivi* p = AfeFrame_FiltriAttivi(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GroupBox_filtro_attivo[2]->Caption(), L"Filtro attivo 3");
  ASSERT_EQ(p->Editors().size(), 8u);
  EXPECT_EQ(static_cast<const void*>(Editor(p, 6)->Field), _AFE.DriveImage[0] + 388);
  UiTest::Click(p->CheckBox_Filtro[2]);
  EXPECT_EQ(Img(0, kFilters), 0x0004);
  for (TPanel* f : p->Panel_Filtro_flg) EXPECT_EQ(f->Caption(), L"0004h");
  for (unsigned n = 0; n < 4; ++n) EXPECT_EQ(p->Panel_Filtro_on_off[n]->Caption(), n == 2 ? L"On" : L"Off");
  link->Pump();
  const auto w = WritesOf(kFilters);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFFFF, 4u);
  Poll(Afefrm_FiltriAttivi::Unit(), 4);

  // Filter 2 enabled in the drive: only the second box moves, nothing goes out.
  link->Clear();
  link->SetDriveU16(kFilters, 0x0006);
  Poll(Afefrm_FiltriAttivi::Unit(), 12);
  EXPECT_TRUE(link->Writes().empty());
  EXPECT_FALSE(p->CheckBox_Filtro[0]->Checked());
  EXPECT_TRUE(p->CheckBox_Filtro[1]->Checked());
  EXPECT_EQ(p->Panel_Filtro_on_off[1]->Caption(), L"On");
  for (TPanel* f : p->Panel_Filtro_flg) EXPECT_EQ(f->Caption(), L"0006h");
}

TEST_F(AfeAlarmBitPagesTest, ThresholdTexts) {
  EXPECT_EQ(AfeGridThresholdText(400, 1100), L"440.0V");
  EXPECT_EQ(AfeGridThresholdText(400, 900), L"360.0V");
  EXPECT_EQ(AfeGridThresholdText(65535, 65535), L"4294836.2V");  // no 16-bit overflow
  EXPECT_EQ(AfeGridThresholdText(0, 1100), L"0.0V");
}

// The grid alarm page's live grid voltage and frequency, both signed tenths
// with one decimal, each in its own panel, at the decimal's bounds.
TEST_F(AfeAlarmBitPagesTest, GridAlarmLiveValuesAreSignedTenths) {
  SetSource(4);  // Profinet: the live values have keys there
  OpenPage(AfeGridAlarmNode(), Afefrm_AfeAlarm::Unit());
  TAfeFrame_AfeAlarm* p = AfeFrame_AfeAlarm(0);
  ASSERT_NE(p, nullptr);
  const struct Case {
    int16_t vd, freq;
    const wchar_t *vdText, *freqText;
  } cases[] = {
      {0, 1, L"0.0", L"0.1"},          {9, 10, L"0.9", L"1.0"},           {11, 499, L"1.1", L"49.9"},
      {-1, 500, L"-0.1", L"50.0"},     {-10, 601, L"-1.0", L"60.1"},      {32767, -11, L"3276.7", L"-1.1"},
      {-32768, -32768, L"-3276.8", L"-3276.8"},
  };
  for (const Case& c : cases) {
    link->SetDrive(kPlaceLive + AfeFields::kVdGridVoltage.offset, &c.vd, 2);
    link->SetDrive(kPlaceLive + AfeFields::kGridFrequency_Live568.offset, &c.freq, 2);
    Poll(Afefrm_AfeAlarm::Unit(), 12);
    EXPECT_EQ(p->Panel_VdGridFlt_dat->Caption(), c.vdText) << c.vd;
    EXPECT_EQ(p->Panel_FreqGridFlt_dat->Caption(), c.freqText) << c.freq;
  }
}

TEST_F(AfeAlarmBitPagesTest, GridAlarmShowsThresholdsModeBitsAndLiveValues) {
  SetSource(4);  // Profinet: the live values have keys there
  Agree(250, 400);
  Agree(252, 1100);
  Agree(254, 900);
  Agree(kAlarmFlags, 0x0088);
  OpenPage(AfeGridAlarmNode(), Afefrm_AfeAlarm::Unit());
  TAfeFrame_AfeAlarm* p = AfeFrame_AfeAlarm(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GroupBox_Allarmi_Afe->Caption(), L"Allarmi QRV");
  EXPECT_EQ(p->FlowPanel_AFE_Volt_max_set->Caption(), L"440.0V");
  EXPECT_EQ(p->FlowPanel_AFE_Volt_min_set->Caption(), L"360.0V");
  EXPECT_EQ(p->Editors().size(), 8u);

  // The frequency mode: bit 11 only, the whole word once.
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_ModoFrequenzaRete, 1);
  EXPECT_EQ(Img(0, kAlarmFlags), 0x0888);
  for (TPanel* f : {p->Panel_flg_ModoTensioneRete, p->Panel_flg_ModoImbalanceRete, p->Panel_flg_ModoFrequenzaRete})
    EXPECT_EQ(f->Caption(), L"0888h");
  link->Pump();
  const auto w = WritesOf(kAlarmFlags);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value & 0xFFFF, 0x0888u);
  Poll(Afefrm_AfeAlarm::Unit(), 4);

  // Live values from the drive, tenths shown with one decimal.
  const int16_t vd = 4012;
  link->SetDrive(kPlaceLive + 560, &vd, 2);
  // An edit of the set voltage moves both thresholds on the page's own timer.
  SetImg(0, 250, 200);
  link->SetDriveU16(250, 200);
  link->Clear();
  Poll(Afefrm_AfeAlarm::Unit(), 12);
  EXPECT_EQ(p->Panel_VdGridFlt_dat->Caption(), L"401.2");
  // The differences have no key on any bus: never read, never a stale 0.
  EXPECT_EQ(p->Panel_dV_vu_wv_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(p->Panel_dV_vu_wv_dat));
  ASSERT_TRUE(WaitUntil([&] { return p->FlowPanel_AFE_Volt_max_set->Caption() == L"220.0V"; }, 2000,
                        [] { UiTest::ProcessMessages(); }));
  EXPECT_EQ(p->FlowPanel_AFE_Volt_min_set->Caption(), L"180.0V");
}

}  // namespace
