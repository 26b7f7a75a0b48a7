// The main form with the bare line frames of the VC1 and AFE lines (the VC2
// line's own frame is tested with it; here a recording frame stands in):
// the selector's deferred switch, menus and access rights at each frame's
// start-up, the status bar, closing, the about box and a snapshot of the
// window.
#include <cstdlib>

#include "MainFormFixture.h"
#include "afe/main/AfeFrmMain.h"
#include "core/Brand.h"
#include "core/Settings.h"
#include "core/forms/AboutBox.h"
#include "core/forms/Stbar.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

// These tests run the real VC1 and AFE frames. VC2 keeps the recording frame from the base
// fixture, so a switch to VC2 here exercises the main form's switch and not that line's own frame.
class LineFramesTest : public MainFormTest {
 protected:
  // The base set-up has to run first: it registers recording frames for all three lines and stores
  // device type 1. Called last, it would undo both the registrations and the settings made here.
  void SetUp() override {
    MainFormTest::SetUp();
    RegisterMainFrame(LINE_VC1, &NewVC1FrameMain);
    RegisterMainFrame(LINE_AFE, &NewAfeFrameMain);
    StoreSettings(0, 0);
  }
};

TEST_F(LineFramesTest, SelectorSwitchesOnTheNextTickNeverInsideItsHandler) {
  // An empty command line is no developer switch, so the splash opens during Start(). The answerer
  // must therefore exist before Start(), to close that modal form at once.
  _VxCm.CommandLine = L"";
  UiTest::ModalAnswerer splash([](TForm& f) { f.ModalResult = mrOk; });
  TFormMain* f = Start();
  ASSERT_NE(VC1FrameMain, nullptr);
  TVC1FrameMain* vc1 = VC1FrameMain;
  ASSERT_EQ(vc1->ComboBox_DevType->Items->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(vc1->ComboBox_DevType->Items->Strings[i](), BrandText(BRAND_DEVICE_TYPE_0 + i));
  EXPECT_EQ(vc1->ComboBox_DevType->ItemIndex(), 0);
  EXPECT_FALSE(f->Menu_ZEB->Visible());
  EXPECT_FALSE(f->Menu_Parametridafile->Visible());
  EXPECT_EQ(Settings.SerialBaudRate, 57600u);

  // The handler only stores the line and arms the timer; its frame lives
  // on until the handler has returned.
  bool aliveInHandler = false;
  // The real handler is wrapped, so the check runs after it has finished but before the change
  // event returns to the combo box. A frame destroyed at that point would take the combo box with
  // it while its event is still running.
  auto handler = vc1->ComboBox_DevType->OnChange;
  vc1->ComboBox_DevType->OnChange = [&](TObject* s) {
    handler(s);
    aliveInHandler = VC1FrameMain == vc1 && TComponent::IsAlive(vc1);
  };
  UiTest::SelectComboItem(vc1->ComboBox_DevType, 1);
  EXPECT_TRUE(aliveInHandler);
  EXPECT_EQ(VC1FrameMain, vc1);
  EXPECT_TRUE(f->Timer_check->Enabled());
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);

  // Pumping messages lets the armed timer fire; the switch itself happens in that tick.
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(VC1FrameMain, nullptr);
  // The global status bar pointer has to be cleared together with the frame, or it would point to
  // a bar that is gone.
  EXPECT_EQ(_VC1.Stbar, nullptr);
  ASSERT_NE(f->Frame(LINE_VC2), nullptr);
  EXPECT_FALSE(f->Timer_check->Enabled());
  EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceVc2Usb);
  EXPECT_TRUE(f->Menu_Parametridafile->Visible());
  // The new line is in the settings file (the old frame saved on shut-down).
  EXPECT_EQ(SettingsBytes().at(1 + offsetof(SettingsRecord, DeviceType)), 1);
}

TEST_F(LineFramesTest, ChoosingTheActiveLineInTheSelectorDoesNothing) {
  TFormMain* f = Start();
  TVC1FrameMain* vc1 = VC1FrameMain;
  // Item 0 is the line already running. The handler must leave the timer off, and after 30 ms the
  // very same frame object is still there.
  UiTest::SelectComboItem(vc1->ComboBox_DevType, 0);
  EXPECT_FALSE(f->Timer_check->Enabled());
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(VC1FrameMain, vc1);
}

TEST_F(LineFramesTest, ModelItemsOfTheVc1Line) {
  TFormMain* f = Start();
  // The auto-save bit is set beforehand to show that choosing a model changes the model bits and
  // keeps the rest of the byte.
  Settings.Vc1Options = OPT_AUTOSAVE;
  UiTest::ClickMenu(f->Menu_BRASKY);
  EXPECT_EQ(Settings.Vc1Options, OPT_AUTOSAVE | 0x08);
  // The third model is not a VC1 model: only its check mark moves.
  f->Menu_ZEBClick(f->Menu_ZEB);
  EXPECT_EQ(Settings.Vc1Options, OPT_AUTOSAVE | 0x08);
}

TEST_F(LineFramesTest, DeveloperSwitchRightsComeBackAtEveryFrame) {
  // This switch gives all three rights (0x01 + 0x02 + 0x04 = 0x07) and also keeps the splash away.
  _VxCm.CommandLine = L"-Y";
  TFormMain* f = Start();
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x07);
  EXPECT_TRUE(f->Menu_Monitor->Visible());
  EXPECT_TRUE(f->Menu_FlashWrite->Visible());
  EXPECT_FALSE(f->Menu_Terminal->Visible());

  Settings.DeviceType = kDeviceAfe;
  // Called directly, the switch happens at once, without the timer.
  f->SwitchProductLine();
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0x07);
  EXPECT_EQ(_VxCm.BootDeviceFlag, 1);
  EXPECT_TRUE(f->Menu_FlashWrite->Visible());
}

TEST_F(LineFramesTest, WithoutASwitchAFrameClearsTheRights) {
  TFormMain* f = Start();
  // The command line is emptied after Start(), so no splash needs an answer; the AFE frame finds
  // it empty when it starts.
  _VxCm.CommandLine = L"";
  _VxCm.ServiceModeFlags = 0x01;  // as if given by a password
  Settings.DeviceType = kDeviceAfe;
  f->SwitchProductLine();
  ASSERT_NE(AfeFrameMain, nullptr);
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0);
  EXPECT_EQ(_VxCm.BootDeviceFlag, 0);
  EXPECT_FALSE(f->Menu_Monitor->Visible());
  EXPECT_FALSE(f->Menu_FlashWrite->Visible());
  EXPECT_TRUE(f->Menu_ZEB->Visible());
  ASSERT_NE(_AFE.Stbar, nullptr);
  EXPECT_EQ(_AFE.Stbar->cellCount, 7);
}

TEST_F(LineFramesTest, StatusBarFollowsTheCellTableAndAutoSave) {
  TFormMain* f = Start();
  Stbarx* bar = _VC1.Stbar;
  ASSERT_NE(bar, nullptr);
  // Each cell starts two pixels after the end of the one before: 0 + 150 + 2 = 152, 152 + 220 + 2
  // = 374, and so on to 563 + 105 + 2 = 670.
  const int xs[] = {0, 152, 374, 461, 563, 670};  // 150, 220, 85, 100, 105, 20
  ASSERT_EQ(bar->cellCount, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bar->cells[i]->x, xs[i]);
  EXPECT_TRUE(bar->sizeGrip);

  // The auto-save item redraws the bar (the cell's painter shows it).
  TRecordingCanvas rec(1200, 40);
  // The recording canvas is a local, so the bar's own canvas must be put back before the test
  // ends; the bar outlives it.
  TCanvas* own = bar->canvas;
  bar->canvas = &rec;
  const bool was = f->Menu_Autosalva->Checked();
  UiTest::ClickMenu(f->Menu_Autosalva);
  bar->canvas = own;
  EXPECT_NE(f->Menu_Autosalva->Checked(), was);
  EXPECT_EQ((Settings.Vc1Options & OPT_AUTOSAVE) != 0, !was);
  EXPECT_FALSE(rec.OfKind(CanvasOp::Polygon).empty());
}

TEST_F(LineFramesTest, ClosingShutsTheFrameDownAndSaves) {
  TFormMain* f = Start();
  ASSERT_NE(_VC1.Stbar, nullptr);
  f->Width = 820;
  UiTest::ClickMenu(f->Menu_Exit);
  EXPECT_EQ(VC1FrameMain, nullptr);
  EXPECT_EQ(_VC1.Stbar, nullptr);
  SettingsRecord stored;
  const auto bytes = SettingsBytes();
  ASSERT_EQ(bytes.size(), kSettingsFileSize);
  // The record starts at an odd address in the buffer, so it is copied out and not read through a
  // cast pointer.
  std::memcpy(&stored, bytes.data() + 1, sizeof(stored));
  EXPECT_EQ(stored.MainWidth, 820);
  UiTest::ProcessMessages();
  // The closed form is released while messages are pumped, so the fixture must not keep its
  // pointer for TearDown.
  form_ = nullptr;
}

TEST_F(LineFramesTest, LanguageRecaptionsTheMenuAndTheFrame) {
  TFormMain* f = Start();
  UiTest::ClickMenu(f->Menu_Inglese);
  EXPECT_EQ(f->Menu_Comandi->Caption(), L"&Commands");
  EXPECT_EQ(VC1FrameMain->Label_line->Caption(), BrandText(BRAND_DEVICE_TYPE_0));
}

TEST_F(LineFramesTest, AboutBoxShowsReleaseWebAndAddressLines) {
  StoreSettings(1, 0);
  TFormMain* f = Start();
  UiTest::ShellOpenRecorder shell;
  UnicodeString caption, release, web, webLabel, address, ok;
  int logoWidth = 0;
  // The texts are copied into locals while the box is open, because it no longer exists once
  // ClickMenu returns. A failed ASSERT in here leaves just the lambda, and the test goes on.
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* a = dynamic_cast<TForm_AboutBox*>(&form);
    ASSERT_NE(a, nullptr);
    caption = a->Caption();
    release = a->Panel_ver->Caption();
    webLabel = a->Label_sito_internet_str->Caption();
    web = a->Label_sito_internet_dat->Caption();
    address = a->RichEdit_indirizzo_ditta->Text();
    ok = a->BitBtn_ok->Caption();
    logoWidth = a->Image_about->Picture->GetWidth();
    // The link is clicked before OK, which closes the box.
    UiTest::Click(a->Label_sito_internet_dat);
    UiTest::Click(a->BitBtn_ok);
  });
  UiTest::ClickMenu(f->Menu_Ver_Drive);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_EQ(caption, L"Dialog About");
  EXPECT_EQ(release, L"Software release: 4.39.02.02");
  EXPECT_EQ(webLabel, L"Internet Site:");
  EXPECT_EQ(web, BrandText(BRAND_WEB_LINE));
  EXPECT_EQ(address, BrandText(BRAND_ADDRESS_LINE));
  EXPECT_EQ(ok, L"Ok");
  EXPECT_GT(logoWidth, 0);
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], UnicodeString(L"http://") + BrandText(BRAND_WEB_LINE));
  EXPECT_EQ(Form_AboutBox, nullptr);

  // The second and third numbers are padded to two digits and the third is written twice: 1, 2, 3
  // gives 1.02.03.03. A longer number is not cut, so 100 stays 100.
  EXPECT_EQ(SoftwareReleaseText(1, 2, 3), L"1.02.03.03");
  EXPECT_EQ(SoftwareReleaseText(10, 100, 7), L"10.100.07.07");
}

TEST_F(LineFramesTest, MainWindowRenders) {
  StoreSettings(1, 0);
  TFormMain* f = Start();
  UiTest::ProcessMessagesFor(20);
  const char* tmp = std::getenv("FVS_TEST_TMP");
  // The picture goes to the test's private home when the variable is unset or empty.
  const UnicodeString path = (tmp && *tmp ? Utf8ToWide(tmp) : home_) + L"/mainwindow.png";
  ForceDirectories(ExtractFileDir(path));
  ASSERT_TRUE(UiTest::GrabToPng(f, path));
  // A rough check that a real picture was written; its content is not compared.
  EXPECT_GT(FileSize(path), 1000);
}

}  // namespace
