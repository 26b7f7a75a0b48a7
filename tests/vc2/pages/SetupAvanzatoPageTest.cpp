// The advanced set-up page: identification texts that follow the link, the
// encoder output source and direction, the dead-time switch and button.
#include "PageFixture.h"
#include "core/Utx.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/pages/service/Vc2frm_setup_avanzato.h"

using namespace pagetest;

namespace {

using S = TVC2Frame_setup_avanzato;
// kOffSize is a one-byte field, which the tests set straight in the image instead of through
// SetImg.
enum : uint32_t { kOffSize = 1, kOffSizeOptions = 56, kOffMotorFlag1 = 216, kOffFlags2 = 1466 };

int g_deadTimeOpened = 0;
// The DeadTime hook is a plain function pointer and can hold no captured state, so the calls are
// counted in a global.
void OpenDeadTime() { ++g_deadTimeOpened; }

class SetupAvanzatoTest : public OnePageTest<S, Vc2frm_setup_avanzato::Unit> {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the identity and size code below are laid over its
    // state and not the reverse.
    OnePageTest::SetUp();
    DriveIdentity& id = _VxCm._DrvAfeCm._Comx.Identity;
    id.FwMajor = 4;
    id.FwMinor = 5;
    id.FwBuild = 12;
    id.DeviceCode = 787600;
    id.HardwareVersion = 3;
    _VC2.DriveImage[0][kOffSize] = 2;
    savedDeadTime_ = g_Vc2Commissioning.DeadTime;
  }
  void TearDown() override {
    // The hook is a global that outlives the test; left in place, OpenDeadTime would stay
    // installed for later tests.
    g_Vc2Commissioning.DeadTime = savedDeadTime_;
    OnePageTest::TearDown();
  }

 private:
  void (*savedDeadTime_)() = nullptr;
};

TEST_F(SetupAvanzatoTest, VersionAndDeviceTexts) {
  EXPECT_EQ(SetupVersionText(4, 5, 12), L"Version 4.05.12");
  EXPECT_EQ(SetupDeviceText(787600, 3), std::wstring(DeviceCodeToModelName(787600)) + L" (HW-Ver: 3)");
  Settings.UiLanguage = 0;
  // Minor and build are padded to two digits, so build 0 reads 00; language 0 changes the word
  // itself.
  EXPECT_EQ(SetupVersionText(1, 10, 0), L"Versione 1.10.00");
}

TEST_F(SetupAvanzatoTest, IdentityFollowsTheLink) {
  SetModel(2);
  SetImg(0, kOffSizeOptions, 0x0002);
  Create();
  S* p = Page();
  EXPECT_EQ(p->Panel_VerSF->Caption(), L"Version 4.05.12");
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"5.0-10A ");
  EXPECT_EQ(p->Panel_nome_taglia_tensione->Caption(), L"460 V ");
  // The link leaves normal communication: dashes at the next tick.
  DrvLink().LinkFlags[1].store(0);
  Tick(unit);
  for (TPanel* t : {p->Panel_nome_taglia_corrente, p->Panel_nome_taglia_tensione, p->Panel_VerSF, p->Panel_dat_device})
    EXPECT_EQ(t->Caption(), kPageNoValue);
  // The texts must come back by a tick alone, on the same page, once the flag returns.
  DrvLink().LinkFlags[1].store(LF1_NORMAL_COM);
  Tick(unit);
  EXPECT_EQ(p->Panel_VerSF->Caption(), L"Version 4.05.12");
  EXPECT_EQ(p->OnlineTextsShown, 1);
}

TEST_F(SetupAvanzatoTest, AnUnknownSizeCodeHasNoName) {
  SetModel(0);
  _VC2.DriveImage[0][kOffSize] = 40;
  Create();
  EXPECT_EQ(Page()->Panel_nome_taglia_corrente->Caption(), kPageNoValue);
}

TEST_F(SetupAvanzatoTest, TheEncoderOutputSourceAndDirection) {
  SetModel(2);
  SetImg(0, kOffFlags2, 0x0025);
  Create();
  S* p = Page();
  EXPECT_TRUE(p->GroupBox_encoder_out->Visible());
  EXPECT_EQ(p->Panel_flgx_select_encoder_out->Caption(), L"0025h");
  ASSERT_EQ(p->ComboBox_select_encoder_out->ItemIndex(), 2);
  EXPECT_EQ(p->ComboBox_select_encoder_out->Items->Strings[2], L"J5-Enc Feedback1");
  UiTest::SelectComboItem(p->ComboBox_select_encoder_out, 1);
  // The source is the second hex digit from the right: 0x0025 selects item 2, and choosing item 1
  // gives 0x0015, with the low digit 5 kept.
  EXPECT_EQ(Img(0, kOffFlags2), 0x0015);
  UiTest::Click(p->CheckBox_reverse_enc_simulato);
  EXPECT_EQ(Img(0, kOffMotorFlag1), 0x0400);
  EXPECT_EQ(p->Panel_par_mot_flg_reverse_enc_simulato->Caption(), L"0400h");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, uint32_t{kOffFlags2});
  EXPECT_EQ(w[1].place, uint32_t{kOffMotorFlag1});
  unit.PageDestroy(0);
  // Here the source digit is 3, which matches no item, so the combo must show no choice instead of
  // a wrong one.
  SetImg(0, kOffFlags2, 0x0035);
  Create();
  EXPECT_EQ(Page()->ComboBox_select_encoder_out->ItemIndex(), -1);
}

TEST_F(SetupAvanzatoTest, TheRefreshTakesTheEncoderBitsOnly) {
  SetModel(3);
  Create();
  S* p = Page();
  // Both words carry a bit the page must leave alone: of 0x0120 the image takes 0x0020, and of
  // 0x0401 it takes 0x0400. The refresh must also send nothing back to the drive.
  link->SetReadBackU16(kOffFlags2, 0x0120);
  link->SetReadBackU16(kOffMotorFlag1, 0x0401);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffFlags2), 0x0020);
  EXPECT_EQ(p->ComboBox_select_encoder_out->ItemIndex(), 2);
  EXPECT_EQ(Img(0, kOffMotorFlag1), 0x0400);
  EXPECT_TRUE(p->CheckBox_reverse_enc_simulato->Checked());
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SetupAvanzatoTest, SmallModelsHideTheEncoderGroup) {
  for (unsigned model : {0u, 1u}) {
    SetModel(model);
    Create();
    EXPECT_FALSE(Page()->GroupBox_encoder_out->Visible());
    EXPECT_TRUE(Page()->Panel_DeadTimeCompensa->Visible());
    unit.PageDestroy(0);
  }
}

TEST_F(SetupAvanzatoTest, DeadTimeSwitchAndWindow) {
  // The counter keeps its value between tests in the same process, so it is cleared before use.
  g_deadTimeOpened = 0;
  g_Vc2Commissioning.DeadTime = &OpenDeadTime;
  Create();
  S* p = Page();
  UiTest::Click(p->CheckBox_DeadTimeCompensa);
  EXPECT_EQ(Img(0, kOffSizeOptions), 0x0008);
  ASSERT_EQ(Writes().size(), 1u);
  UiTest::Click(p->BitBtn_deadtime);
  EXPECT_EQ(g_deadTimeOpened, 1);
  // Offline the window is not offered and a switch changes image 1 only.
  link->Clear();
  Create(1);
  EXPECT_FALSE(Page(1)->BitBtn_deadtime->Enabled());
  EXPECT_EQ(Page(1)->Panel_VerSF->Caption(), L"Version 4.05.12");
  UiTest::Click(Page(1)->CheckBox_DeadTimeCompensa);
  EXPECT_EQ(Img(1, kOffSizeOptions), 0x0008);
  // The write from the click on the live page was cleared above, so an empty list proves that the
  // offline click sent nothing.
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
