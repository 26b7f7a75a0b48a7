// The AFE service dialogs the program's way, against the simulated AFE over
// the USB layer with the main form switched to the AFE line: the EEPROM
// checksum dialog opened by the frame's Timer_ctrl when the drive reports
// alarm bit 0, its confirmed whole-image sends (defaults, and a data file
// through the PWM check), its support link, closing it with the alarm still
// reported, and the I2t monitor from the main menu of a developer start.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "afe/files/AfeDataFiles.h"
#include "afe/forms/AfeForm_e2p_chk_er.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/forms/AfeServiceDialogs.h"
#include "afe/forms/Afemonitor_i2t.h"
#include "afe/model/AfeDefaultData.h"
#include "core/ByteOrder.h"
#include "core/ServiceAccess.h"
#include "links/Debugx.h"
#include "core/forms/Password.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "tests/afe/files/AfeFilesFrameFixture.h"
#include "vc2/files/Vc2E2pForms.h"

namespace {

// The core's questions: answered from Answers (Yes/No questions; No when
// none is left), everything else OK; every text recorded.
std::deque<int>& Answers() {
  static std::deque<int> a;
  return a;
}
std::vector<std::wstring>& Asked() {
  static std::vector<std::wstring> a;
  return a;
}
int AnswerBox(const UnicodeString& text, const UnicodeString&, unsigned flags) {
  Asked().push_back(std::wstring(text));
  if ((flags & 0x0F) != kMbYesNo) return kIdOk;
  if (Answers().empty()) return kIdNo;
  const int a = Answers().front();
  Answers().pop_front();
  return a;
}

const std::wstring kConfirm = L"Tutti i dati del drive saranno sovrascritti. Continuare?";

bool SendFinished(TAfeFormSend_dat& w) {
  return std::wstring(w.RichEdit_dialog->Text()).find(L"Scrittura terminata") != std::wstring::npos;
}

class AfeServiceDialogsUsb : public AfeFilesFrameTest {
 protected:
  void SetUp() override {
    AfeFilesFrameTest::SetUp();
    g_MessageBoxHook = &AnswerBox;
    Answers().clear();
    Asked().clear();
    _VxCm.CommandLine = L"";
  }
  void TearDown() override {
    StopFrame(started_);
    AfeFilesFrameTest::TearDown();
  }

  bool Connect() {
    started_ = true;
    return StartConnected();
  }

  // Runs the modal windows: the checksum dialog's first showing runs `body`
  // (later showings close at once), the send window sends and closes once
  // finished, the PWM check runs `pwm`, the password dialog gets `password`.
  struct Script {
    std::function<void(TAfeForm_e2p_chks&)> body;
    std::function<void(TAfeForm_freq_pwm_chk&)> pwm;
    UnicodeString password;
    int dialogs = 0, sends = 0, finished = 0, pwmChecks = 0;
    bool done = false;
  };
  std::unique_ptr<UiTest::ModalAnswerer> Run(Script& s) {
    return std::make_unique<UiTest::ModalAnswerer>([&s](TForm& f) {
      if (auto* w = dynamic_cast<TAfeFormSend_dat*>(&f)) {
        ++s.sends;
        UiTest::Click(w->BitBtn_send_all);
        if (Pump([w] { return SendFinished(*w) || !w->SendingActive; }, 20000) && SendFinished(*w)) ++s.finished;
        UiTest::Click(w->BitBtn_close);
        return;
      }
      if (auto* p = dynamic_cast<TAfeForm_freq_pwm_chk*>(&f)) {
        ++s.pwmChecks;
        if (s.pwm) s.pwm(*p);
        if (p->ModalResult() == mrNone) p->ModalResult = mrCancel;
        return;
      }
      if (auto* p = dynamic_cast<TForm_Password*>(&f)) {
        UiTest::TypeText(p->Password, s.password);
        UiTest::Click(p->BitBtn1);
        if (p->ModalResult() == mrNone) p->ModalResult = mrCancel;
        return;
      }
      auto* d = dynamic_cast<TAfeForm_e2p_chks*>(&f);
      if (!d) {
        f.ModalResult = mrCancel;
        return;
      }
      if (++s.dialogs == 1 && s.body) s.body(*d);
      s.done = true;
      if (AfeForm_e2p_chks == d && d->ModalResult() == mrNone) UiTest::Click(d->BitBtn_close);
    });
  }

  // An AFE data file of size 5's defaults with a PWM frequency and an I2t
  // time of its own and a marker byte.
  UnicodeString WriteFile(uint16_t pwm) {
    std::vector<uint8_t> image(kDriveImageSize, 0);
    AfeSetDefaultDriveData(image.data(), 5, 0);
    byteorder::PutLe16(image.data() + 54, pwm);
    byteorder::PutLe16(image.data() + 46, 99);
    image[1000] = 0x5A;
    std::vector<uint8_t> file(kAfeDriveFileBytes);
    BuildAfeDriveFile(file.data(), image.data());
    const UnicodeString path = home_ + L"/afe-data.ivt";
    EXPECT_TRUE(WriteAfeDriveFile(path, image.data()));
    return path;
  }

  std::size_t WriteBlocks() const { return sim_.Received(CMD_WRITE_BLOCK).size(); }

  bool started_ = false;
};

TEST_F(AfeServiceDialogsUsb, AlarmBitZeroOpensTheDialogAndTheConfirmedDefaultsRewriteTheWholeImage) {
  sim_.SetImageU8(1, 3);
  ASSERT_TRUE(Connect());
  ASSERT_EQ(AfeFrameMain->DefaultSizeCode, 3);
  std::vector<uint8_t> defaults(kDriveImageSize, 0);
  AfeSetDefaultDriveData(defaults.data(), 3, AfeFrameMain->DefaultVoltageClass);
  Script s;
  std::size_t blocksBefore = 0;
  s.body = [&](TAfeForm_e2p_chks& d) {
    EXPECT_EQ(d.Caption(), L"Errore checksum e2p");
    EXPECT_EQ(d.Sizes.Panel_num_taglia_impostata->Caption(), L" [ 4° ] ");
    EXPECT_EQ(d.Sizes.Panel_nome_taglia_impostata->Caption(), L"6.0-12A ");
    EXPECT_EQ(d.Sizes.StringGrid_taglia_corrente->Row(), 4);
    EXPECT_EQ(d.Sizes.StringGrid_taglia_corrente->RowCount(), 13);
    EXPECT_FALSE(d.Sizes.Panel_taglia_corrente->Enabled());
    const std::wstring alarmText = L"Errore checksum e2prom. Contattare assistenza!";
    EXPECT_TRUE(Pump([&] { return d.Attention.Panel_str_e2p_chk_er->Caption() == alarmText; }));
    // "No" sends nothing.
    blocksBefore = WriteBlocks();
    UiTest::Click(d.BitBtn_carica_default);
    EXPECT_EQ(s.sends, 0);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0], kConfirm);
    // "Yes": the send window writes the whole image.
    Answers().push_back(kIdYes);
    UiTest::Click(d.BitBtn_carica_default);
    EXPECT_EQ(s.sends, 1);
    EXPECT_EQ(s.finished, 1);
    // The drive reports a good checksum again.
    sim_.SetAlarmWord(0);
    EXPECT_TRUE(Pump([&] { return d.Attention.Panel_str_e2p_chk_er->Caption() == L"E2prom ok"; }));
  };
  auto modal = Run(s);
  sim_.SetAlarmWord(0x01);
  ASSERT_TRUE(Pump([&] { return s.done; }, 30000));
  EXPECT_EQ(s.dialogs, 1);
  EXPECT_EQ(AfeForm_e2p_chks, nullptr);
  // Every chunk of 0..8183 went, with the store flag on the last.
  const std::vector<SimVc2Message> blocks = sim_.Received(CMD_WRITE_BLOCK);
  ASSERT_GT(blocks.size(), blocksBefore);
  EXPECT_EQ(byteorder::Be16(blocks[blocksBefore].bytes.data() + 2), 0);
  const std::vector<uint8_t>& last = blocks.back().bytes;
  EXPECT_EQ(byteorder::Be16(last.data() + 2) + byteorder::Be16(last.data() + 4), 8184);
  EXPECT_EQ(sim_.ReadImage(0, kDriveImageSize), defaults);
  EXPECT_EQ(sim_.SavedImage(), defaults);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    EXPECT_EQ(std::memcmp(_AFE.DriveImage[2], defaults.data(), 28), 0) << "the header area is the image's too";
  }
  // The alarm is gone: closing keeps the link.
  EXPECT_TRUE(LinkFlagTest(0, LF0_LINK_UP));
}

TEST_F(AfeServiceDialogsUsb, ClosingWhileTheAlarmStaysDisconnectsAndTheSupportLabelOpensTheSite) {
  ASSERT_TRUE(Connect());
  UiTest::ShellOpenRecorder shell;
  Script s;
  s.body = [&](TAfeForm_e2p_chks& d) {
    EXPECT_EQ(d.Support.Label_sito_internet_dat->Cursor(), crHandPoint);
    UiTest::Click(d.Support.Label_sito_internet_dat);
  };
  auto modal = Run(s);
  sim_.SetAlarmWord(0x01);
  ASSERT_TRUE(Pump([&] { return s.done; }, 30000));
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], Vc2SupportSiteUrl());
  EXPECT_TRUE(Pump([] { return !LinkFlagTest(0, LF0_LINK_UP); }));
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(s.dialogs, 1) << "not shown again after the disconnect";
  EXPECT_EQ(s.sends, 0);
}

TEST_F(AfeServiceDialogsUsb, AFileAboveTheNominalFrequencyGoesThroughThePwmCheck) {
  sim_.SetImageU8(1, 0);  // nominal 10.0 kHz, I2t time 10
  ASSERT_TRUE(Connect());
  SetServicePassword(SERVICE_KEY_SETUP, L"pwm-test");  // the program read its keys at start
  const UnicodeString path = WriteFile(200);
  auto oldHook = UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = path;
    return true;
  });
  struct Round {
    bool ok, unlock;
    uint16_t sent;  // 0: nothing sent
  };
  std::vector<UnicodeString> line2;
  std::vector<bool> lockedAtFirst;
  std::vector<std::pair<uint16_t, uint16_t>> refusedThenTaken;
  Script s;
  s.password = L"pwm-test";
  const Round rounds[] = {{false, false, 0}, {true, false, 100}, {true, true, 200}};
  const Round* round = nullptr;
  s.pwm = [&](TAfeForm_freq_pwm_chk& p) {
    line2.push_back(p.RichEdit_dialog->Lines->Strings[1]);
    lockedAtFirst.push_back(!p.Editor->Memo->Enabled());
    if (round->unlock) {
      UiTest::Click(p.BitBtn_password);
      EXPECT_TRUE(p.Editor->Memo->Enabled());
      UiTest::MessageBoxRecorder boxes;
      UiTest::TypeText(p.Editor->Memo, L"25.0");
      const uint16_t after25 = AfePwmValue();
      const int refusals = boxes.Count();
      UiTest::TypeText(p.Editor->Memo, L"20.0");
      EXPECT_EQ(refusals, 1);
      EXPECT_EQ(boxes.Count(), 1);
      refusedThenTaken.push_back({after25, AfePwmValue()});
    }
    if (round->ok)
      UiTest::Click(p.BitBtn_ok);
    else
      UiTest::Click(p.BitBtn_canc);
  };
  s.body = [&](TAfeForm_e2p_chks& d) {
    for (const Round& r : rounds) {
      round = &r;
      const int sends = s.sends;
      if (r.ok) Answers().push_back(kIdYes);
      UiTest::Click(d.BitBtn_load_dati_drive);
      EXPECT_EQ(s.sends, sends + (r.sent ? 1 : 0));
      if (!r.sent) continue;
      EXPECT_EQ(s.finished, s.sends);
      const std::vector<uint8_t> img = sim_.ReadImage(0, kDriveImageSize);
      EXPECT_EQ(byteorder::Le16(img.data() + 54), r.sent);
      EXPECT_EQ(byteorder::Le16(img.data() + 46), 10) << "the I2t time of the drive's size";
      EXPECT_EQ(img[1], 0) << "the drive's size code";
      EXPECT_EQ(img[1000], 0x5A);
    }
    sim_.SetAlarmWord(0);
  };
  auto modal = Run(s);
  sim_.SetAlarmWord(0x01);
  ASSERT_TRUE(Pump([&] { return s.done; }, 60000));
  UiTest::SetDialogHook(std::move(oldHook));
  EXPECT_EQ(s.pwmChecks, 3);
  ASSERT_EQ(line2.size(), 3u);
  EXPECT_EQ(line2[0], L"Frequenza PWM: 20.0kHz, maggiore della frequenza PWM nominale: 10.0kHz, [Taglia: 1.5-3.0A]");
  EXPECT_EQ(lockedAtFirst, (std::vector<bool>{true, true, true}));
  ASSERT_EQ(refusedThenTaken.size(), 1u);
  EXPECT_EQ(refusedThenTaken[0].first, 100) << "25.0 kHz is refused";
  EXPECT_EQ(refusedThenTaken[0].second, 200) << "20.0 kHz is taken";
}

TEST_F(AfeServiceDialogsUsb, TheMonitorMenuItemOfADeveloperStartShowsTheI2tTemperatures) {
  _VxCm.CommandLine = L"-Y";
  sim_.SetResultBlock(2, {0, 255});
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(FormMain->Menu_Monitor->Visible());
  UiTest::ClickMenu(FormMain->Menu_MonitorI2t);
  TAfeForm_monitor_I2t* m = AfeForm_monitor_I2t;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Visible());
  EXPECT_EQ(m->GroupBox_I2t_drive->Caption(), L"Temperatura I2t QRV");
  EXPECT_EQ(m->GroupBox_I2t_reattanza->Caption(), L"Temperatura reattanza");
  EXPECT_TRUE(Pump([m] {
    return m->Panel_I2t_drive->Caption() == L"25 °" && m->Panel_I2t_reattanza->Caption() == L"280 °";
  }));
  auto block2 = [this] {
    std::size_t n = 0;
    for (const SimVc2Message& r : sim_.Received(CMD_REQ_BLOCK)) n += r.bytes.size() > 2 && r.bytes[2] == 2;
    return n;
  };
  EXPECT_GT(block2(), 0u);
  // A second click shows the same window; closing only hides it, and a
  // hidden window asks for nothing.
  UiTest::ClickMenu(FormMain->Menu_MonitorI2t);
  EXPECT_EQ(AfeForm_monitor_I2t, m);
  UiTest::Click(m->BitBtn_close);
  EXPECT_FALSE(m->Visible());
  EXPECT_EQ(AfeForm_monitor_I2t, m);
  UiTest::ProcessMessagesFor(150);
  const std::size_t asked = block2();
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(block2(), asked);
}

TEST_F(AfeServiceDialogsUsb, WithoutADeveloperSwitchTheMonitorMenuIsHidden) {
  ASSERT_NE(StartAfe(), nullptr);
  EXPECT_FALSE(FormMain->Menu_Monitor->Visible());
}

}  // namespace
