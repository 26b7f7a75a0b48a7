// The password dialog: which passwords each mode accepts, the bits they
// raise, what the main form and frames show afterwards, the refusal
// message; and the rights every main frame gives itself at creation.
#include "MainFormFixture.h"

#include "core/Messaggi.h"
#include "core/forms/Password.h"

namespace {

// A fixed salt gives the same key lines on each run.
const uint8_t kSalt[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
const wchar_t* const kSetup = L"SRV1234";
const wchar_t* const kFlash = L"FLASH5678";
const wchar_t* const kRemote = L"2468";

// The recording frames stay registered here, so Log() shows what the dialog asks of the frame
// after a password is accepted.
class PasswordTest : public MainFormTest {
 protected:
  // The base set-up deletes the service file, so the key lines must be written after it. The
  // stream closes at the end of this method, and the file is complete before a test calls Start().
  void SetUp() override {
    MainFormTest::SetUp();
    std::ofstream f(WideToUtf8(home_ + L"/" + kServiceAccessFileName), std::ios::trunc);
    f << ServiceKeyLine(SERVICE_KEY_SETUP, kSetup, kSalt) << "\n"
      << ServiceKeyLine(SERVICE_KEY_FLASH, kFlash, kSalt) << "\n"
      << ServiceKeyLine(SERVICE_KEY_REMOTE, kRemote, kSalt) << "\n";
  }

  // Shows the dialog in the mode, types the text and presses OK; a dialog
  // still open afterwards (refused) is cancelled. Returns whether the OK
  // press closed it.
  bool Enter(uint8_t mode, const UnicodeString& text) {
    bool closedByOk = false;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* p = dynamic_cast<TForm_Password*>(&form);
      // Other modal forms are left alone.
      if (!p) return;
      UiTest::TypeText(p->Password, text);
      UiTest::Click(p->BitBtn1);
      closedByOk = p->ModalResult() == mrOk;
      // The field has to be read here, while the dialog exists; it is destroyed by the time
      // ShowPasswordDialog returns.
      editAfter_ = p->Password->Text();
      // A refused password leaves the dialog open with no result, so without this the modal call
      // would not return.
      if (!closedByOk) p->ModalResult = mrCancel;
    });
    ShowPasswordDialog(mode);
    EXPECT_EQ(Form_Password, nullptr);
    return closedByOk;
  }

  UnicodeString editAfter_;
};

// A mode, the text typed and the rights it must raise. The bits also tell whether the password is
// accepted at all.
struct Case {
  uint8_t mode;
  const wchar_t* text;
  uint16_t bits;  // 0: refused
};

// Mode 0 takes all three passwords and raises the bit of the one typed; modes 1, 2 and 3 take one
// each, and mode 4 refuses the set-up password. The text must match exactly, so a trailing space
// or lower case is refused.
TEST_F(PasswordTest, EachModeAcceptsItsPasswordsOnly) {
  const Case cases[] = {
      {0, kSetup, 0x01},  {0, kFlash, 0x02},        {0, kRemote, 0x04},       {1, kSetup, 0x01},
      {1, kFlash, 0},     {1, kRemote, 0},          {2, kFlash, 0x02},        {2, kSetup, 0},
      {3, kRemote, 0x04}, {3, kFlash, 0},           {4, kSetup, 0},           {0, L"SRV1234 ", 0},
      {0, L"srv1234", 0}, {0, L"", 0},              {0, L"QWERTY", 0},
  };
  Start();
  for (const Case& c : cases) {
    // Cleared for each row, so the flags afterwards are this row's doing.
    _VxCm.ServiceModeFlags = 0;
    UiTest::MessageBoxRecorder boxes;
    const bool ok = Enter(c.mode, c.text);
    EXPECT_EQ(ok, c.bits != 0) << int(c.mode) << " " << WideToUtf8(c.text);
    EXPECT_EQ(_VxCm.ServiceModeFlags, c.bits) << int(c.mode) << " " << WideToUtf8(c.text);
    // The mode is stored even when the password is refused.
    EXPECT_EQ(_VxCm.PasswordMode, c.mode);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, c.bits ? L"Password  Corretta !" : L"Password  Errata !");
    EXPECT_EQ(boxes.Last().Caption, L"Attenzione");
    // The mask keeps the icon part of the message box flags and drops the buttons.
    EXPECT_EQ(boxes.Last().Flags & 0xF0, c.bits ? MB_ICONINFORMATION : MB_ICONWARNING);
    EXPECT_TRUE(editAfter_.empty());
  }
}

TEST_F(PasswordTest, RefusalIsShownInTheUiLanguageAndTheDialogStaysOpen) {
  StoreSettings(1, 1);
  Start();
  UiTest::MessageBoxRecorder boxes;
  int hookRuns = 0;
  bool openAfterRefusal = false;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* p = dynamic_cast<TForm_Password*>(&form);
    ++hookRuns;
    UiTest::TypeText(p->Password, L"wrong");
    UiTest::Click(p->BitBtn1);
    openAfterRefusal = p->ModalResult() == mrNone && p->Visible();
    // The user tries again at once, this time right.
    UiTest::TypeText(p->Password, kRemote);
    UiTest::Click(p->BitBtn1);
  });
  ShowPasswordDialog(0);
  // Both attempts take place in a single run of the hook, that is, in one showing of the dialog.
  EXPECT_EQ(hookRuns, 1);
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_EQ(boxes.Calls[0].Text, L"Incorrect Password !");
  EXPECT_EQ(boxes.Calls[0].Caption, L"Attention");
  EXPECT_EQ(boxes.Calls[1].Text, L"Correct Password !");
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x04);
}

TEST_F(PasswordTest, RemotePasswordRaisesOnlyItsBit) {
  TFormMain* f = Start();
  _VxCm.ServiceModeFlags = 0;
  // Hidden by hand, so if the item were visible afterwards it could only be the dialog's doing.
  f->Menu_FlashWrite->Visible = false;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Enter(0, kRemote));
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x04);
  EXPECT_FALSE(f->Menu_FlashWrite->Visible());
  EXPECT_EQ(Log().Count("reload"), 1);
  EXPECT_EQ(Log().Count("reveal"), 0);
}

TEST_F(PasswordTest, FlashPasswordShowsTheFlashItem) {
  TFormMain* f = Start();
  _VxCm.ServiceModeFlags = 0;
  f->Menu_FlashWrite->Visible = false;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Enter(2, kFlash));
  EXPECT_TRUE(f->Menu_FlashWrite->Visible());
}

TEST_F(PasswordTest, SetupPasswordRevealsServiceItemsOnce) {
  TFormMain* f = Start();  // VC2
  _VxCm.ServiceModeFlags = 0;
  f->Menu_Monitor->Visible = false;
  f->Menu_Parametridafile->Visible = false;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Enter(0, kSetup));
  // Only the set-up right opens the service folder; the VC2 line is asked for its service panels
  // as well.
  EXPECT_EQ(Log().Count("reveal"), 1);
  EXPECT_EQ(Log().Count("panels"), 1);
  EXPECT_TRUE(f->Menu_Monitor->Visible());
  EXPECT_TRUE(f->Menu_Parametridafile->Visible());

  // A second time: no new rights, but the page is reloaded and confirmed.
  ASSERT_TRUE(Enter(1, kSetup));
  EXPECT_EQ(Log().Count("reveal"), 1);
  // Two reloads, one for each accepted password. The reveal count stays at one, because the right
  // was already there the second time.
  EXPECT_EQ(Log().Count("reload"), 2);
  EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(PasswordTest, SetupPasswordOnTheVc1LineTouchesNoVc2Panel) {
  StoreSettings(0, 0);
  Start();
  _VxCm.ServiceModeFlags = 0;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Enter(0, kSetup));
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x01);
  EXPECT_EQ(Log().Count("reveal"), 1);
  // The panels belong to the VC2 line, so the VC1 frame is not asked for them.
  EXPECT_EQ(Log().Count("panels"), 0);
}

TEST_F(PasswordTest, CancelChangesNothing) {
  Start();
  // A right is set beforehand to show that cancelling neither adds nor takes away anything.
  _VxCm.ServiceModeFlags = 0x02;
  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([](TForm& form) {
    auto* p = dynamic_cast<TForm_Password*>(&form);
    // The password typed is a correct one, so the cancel button alone keeps the right from being
    // given.
    UiTest::TypeText(p->Password, kSetup);
    UiTest::Click(p->BitBtn2);
  });
  ShowPasswordDialog(0);
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x02);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(Log().Count("reload"), 0);
}

TEST_F(PasswordTest, MenuItemOpensTheDialogInModeZero) {
  TFormMain* f = Start();
  // Starts from another mode, so the 0 at the end must have been set by the menu item.
  _VxCm.PasswordMode = 3;
  int shown = 0;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (dynamic_cast<TForm_Password*>(&form)) ++shown;
    form.ModalResult = mrCancel;
  });
  UiTest::ClickMenu(f->Menu_Password);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(_VxCm.PasswordMode, 0);
}

TEST_F(PasswordTest, FrameCreationGivesAllRightsOnlyWithADeveloperSwitch) {
  Start();
  struct Row {
    const wchar_t* commandLine;
    // The rights before do not count: "-Y" turns 0x02 into 0x07, and an empty line turns 0x07 into
    // 0. Both switches together match neither, so 0x05 is cleared as well.
    uint16_t before, after;
  } rows[] = {{L"-W", 0, 0x07}, {L"-Y", 0x02, 0x07}, {L"", 0x07, 0}, {L"-W -Y", 0x05, 0}};
  for (const Row& r : rows) {
    _VxCm.CommandLine = r.commandLine;
    _VxCm.ServiceModeFlags = r.before;
    EXPECT_EQ(ApplyMainFrameAccess(), r.after != 0);
    EXPECT_EQ(_VxCm.ServiceModeFlags, r.after) << WideToUtf8(r.commandLine);
  }
}

}  // namespace
