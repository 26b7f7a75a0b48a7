// The end of a block send as the send window sees it: finished only when
// the link acknowledged every chunk, the drive reported every byte written
// and is no longer busy; the completion runs once; a lost link stops it.
#include "FilesFixture.h"

#include "links/forms/TransferWaitForm.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"
#include "vc2/files/Vc2FreqPwmChk.h"
#include "vc2/files/Vc2SendData.h"

namespace {

int g_completions = 0;
void Completed() { ++g_completions; }

class Vc2SendWindowTest : public Vc2FilesTest {
 protected:
  void SetUp() override {
    Vc2FilesTest::SetUp();
    g_completions = 0;
    TransferDescriptor& t = _VC2.Transfer;
    t.StartOffset = 28;
    t.EndOffset = kDriveImageSize;
    t.TotalLength = t.LengthCopy = kDriveImageSize - 28;
    t.Callback = &Completed;
    t.Done.store(0);
    t.Progress.store(0);
    LinkFlagSet(0, LF0_FW_COMPATIBLE);
    form = new TVC2Form_send_drive(nullptr);
    form->Running = true;
  }
  void TearDown() override {
    delete form;
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    Vc2FilesTest::TearDown();
  }
  // One tick after a progress reply with this state.
  void Tick(uint32_t progress, bool done, bool busy) {
    _VC2.Transfer.Progress.store(progress);
    _VC2.Transfer.Done.store(done ? 1 : 0);
    _VC2.Status.Flags = busy ? 0x08 : 0x00;
    LinkFlagSet(1, LF1_BLOCK1);
    form->Timer_monitor_serialeTimer(nullptr);
  }
  TVC2Form_send_drive* form = nullptr;
};

}  // namespace

TEST_F(Vc2SendWindowTest, FinishedOnlyWithEveryByteConfirmedAndTheDriveIdle) {
  struct Step {
    uint32_t progress;
    bool done, busy, finished;
  };
  const uint32_t all = kDriveImageSize - 28;
  const Step steps[] = {
      {100, false, false, false},  // bytes still missing
      {all, false, false, false},  // a stale count from an earlier send: chunks still out
      {all, true, true, false},    // every byte, but the drive is still writing
      {all - 1, true, false, false},
      {all, true, false, true},
  };
  for (const Step& s : steps) {
    Tick(s.progress, s.done, s.busy);
    EXPECT_EQ(form->Finished, s.finished) << s.progress << " " << s.done << " " << s.busy;
  }
  EXPECT_FALSE(form->Running);
  EXPECT_EQ(g_completions, 1);
  EXPECT_EQ(form->RichEdit_dialog->Lines->Strings[1], L"Scrittura terminata");
  // No second completion for the same transfer.
  Tick(all, true, false);
  EXPECT_EQ(g_completions, 1);
}

TEST_F(Vc2SendWindowTest, ALostLinkStopsTheSendWithoutCompletion) {
  form->LinkSeen = true;
  LinkFlagClear(0, LF0_FW_COMPATIBLE);
  Tick(kDriveImageSize - 28, true, false);
  EXPECT_FALSE(form->Running);
  EXPECT_FALSE(form->Finished);
  EXPECT_FALSE(form->BitBtn_send_all->Enabled());
  EXPECT_EQ(g_completions, 0);
  ASSERT_EQ(boxes.size(), 1u) << "the stopped send says so";
  EXPECT_EQ(boxes[0].Text, TransferFailedText());
}

TEST_F(Vc2SendWindowTest, ASendTheDriveStopsConfirmingEndsWithinTheBoundAndSaysSo) {
  const uint32_t all = kDriveImageSize - 28;
  // A first progress restarts the stall clock, so the time the set-up took
  // on a loaded machine does not count against the short bound.
  Tick(50, false, false);
  TransferStallMs = 60;
  Tick(100, false, false);
  EXPECT_TRUE(form->Running) << "progress keeps the send going";
  const uint32_t start = GetTickCount();
  while (GetTickCount() - start < 150) Tick(100, false, false);
  TransferStallMs = 15000;
  EXPECT_FALSE(form->Running);
  EXPECT_FALSE(form->Finished);
  EXPECT_EQ(form->RichEdit_dialog->Lines->Strings[1](), TransferFailedText());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, TransferFailedText());
  // A late confirmation completes nothing.
  Tick(all, true, false);
  EXPECT_EQ(g_completions, 0);
}

// The PWM check: proposes the nominal frequency of the drive's size, shows
// the data set's, and lets a service user change it only after the password.
TEST_F(Vc2FilesTest, PwmCheckProposesTheNominalFrequencyAndUnlocksWithTheServiceLevel) {
  SetModel(2);
  _VC2.DriveImage[0][1] = 0;
  const uint16_t nominal = Vc2SizeRowWord(0, 12);
  ASSERT_GT(nominal, 0);
  struct Seen {
    bool lockedAtFirst = false, unlocked = false;
    UnicodeString line2;
  };
  static Seen* seenPtr;
  Seen seen;
  seenPtr = &seen;
  _VxCm.ServiceModeFlags = 1;  // the service password was given earlier
  UiTest::ModalAnswerer modal([](TForm& f) {
    auto& d = dynamic_cast<TVC2Form_freq_pwm_chk&>(f);
    seenPtr->lockedAtFirst = !d.Editor->Memo->Enabled();
    seenPtr->line2 = d.RichEdit_dialog->Lines->Strings[1];
    UiTest::Click(d.BitBtn_password);
    seenPtr->unlocked = d.Editor->Memo->Enabled();
    d.ModalResult = 1;
  });
  Vc2PwmScratch() = 0;
  EXPECT_TRUE(Vc2CheckPwmFrequency(static_cast<uint16_t>(nominal + 50)));
  EXPECT_EQ(Vc2PwmScratch(), nominal);
  EXPECT_TRUE(seen.lockedAtFirst);
  EXPECT_TRUE(seen.unlocked);
  EXPECT_EQ(seen.line2.find(L"Frequenza PWM: "), 0u) << seen.line2;
  EXPECT_NE(seen.line2.find(L"maggiore della frequenza PWM nominale"), std::wstring::npos);
  // Cancel: not confirmed.
  UiTest::ModalAnswerer cancel([](TForm& f) { f.ModalResult = mrCancel; });
  EXPECT_FALSE(Vc2CheckPwmFrequency(static_cast<uint16_t>(nominal + 50)));
}
