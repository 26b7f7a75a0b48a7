// The two EEPROM error dialogs of the VC2 line: the support link, the size
// panels, and the recovery sends of the checksum dialog (confirmation
// first, the whole image from byte 0, the drive's own size code). Their
// blinking status lines are the shared windows' (tests/core/forms/lines).
#include "FilesFixture.h"

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"
#include "vc2/files/Vc2E2pForms.h"
#include "vc2/files/Vc2FreqPwmChk.h"
#include "vc2/files/Vc2SendData.h"

namespace {

void Link(bool running) {
  DrvLink().LinkState.store(running ? 2 : 0);
  if (running)
    LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  else
    LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
}

void Alarms(uint32_t w) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.AlarmWord = w;
}

class Vc2E2pTest : public Vc2FilesTest {
 protected:
  void TearDown() override {
    Link(false);
    Alarms(0);
    Vc2FilesTest::TearDown();
  }
};

// The send window is answered by closing it; what it would send is in the
// descriptor.
struct SendWindowSeen {
  int shown = 0;
  UnicodeString title;
};

}  // namespace

TEST_F(Vc2E2pTest, SupportLinkOpensTheBrandAddressOnly) {
  UiTest::ShellOpenRecorder shell;
  auto* f = new TVC2Form_e2p_offset_er(nullptr);
  f->FormShow(nullptr);
  // Whatever the label shows, the address opened is the brand's own.
  f->Support.Label_sito_internet_dat->Caption = L"evil.example; rm -rf /";
  f->Label_sito_internet_datClick(nullptr);
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], UnicodeString(L"http://") + BrandText(BRAND_WEB_LINE));
  EXPECT_EQ(Vc2SupportSiteUrl(), shell.Opened[0]);
  delete f;
}

TEST_F(Vc2E2pTest, SizePanelsShowTheDrivesSizeOrDashes) {
  SetModel(2);
  Vc2FrameState.DriveSizeCode = 0;
  auto* f = new TVC2Form_e2p_chks(nullptr);
  f->FormShow(nullptr);
  const DriveSizeTableDescriptor& t = Vc2DriveSizeTableOfModel(2);
  const uint16_t p = Vc2FindDriveSizeRow(t, 0);
  EXPECT_EQ(f->Sizes.Panel_num_taglia_impostata->Caption(), L" [ " + std::to_wstring(p + 1) + L"° ] ");
  EXPECT_EQ(f->Sizes.StringGrid_taglia_corrente->RowCount(), static_cast<int>(t.Rows) + 1);
  EXPECT_EQ(f->Sizes.StringGrid_taglia_corrente->Row(), p + 1);
  EXPECT_TRUE(Vc2E2pSizeCell(1, p + 1, 0, 0).Highlighted);
  EXPECT_EQ(Vc2E2pSizeCell(6, p + 1, 0, 0).Text, L"0");
  Vc2FrameState.DriveSizeCode = static_cast<uint8_t>(t.Rows);
  f->FormShow(nullptr);
  EXPECT_EQ(f->Sizes.Panel_num_taglia_impostata->Caption(), L"---");
  EXPECT_EQ(f->Sizes.Panel_nome_taglia_impostata->Caption(), L"------");
  // A size code beyond the table highlights nothing.
  for (uint32_t r = 1; r <= t.Rows; ++r) EXPECT_FALSE(Vc2E2pSizeCell(1, r, 200, 0).Highlighted);
  delete f;
}

TEST_F(Vc2E2pTest, DefaultRecoverySendsTheWholeImageAfterConfirmation) {
  SetModel(2);
  Vc2FrameState.DriveSizeCode = 3;
  Link(true);
  Alarms(0x1);
  auto* f = new TVC2Form_e2p_chks(nullptr);
  static SendWindowSeen seen;
  seen = SendWindowSeen{};
  UiTest::ModalAnswerer modal([](TForm& form) {
    ++seen.shown;
    if (auto* s = dynamic_cast<TVC2Form_send_drive*>(&form)) seen.title = s->Panel_dat_send->Caption();
    form.ModalResult = mrCancel;
  });
  // "No" to the confirmation: nothing prepared, no send window.
  std::memset(_VC2.Transfer.Staging, 0xAA, sizeof _VC2.Transfer.Staging);
  answers.push_back(kIdNo);
  f->BitBtn_carica_defaultClick(nullptr);
  EXPECT_EQ(seen.shown, 0);
  EXPECT_EQ(_VC2.Transfer.Staging[1], 0xAA);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"Tutti i dati del drive saranno sovrascritti. Continuare?");
  // "Yes": the defaults of the drive's size, from byte 0 to the end.
  f->BitBtn_carica_defaultClick(nullptr);
  EXPECT_EQ(seen.shown, 1);
  EXPECT_EQ(seen.title, L"Carica Dati Default");
  const TransferDescriptor& t = _VC2.Transfer;
  EXPECT_EQ(t.StartOffset, 0u);
  EXPECT_EQ(t.EndOffset, kDriveImageSize);
  EXPECT_EQ(t.TotalLength, 8184u);
  EXPECT_EQ(t.LengthCopy, 8184u);
  EXPECT_EQ(t.Flags.load(), 0x03);
  EXPECT_EQ(t.Callback, &Vc2E2pRecoveryDone);
  EXPECT_EQ(t.Staging[1], 3);
  // Without a link the default button does nothing.
  Link(false);
  f->BitBtn_carica_defaultClick(nullptr);
  EXPECT_EQ(seen.shown, 1);
  delete f;
}

TEST_F(Vc2E2pTest, FileRecoveryKeepsTheDrivesSizeAndI2tAndChecksThePwm) {
  SetModel(2);
  Vc2FrameState.DriveSizeCode = 2;
  Link(true);
  const uint16_t nominal = Vc2SizeRowWord(2, 12);
  const uint16_t i2t = Vc2SizeRowWord(2, 14);
  ASSERT_GT(nominal, 0);
  // A drive file of another size, with a PWM frequency above the nominal one.
  std::vector<uint8_t> image(kDriveImageSize, 0);
  Vc2SetDefaultDriveData(image.data(), 5, 0);
  image[1] = 5;
  byteorder::PutLe16(image.data() + 54, static_cast<uint16_t>(nominal + 20));
  byteorder::PutLe16(image.data() + 46, static_cast<uint16_t>(i2t + 7));
  const UnicodeString path = home + L"/e2p.ivt";
  ASSERT_TRUE(WriteVc2DriveFile(path, image.data()));
  auto* f = new TVC2Form_e2p_chks(nullptr);
  static int pwmShown, sendShown;
  static bool pwmOk;
  pwmShown = sendShown = 0;
  UiTest::ModalAnswerer modal([](TForm& form) {
    if (dynamic_cast<TVC2Form_freq_pwm_chk*>(&form)) {
      ++pwmShown;
      form.ModalResult = pwmOk ? 1 : mrCancel;
      return;
    }
    ++sendShown;
    form.ModalResult = mrCancel;
  });
  // Cancel in the PWM check: nothing is sent.
  pwmOk = false;
  names.push_back(path);
  f->BitBtn_load_dati_driveClick(nullptr);
  EXPECT_EQ(pwmShown, 1);
  EXPECT_EQ(sendShown, 0);
  // OK: the nominal frequency, the drive's size code and I2t time.
  pwmOk = true;
  names.push_back(path);
  f->BitBtn_load_dati_driveClick(nullptr);
  EXPECT_EQ(pwmShown, 2);
  EXPECT_EQ(sendShown, 1);
  const TransferDescriptor& t = _VC2.Transfer;
  EXPECT_EQ(t.StartOffset, 0u);
  EXPECT_EQ(t.EndOffset, kDriveImageSize);
  EXPECT_EQ(t.Staging[1], 2);
  EXPECT_EQ(byteorder::Le16(t.Staging + 54), nominal);
  EXPECT_EQ(byteorder::Le16(t.Staging + 46), i2t);
  EXPECT_EQ(dialogTitles.back(), L"Apri");
  // A size code beyond the table: no PWM check, the file's own I2t time.
  Vc2FrameState.DriveSizeCode = 250;
  names.push_back(path);
  f->BitBtn_load_dati_driveClick(nullptr);
  EXPECT_EQ(pwmShown, 2);
  EXPECT_EQ(sendShown, 2);
  EXPECT_EQ(t.Staging[1], 250);
  EXPECT_EQ(byteorder::Le16(t.Staging + 54), nominal + 20);
  EXPECT_EQ(byteorder::Le16(t.Staging + 46), i2t + 7);
  delete f;
}

TEST_F(Vc2E2pTest, RecoveryDoneMakesTheSentDataTheLiveImage) {
  std::memset(_VC2.Transfer.Staging, 0x5A, sizeof _VC2.Transfer.Staging);
  LinkFlagClear(1, LF1_IMAGE_READ);
  Vc2SetUnsavedData(true);
  Vc2E2pRecoveryDone();
  EXPECT_EQ(_VC2.DriveImage[0][0], 0x5A);
  EXPECT_EQ(_VC2.DriveImage[0][kDriveImageSize - 1], 0x5A);
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[2], _VC2.DriveImage[0], kDriveImageSize), 0);
  EXPECT_FALSE(Vc2UnsavedData());
  EXPECT_TRUE(LinkFlagTest(1, LF1_IMAGE_READ));
}
