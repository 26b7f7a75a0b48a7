// The regulator pages: the current page's poll rhythm, the speed page's
// option bit inside its flag word, the flux page's groups chosen by the
// motor type and flux mode, the refresh of bits from the drive and the
// offline view.
#include "UnitsFixture.h"
#include "WriteChecks.h"
#include "vc2/pages/regulators/Vc2frm_pid_cor.h"
#include "vc2/pages/regulators/Vc2frm_pid_flux.h"
#include "vc2/pages/regulators/Vc2frm_pid_vel.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kCurKp = 236,
  kCurKi = 238,
  kCurKd = 240,
  kSpeedKp = 1364,
  kSettingFlags2 = 1466,
  kMotorType = 218,
  kMotorFlag2 = 620,
  kKrifTensione = 552,
  kFluxKp = 606,
};

class RegulatorPagesTest : public UnitsPageTest {
 protected:
  PageUnit& cor = Vc2frm_pid_cor::Unit();
  PageUnit& vel = Vc2frm_pid_vel::Unit();
  PageUnit& flux = Vc2frm_pid_flux::Unit();
  std::vector<PageUnit*> Units() const override { return {&cor, &vel, &flux}; }

  void SetUp() override {
    UnitsPageTest::SetUp();
    SetLive(kCurKp, 100);
    SetLive(kCurKi, 20);
    SetLive(kCurKd, 0);
    SetLive(kSettingFlags2, 0);
    SetLive(kMotorType, 0);
    SetLive(kMotorFlag2, 0);
    SetLive(kKrifTensione, 900);
  }
  static MemoUpDwx<uint16_t>* Editor(TPageFrame* page, size_t i) {
    return static_cast<PageEditorT<uint16_t>*>(page->Editors().at(i).get())->Memo();
  }
  TVC2Frame_pid_vel* Vel(uint8_t view = 0) { return VC2Frame_pid_vel(view); }
  TVC2Frame_pid_flux* Flux(uint8_t view = 0) { return VC2Frame_pid_flux(view); }
};

// ---------------------------------------------------------------- current

TEST_F(RegulatorPagesTest, TheCurrentPagePollsNoSoonerThan51MsAfterTheLastAcceptedPoll) {
  cor.PageCreate(0, host);
  Tick(cor);
  EXPECT_FALSE(link->Pump().empty());
  const uint32_t readAt = cor.PageReadTick;
  EXPECT_EQ(readAt, clock->Now());
  for (int i = 0; i < 5; ++i) Tick(cor);
  EXPECT_TRUE(link->Pump().empty());
  Tick(cor, 1);
  EXPECT_FALSE(link->Pump().empty());
  EXPECT_EQ(cor.PageReadTick, readAt + 51);
}

TEST_F(RegulatorPagesTest, TheCurrentPageRetriesARefusedPollAtTheNextTick) {
  cor.PageCreate(0, host);
  link->HoldForeignReadList();
  Tick(cor);
  EXPECT_EQ(cor.PageReadTick, 0u);
  EXPECT_TRUE(link->Pump().empty());
  link->ReleaseForeignReadList();
  Tick(cor);
  EXPECT_EQ(cor.PageReadTick, clock->Now());
  EXPECT_FALSE(link->Pump().empty());
}

TEST_F(RegulatorPagesTest, TheCurrentPageQueuesNothingWithTheLinkDown) {
  link->SetNormalCom(false);
  link->SetLinkUp(false);
  cor.PageCreate(0, host);
  Run(cor, 200);
  EXPECT_EQ(link->QueuedCount(), 0);
  EXPECT_TRUE(link->Requests().empty());
}

TEST_F(RegulatorPagesTest, TheCurrentGainsFollowTheDriveAndCarryTheirLabels) {
  cor.PageCreate(0, host);
  auto* page = VC2Frame_pid_cor(0);
  EXPECT_EQ(page->GroupBox_BR_PID_corrente->Caption, L"Current Regulator");
  EXPECT_NE(page->FlowPanel_PID_corr_kp->GetCaption().find(L"Current Kp"), std::wstring::npos);
  EXPECT_NE(page->FlowPanel_PID_corr_kd->GetCaption().find(L"Current Kd"), std::wstring::npos);
  link->SetDriveU16(kCurKi, 33);
  Run(cor, 100);
  EXPECT_EQ(Img(0, kCurKi), 33);
  EXPECT_EQ(Editor(page, 1)->Memo->Text(), L"33");
  Settings.UiLanguage = 0;
  cor.PageTexts(0);
  EXPECT_EQ(page->GroupBox_BR_PID_corrente->Caption, L"Regolatore Corrente");
  EXPECT_NE(page->FlowPanel_PID_corr_kp->GetCaption().find(L"Kp Corrente"), std::wstring::npos);
}

// ---------------------------------------------------------------- speed

TEST_F(RegulatorPagesTest, TheCompatibilityBoxSetsBitThreeAndSendsTheWholeWord) {
  SetModel(0);
  SetLive(kSettingFlags2, 0x0001);
  vel.PageCreate(0, host);
  EXPECT_EQ(Vel()->Panel_flg_compatibility_pid->Caption, L"0001h");
  EXPECT_FALSE(Vel()->CheckBox_compatibility_pid->Checked);
  UiTest::Click(Vel()->CheckBox_compatibility_pid);
  EXPECT_EQ(Img(0, kSettingFlags2), 0x0009);
  EXPECT_EQ(Vel()->Panel_flg_compatibility_pid->Caption, L"0009h");
  EXPECT_EQ(Vel()->Panel_compatibility_pid_on_off->Caption, L"On");
  ExpectOneWrite(Writes(), uint32_t{kSettingFlags2}, 0x0009u);
}

struct ModelCase {
  unsigned model;
  bool shown;
  const wchar_t* text;
};

class SpeedModelTest : public RegulatorPagesTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(SpeedModelTest, TheOptionShowsOnModelsZeroAndOneAndIsPolledOnAll) {
  SetModel(GetParam().model);
  vel.PageCreate(0, host);
  EXPECT_EQ(Vel()->Panel_compatibility_pid->Visible, GetParam().shown);
  if (GetParam().shown) {
    EXPECT_NE(Vel()->CheckBox_compatibility_pid->GetCaption().find(GetParam().text), std::wstring::npos);
  }
  // A bit-3 change from the drive reaches image 0 and the box, not the
  // hexadecimal display, and nothing is sent back.
  Run(vel, 100);
  link->Clear();
  link->SetDriveU16(kSettingFlags2, 0x0108);
  Run(vel, 200);
  EXPECT_EQ(Img(0, kSettingFlags2), 0x0008);
  EXPECT_TRUE(Vel()->CheckBox_compatibility_pid->Checked);
  EXPECT_EQ(Vel()->Panel_flg_compatibility_pid->Caption, L"0000h");
  EXPECT_TRUE(Writes().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, SpeedModelTest,
                         ::testing::Values(ModelCase{0, true, L"Compability PID Kelvo"},
                                           ModelCase{1, true, L"Compability PID Brasky"},
                                           ModelCase{2, false, L""}, ModelCase{3, false, L""}));

TEST_F(RegulatorPagesTest, TheSpeedOptionInTheOfflineViewOrWithoutRightsSendsNothing) {
  SetModel(1);
  SetImg(1, kSettingFlags2, 0x0001);
  vel.PageCreate(1, host);
  UiTest::Click(Vel(1)->CheckBox_compatibility_pid);
  EXPECT_EQ(Img(1, kSettingFlags2), 0x0009);
  EXPECT_EQ(Vel(1)->Panel_flg_compatibility_pid->Caption, L"0009h");
  EXPECT_EQ(Img(0, kSettingFlags2), 0);
  _VxCm.EditRightsWord = 0;
  vel.PageCreate(0, host);
  EXPECT_FALSE(Vel()->CheckBox_compatibility_pid->Enabled);
  Vel()->CheckBox_compatibility_pidClick(nullptr);
  EXPECT_EQ(Img(0, kSettingFlags2), 0);
  EXPECT_TRUE(Writes().empty());
}

// ---------------------------------------------------------------- flux

TEST_F(RegulatorPagesTest, ASynchronousMotorShowsOnlyTheFieldWeakeningGroup) {
  SetLive(kMotorType, 0);
  flux.PageCreate(0, host);
  EXPECT_TRUE(Flux()->Panel_MotBruslessDeflux->Visible);
  EXPECT_FALSE(Flux()->Panel_RegFluxMode->Visible);
  EXPECT_TRUE(Flux()->GroupBox_pid_deflux->Visible);
  EXPECT_FALSE(Flux()->GroupBox_pid_flux->Visible);
  EXPECT_FALSE(Flux()->GroupBox_PID_desatVd->Visible);
  EXPECT_EQ(Flux()->Panel_reg_flux->Height,
            Flux()->GroupBox_pid_deflux->Top + Flux()->GroupBox_pid_deflux->Height);
  UiTest::Click(Flux()->CheckBox_MotBruslessDeflux);
  EXPECT_EQ(Img(0, kMotorFlag2), 0x0200);
  EXPECT_EQ(Flux()->Panel_flg_MotBruslessDeflux->Caption, L"0200h");
  ExpectOneWrite(Writes(), uint32_t{kMotorFlag2}, 0x0200u);
}

TEST_F(RegulatorPagesTest, ChoosingBothRegulatorsShowsTheFluxGroupAndClearsBitZero) {
  SetLive(kMotorType, 4);
  SetLive(kMotorFlag2, 0x0201);
  flux.PageCreate(0, host);
  auto* p = Flux();
  EXPECT_FALSE(p->Panel_MotBruslessDeflux->Visible);
  EXPECT_TRUE(p->Panel_RegFluxMode->Visible);
  EXPECT_EQ(p->ComboBox_RegFluxMode->ItemIndex, 1);
  EXPECT_EQ(p->ComboBox_RegFluxMode->Items->Strings[1], L"PID field weakening");
  EXPECT_FALSE(p->GroupBox_pid_flux->Visible);
  EXPECT_TRUE(p->GroupBox_PID_desatVd->Visible);
  EXPECT_EQ(p->Panel_flg_RegFluxMode->Caption, L"0201h");
  UiTest::SelectComboItem(p->ComboBox_RegFluxMode, 0);
  EXPECT_TRUE(p->GroupBox_pid_flux->Visible);
  EXPECT_EQ(p->GroupBox_pid_flux->Top, p->GroupBox_pid_deflux->Top + p->GroupBox_pid_deflux->Height);
  EXPECT_EQ(p->Panel_reg_flux->Height, p->GroupBox_pid_flux->Top + p->GroupBox_pid_flux->Height);
  EXPECT_GE(p->GroupBox_PID_desatVd->Top, p->Panel_reg_flux->Top + p->Panel_reg_flux->Height);
  EXPECT_EQ(p->Panel_flg_RegFluxMode->Caption, L"0200h");
  ExpectOneWrite(Writes(), uint32_t{kMotorFlag2}, 0x0200u);
}

TEST_F(RegulatorPagesTest, AVoltageReferenceFactorIsStoredInTenths) {
  flux.PageCreate(0, host);
  UiTest::TypeText(Editor(Flux(), 0)->Memo, L"12.5");
  EXPECT_EQ(Img(0, kKrifTensione), 125);
  ExpectOneWrite(Writes(), uint32_t{kKrifTensione}, 125u);
}

TEST_F(RegulatorPagesTest, TheFluxLayoutFollowsTheImageAtEachLoadOfTheOfflineView) {
  SetImg(1, kMotorType, 0);
  SetImg(1, kMotorFlag2, 0);
  flux.PageCreate(1, host);
  EXPECT_FALSE(Flux(1)->GroupBox_PID_desatVd->Visible);
  SetImg(1, kMotorType, 3);
  flux.PageLoad(1);
  EXPECT_TRUE(Flux(1)->GroupBox_PID_desatVd->Visible);
  EXPECT_TRUE(Flux(1)->GroupBox_pid_flux->Visible);
  UiTest::SelectComboItem(Flux(1)->ComboBox_RegFluxMode, 1);
  EXPECT_EQ(Img(1, kMotorFlag2) & 1, 1);
  EXPECT_FALSE(Flux(1)->GroupBox_pid_flux->Visible);
  EXPECT_EQ(Img(0, kMotorFlag2), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(RegulatorPagesTest, FluxBitsFromTheDriveAreShownAndNotSentBack) {
  SetLive(kMotorType, 3);
  flux.PageCreate(0, host);
  Run(flux, 100);
  link->Clear();
  link->SetDriveU16(kMotorFlag2, 0x0201);
  link->SetDriveU16(kFluxKp, 4321);
  Run(flux, 200);
  EXPECT_EQ(Img(0, kMotorFlag2), 0x0201);
  EXPECT_EQ(Flux()->ComboBox_RegFluxMode->ItemIndex, 1);
  EXPECT_FALSE(Flux()->GroupBox_pid_flux->Visible);
  EXPECT_TRUE(Flux()->CheckBox_MotBruslessDeflux->Checked);
  EXPECT_EQ(Img(0, kFluxKp), 4321);
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
