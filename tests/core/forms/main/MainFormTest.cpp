// The main form: start-up in the stored language and line, the language
// switch, the deferred product-line switch, the close query, the model
// and auto-save items and the menu commands forwarded to the frame.
#include "MainFormFixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/Brand.h"
#include "core/Settings.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/Stbar.h"
#include "platform/ui/Printer.h"

namespace {

// Runs the whole start-up once for each stored language byte. Bytes 0 to 3 select their own
// captions, while 4 and 255 fall back to English; the line is VC2 in each round.
TEST_F(MainFormTest, StartsInTheStoredLanguageOnTheStoredLine) {
  struct Case {
    uint8_t lang;
    const wchar_t* archive;
    // A pointer to member lets the table be built before any form exists; f->*c.checked then picks
    // the item from the form of the current round.
    TMenuItem* TFormMain::*checked;
  } cases[] = {
      {0, L"&Archivio Drive", &TFormMain::Menu_Italiano},
      {1, L"&Drive Archive", &TFormMain::Menu_Inglese},
      {2, L"&Archive variateur", &TFormMain::Menu_Francese},
      {3, L"&驱动器档案", &TFormMain::Menu_Cinese},
      // A byte out of range: English, and English ticked.
      {4, L"&Drive Archive", &TFormMain::Menu_Inglese},
      {255, L"&Drive Archive", &TFormMain::Menu_Inglese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The settings must be on disk before Start(), which takes the language and the line from
    // them.
    StoreSettings(c.lang, 1);
    TFormMain* f = Start();
    EXPECT_EQ(f->Menu_ArchivioDrive->Caption(), c.archive);
    EXPECT_TRUE((f->*c.checked)->Checked());
    // Counting the ticks catches a second language left ticked, which the check on the expected
    // item alone would miss.
    int ticked = 0;
    for (TMenuItem* m : {f->Menu_Italiano, f->Menu_Inglese, f->Menu_Francese, f->Menu_Cinese}) ticked += m->Checked();
    EXPECT_EQ(ticked, 1);
    EXPECT_NE(f->Frame(LINE_VC2), nullptr);
    EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceVc2Usb);
    // Each round needs a new form. The pointer is cleared as well, so that nothing deletes this
    // one a second time.
    delete f;
    form_ = nullptr;
  }
}

// The program's first start in a new data folder writes the service
// passwords' file readable by its owner only, whatever the user's umask.
TEST_F(MainFormTest, ANewDataFolderGetsAnOwnerOnlyServiceFile) {
  const char* base = std::getenv("FVS_HOME");
  // Building a std::string from a null pointer is undefined, so the test stops here if the
  // variable is missing.
  ASSERT_NE(base, nullptr);
  const std::string previous = base;
  const std::string fresh = previous + "/new-data-folder";
  // Remains of an earlier run would make this something other than a first start.
  std::filesystem::remove_all(fresh);
  setenv("FVS_HOME", fresh.c_str(), 1);
  // A zero umask removes no permission bits, so the 0600 expected below has to come from the
  // program itself. The old mask is put back right after Start(), since it applies to the whole
  // process.
  const mode_t umaskBefore = umask(0);  // the widest a user may have
  Start();
  umask(umaskBefore);
  const std::string file = fresh + "/" + WideToUtf8(kServiceAccessFileName);
  struct stat st {};
  // The result is kept and judged later, because the folder is removed before the assertions run.
  const int found = stat(file.c_str(), &st);
  // The form, the variable and the folder are all dealt with before the first ASSERT. A failing
  // ASSERT leaves the test at once and would let later tests run with FVS_HOME set to the
  // temporary folder.
  delete form_;
  form_ = nullptr;
  setenv("FVS_HOME", previous.c_str(), 1);
  std::filesystem::remove_all(fresh);
  ASSERT_EQ(found, 0) << file;
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MainFormTest, StoredAfeLineStartsOnVc2OverUsb) {
  // Device type 3 is the AFE line. It is not resumed at start-up: the setting itself is changed to
  // VC2 over USB.
  StoreSettings(1, 3);
  TFormMain* f = Start();
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);
  EXPECT_EQ(f->Frame(LINE_AFE), nullptr);
  ASSERT_NE(f->Frame(LINE_VC2), nullptr);
  // The recording frame logs "start" plus its line number, so "start1" in first place shows that
  // no other line's frame was started before the VC2 one.
  EXPECT_EQ(Log().Calls.front(), "start1");
}

// Takes Start() apart into creation and showing, to look at the state between them: after OnCreate
// there is no frame and no active type, and it is Show() that makes the first switch.
TEST_F(MainFormTest, ActiveDeviceTypeIsNoneUntilTheFirstSwitch) {
  form_ = new TFormMain(Application);
  form_->DoCreate();
  EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceNone);
  EXPECT_EQ(form_->ExistingFrame(), nullptr);
  // The system's printers and the PDF target.
  EXPECT_EQ(_VxCm.PrwDat.PrinterCount, Printer()->GetPrinters().size() + 1);
  form_->Show();
  EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceVc2Usb);
}

TEST_F(MainFormTest, LanguageSwitchRecaptionsEveryMenuAndSavesIt) {
  TFormMain* f = Start();
  // The items are collected once and used for the later languages too, as a language switch gives
  // new captions to the same item objects.
  std::vector<TMenuItem*> items;
  CollectItems(f->MainMenu_Main->Items, items);

  // The English captions as the window shows them.
  const std::vector<std::pair<TMenuItem* TFormMain::*, const wchar_t*>> english = {
      {&TFormMain::Menu_File, L"&File"},
      {&TFormMain::Menu_ArchivioDrive, L"&Drive Archive"},
      {&TFormMain::Menu_Carica_Drive, L"&Load"},
      {&TFormMain::Menu_Salva_Drive, L"&Save"},
      {&TFormMain::Menu_ArchivioMotore, L"&Motor Archive"},
      {&TFormMain::Menu_Carica_Motore, L"&Load"},
      {&TFormMain::Menu_Salva_Motore, L"&Save"},
      {&TFormMain::Menu_Parametridafile, L"&Parameters from file"},
      {&TFormMain::Menu_Exit, L"&Exit"},
      {&TFormMain::Menu_Comandi, L"&Commands"},
      {&TFormMain::Menu_TipoDrive1, L"&Type drive"},
      {&TFormMain::Menu_CaricaDefault, L"&Load the default data"},
      {&TFormMain::Menu_tar_sensor_pos, L"&Pos. Sensor Tuning"},
      {&TFormMain::Menu_Opzioni1, L"&Options"},
      {&TFormMain::Menu_Autosalva, L"&Auto save"},
      {&TFormMain::Menu_FlashWrite, L"&Flash Writing"},
      {&TFormMain::Menu_Password, L"&Password"},
      {&TFormMain::Menu_Printx, L"&Print"},
      {&TFormMain::Menu_AnteprimadiStampa, L"&Print Preview"},
      {&TFormMain::Menu_Stampa, L"&Print"},
      {&TFormMain::Menu_lingua, L"&Language"},
      {&TFormMain::Menu_Italiano, L"&Italian"},
      {&TFormMain::Menu_Inglese, L"&English"},
      {&TFormMain::Menu_Francese, L"&French"},
      {&TFormMain::Menu_Cinese, L"&Chinese"},
      {&TFormMain::Menu_About, L"&About"},
      {&TFormMain::Menu_Monitor, L"&Monitor"},
      {&TFormMain::Menu_MonitorI2t, L"&Monitor i2t"},
      {&TFormMain::Menu_Terminal, L"&Terminal"},
  };
  UiTest::ClickMenu(f->Menu_Inglese);
  for (const auto& [item, text] : english) EXPECT_EQ((f->*item)->Caption(), text);
  // The frame is told the new language as well, not just the menu.
  EXPECT_EQ(Log().LastLanguage, 1u);
  EXPECT_EQ(SettingsBytes().at(1 + offsetof(SettingsRecord, UiLanguage)), 1);

  // Chinese: no item keeps a caption of another language.
  UiTest::ClickMenu(f->Menu_Cinese);
  EXPECT_TRUE(f->Menu_Cinese->Checked());
  EXPECT_FALSE(f->Menu_Inglese->Checked());
  // These items are exempt from the check below, as are the separator lines.
  const std::vector<TMenuItem*> brand = {f->Menu_KELVO, f->Menu_BRASKY, f->Menu_ZEB, f->Menu_Ver_Drive};
  for (TMenuItem* m : items) {
    if (m->IsLine() || std::find(brand.begin(), brand.end(), m) != brand.end()) continue;
    const UnicodeString c = m->Caption();
    ASSERT_FALSE(c.empty()) << WideToUtf8(m->Name());
    EXPECT_EQ(c[0], L'&') << WideToUtf8(m->Name());
    // One character above 0x7F is enough, so a caption may mix Chinese with Latin letters or
    // digits. A caption left behind in plain ASCII, such as "&Load", fails.
    EXPECT_TRUE(std::any_of(c.begin(), c.end(), [](wchar_t ch) { return ch > 0x7F; })) << WideToUtf8(c);
  }
  EXPECT_EQ(SettingsBytes().at(1 + offsetof(SettingsRecord, UiLanguage)), 3);

  // Going on to French and back to Italian shows that captions are replaced from whatever language
  // was set before.
  UiTest::ClickMenu(f->Menu_Francese);
  EXPECT_EQ(f->Menu_File->Caption(), L"&Fichier");
  UiTest::ClickMenu(f->Menu_Italiano);
  EXPECT_EQ(f->Menu_CaricaDefault->Caption(), L"&Carica i dati default");
  EXPECT_EQ(f->Menu_tar_sensor_pos->Caption(), L"&Taratura Sensore Pos.");
}

TEST_F(MainFormTest, SwitchRunsOnTheTimerTickAndReplacesTheFrame) {
  TFormMain* f = Start();
  TMainFrame* vc2 = f->Frame(LINE_VC2);
  ASSERT_NE(vc2, nullptr);
  // Clears what start-up logged, so the list compared below holds the calls of this switch alone.
  Log().Calls.clear();

  // What a selector does: store the line, arm the one-shot timer.
  Settings.DeviceType = kDeviceVc1;
  f->Timer_check->Enabled = true;
  EXPECT_EQ(f->Frame(LINE_VC2), vc2);  // nothing happens inside the handler
  UiTest::ProcessMessagesFor(50);

  EXPECT_EQ(f->Frame(LINE_VC2), nullptr);
  ASSERT_NE(f->Frame(LINE_VC1), nullptr);
  EXPECT_FALSE(f->Timer_check->Enabled());
  EXPECT_EQ(_VxCm.ActiveDeviceType, kDeviceVc1);
  // The order matters: the old frame is shut down while it still exists, then destroyed, and the
  // new one starts after that. Comparing the whole list also shows that each step happens once.
  const std::vector<std::string> expected = {"shutdown", "destroyed", "start0"};
  EXPECT_EQ(Log().Calls, expected);
  // The menu follows the line: the parameter file item goes away on VC1 while the motor archive
  // stays, and on the AFE line the motor archive is hidden too.
  EXPECT_FALSE(f->Menu_Parametridafile->Visible());
  EXPECT_TRUE(f->Menu_ArchivioMotore->Visible());

  // To the AFE line (no selector offers it, but the switch knows it).
  Settings.DeviceType = kDeviceAfe;
  f->Timer_check->Enabled = true;
  UiTest::ProcessMessagesFor(50);
  ASSERT_NE(f->Frame(LINE_AFE), nullptr);
  EXPECT_FALSE(f->Menu_TipoDrive1->Visible());
  EXPECT_FALSE(f->Menu_tar_sensor_pos->Visible());
  EXPECT_FALSE(f->Menu_ArchivioMotore->Visible());
}

// The timer is armed without a change of DeviceType. The tick must still turn the timer off, but
// the frame stays the same object and is asked nothing.
TEST_F(MainFormTest, SwitchToTheActiveLineChangesNothing) {
  TFormMain* f = Start();
  TMainFrame* vc2 = f->Frame(LINE_VC2);
  Log().Calls.clear();
  f->Timer_check->Enabled = true;
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(f->Frame(LINE_VC2), vc2);
  EXPECT_TRUE(Log().Calls.empty());
  EXPECT_FALSE(f->Timer_check->Enabled());
}

TEST_F(MainFormTest, RefusedCloseKeepsRunningAndLeavesTheSettingsFileUntouched) {
  TFormMain* f = Start();
  const std::vector<uint8_t> before = SettingsBytes();
  ASSERT_EQ(before.size(), kSettingsFileSize);
  // The size is changed before the refused close, so a save made too early would show up as a
  // difference in the file's bytes.
  f->Width = 911;
  f->Height = 633;

  // Answer 0 refuses. The recording frame calls its own FrameShutdown only when the answer is 2,
  // which is why no shutdown is counted here.
  Log().CanCloseAnswer = 0;
  UiTest::CloseFromFrame(f);
  UiTest::ProcessMessages();
  // This is an ASSERT because the lines after it use the form.
  ASSERT_TRUE(TComponent::IsAlive(f));
  EXPECT_TRUE(f->Visible());
  EXPECT_NE(f->Frame(LINE_VC2), nullptr);
  EXPECT_EQ(Log().Count("shutdown"), 0);
  EXPECT_EQ(SettingsBytes(), before);

  // Agreeing: the frame is shut down and destroyed, then the window size
  // and the settings are saved.
  Log().CanCloseAnswer = 2;
  UiTest::ClickMenu(f->Menu_Exit);
  // FrameCanClose has already shut the frame down when it agrees, so a count of one shows that the
  // main form does not do it a second time.
  EXPECT_EQ(Log().Count("shutdown"), 1);
  EXPECT_EQ(Log().Count("destroyed"), 1);
  const std::vector<uint8_t> after = SettingsBytes();
  ASSERT_EQ(after.size(), kSettingsFileSize);
  SettingsRecord stored;
  std::memcpy(&stored, after.data() + 1, sizeof(stored));
  EXPECT_EQ(stored.MainWidth, 911);
  EXPECT_EQ(stored.MainHeight, 633);
  UiTest::ProcessMessages();
  EXPECT_FALSE(TComponent::IsAlive(f));  // released once closed
  // The form is gone, so the pointer must not reach TearDown.
  form_ = nullptr;
}

TEST_F(MainFormTest, WindowSizeComesFromTheSettings) {
  // Loading first keeps the other fields as stored; SaveSettings writes the global record, not
  // just the size.
  LoadSettings();
  Settings.MainWidth = 1000;
  Settings.MainHeight = 700;
  ASSERT_TRUE(SaveSettings());
  TFormMain* f = Start();
  EXPECT_EQ(f->Width(), 1000);
  EXPECT_EQ(f->Height(), 700);
}

// A command line and whether the splash has to appear with it.
struct SplashCase {
  const wchar_t* commandLine;
  bool splash;
};

TEST_F(MainFormTest, OnlyAnExactDeveloperSwitchSuppressesTheSplash) {
  // The whole command line must equal the switch. An extra word, a lower-case letter or a trailing
  // space makes it an ordinary start, and the splash is shown.
  const SplashCase cases[] = {{L"-W", false}, {L"-Y", false}, {L"", true},
                              {L"-W x", true}, {L"-w", true},  {L"-Y ", true}};
  for (const SplashCase& c : cases) {
    _VxCm.CommandLine = c.commandLine;
    int splashes = 0;
    // Answers the splash at once, so that no round waits for its timer. The cast makes sure that
    // only splash forms are counted.
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_ImgLogox*>(&form)) ++splashes;
      form.ModalResult = mrOk;
    });
    form_ = new TFormMain(Application);
    // The form is created but not shown: the splash belongs to OnCreate, and no frame is needed
    // here.
    form_->DoCreate();
    EXPECT_EQ(splashes, c.splash ? 1 : 0) << WideToUtf8(c.commandLine);
    // The global pointer must be cleared when the splash goes, or the next round would find a
    // stale one.
    EXPECT_EQ(Form_ImgLogox, nullptr);
    delete form_;
    form_ = nullptr;
  }
}

TEST_F(MainFormTest, SplashClosesItselfAndShowsTheLogo) {
  // There is no matching delete, because the splash frees itself after closing.
  auto* splash = new TForm_ImgLogox(Application);
  EXPECT_EQ(splash->Timer_check->Interval(), 2000u);
  EXPECT_FALSE(splash->Timer_check->Enabled());
  // Its timer, not a hook, closes it.
  splash->ShowModal();
  // The splash is still alive when ShowModal returns and is freed once messages are pumped, so the
  // picture has to be read before that.
  EXPECT_GT(splash->Image_about->Picture->GetWidth(), 0);
  UiTest::ProcessMessages();
  EXPECT_FALSE(TComponent::IsAlive(splash));  // freed on close
}

TEST_F(MainFormTest, ModelItemsSetTheLineOptionByteAndSave) {
  TFormMain* f = Start();  // VC2
  Settings.DriveOptions = static_cast<uint8_t>(OPT_AUTOSAVE | 0x00);
  Log().Calls.clear();
  UiTest::ClickMenu(f->Menu_BRASKY);
  // The model takes up only the masked bits of the option byte, so the auto-save bit next to it
  // must survive the click.
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x08);
  EXPECT_EQ(Settings.DriveOptions & OPT_AUTOSAVE, OPT_AUTOSAVE);
  EXPECT_TRUE(f->Menu_BRASKY->Checked());
  EXPECT_EQ(Log().Calls, (std::vector<std::string>{"model", "reload"}));
  EXPECT_EQ(SettingsBytes().at(1 + offsetof(SettingsRecord, DriveOptions)) & OPT_MODEL_MASK, 0x08);

  Log().Calls.clear();
  UiTest::ClickMenu(f->Menu_ZEB);
  // The new model replaces the old one: 0x08 becomes 0x10, where merely setting the bit would give
  // 0x18.
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);
  // Choosing the third model asks the frame for one more step, the reset of the analog reference
  // block, after the page is reloaded.
  EXPECT_EQ(Log().Calls, (std::vector<std::string>{"model", "reload", "analogref"}));
  EXPECT_TRUE(f->Menu_ZEB->Checked());
  EXPECT_FALSE(f->Menu_BRASKY->Checked());
}

TEST_F(MainFormTest, ModelItemsOnTheAfeLineOnlyCheckAndSave) {
  // The AFE line cannot be reached by storing it, since start-up would turn it into VC2. The test
  // starts on VC1 and switches afterwards.
  StoreSettings(0, 0);
  TFormMain* f = Start();
  Settings.DeviceType = kDeviceAfe;
  f->SwitchProductLine();
  ASSERT_NE(f->Frame(LINE_AFE), nullptr);
  // Both option bytes are remembered, because the AFE line must not write its model into either of
  // the other lines' bytes.
  const uint8_t vc1 = Settings.Vc1Options, vc2 = Settings.DriveOptions;
  Log().Calls.clear();
  f->Menu_BRASKYClick(f->Menu_BRASKY);
  f->Menu_ZEBClick(f->Menu_ZEB);
  EXPECT_EQ(Settings.Vc1Options, vc1);
  EXPECT_EQ(Settings.DriveOptions, vc2);
  EXPECT_TRUE(f->Menu_ZEB->Checked());
  EXPECT_TRUE(Log().Calls.empty());
  EXPECT_EQ(SettingsBytes().at(1 + offsetof(SettingsRecord, DeviceType)), 3);
}

TEST_F(MainFormTest, ThirdModelIsNotChosenWhileADriveIsConnected) {
  TFormMain* f = Start();
  Settings.DriveOptions = 0x08;
  // The option byte and the tick are set by hand to the same model, so the refused choice has a
  // consistent state to keep.
  f->Menu_BRASKY->Checked = true;
  // Bit 0x01 of the first link flag marks the drive as connected. With it set the choice is
  // refused and the model stays 0x08; once it is cleared, the same call changes it to 0x10.
  _VxCm._DrvAfeCm._Comx.LinkFlags[0] = 0x01;
  f->SelectModelZeb();
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x08);
  _VxCm._DrvAfeCm._Comx.LinkFlags[0] = 0x00;
  f->SelectModelZeb();
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);
  EXPECT_TRUE(f->Menu_ZEB->Checked());
}

TEST_F(MainFormTest, AutoSaveTogglesTheLineOptionButNotOnTheAfeLine) {
  TFormMain* f = Start();  // VC2
  Settings.DriveOptions = 0;
  // The handler toggles, so the tick and the option bit have to start out equal; two calls then
  // lead from 0 to OPT_AUTOSAVE and back to 0.
  f->Menu_Autosalva->Checked = false;
  f->Menu_AutosalvaClick(f->Menu_Autosalva);
  EXPECT_TRUE(f->Menu_Autosalva->Checked());
  EXPECT_EQ(Settings.DriveOptions, OPT_AUTOSAVE);
  f->Menu_AutosalvaClick(f->Menu_Autosalva);
  EXPECT_EQ(Settings.DriveOptions, 0);

  Settings.DeviceType = kDeviceAfe;
  f->SwitchProductLine();
  // On the AFE line the handler leaves both the tick and the VC2 option byte as they were.
  f->Menu_Autosalva->Checked = true;
  const uint8_t vc2 = Settings.DriveOptions;
  f->Menu_AutosalvaClick(f->Menu_Autosalva);
  EXPECT_TRUE(f->Menu_Autosalva->Checked());
  EXPECT_EQ(Settings.DriveOptions, vc2);
}

TEST_F(MainFormTest, MenuCommandsReachOnlyTheLinesThatHaveThem) {
  TFormMain* f = Start();  // VC2
  f->Menu_Carica_MotoreClick(f->Menu_Carica_Motore);
  f->Menu_Carica_DriveClick(f->Menu_Carica_Drive);
  EXPECT_EQ(Log().Count("loadmotor"), 1);
  EXPECT_EQ(Log().Count("loaddrive"), 1);
  f->Menu_ParametridafileClick(f->Menu_Parametridafile);
  EXPECT_EQ(Log().Count("dictionary"), 1);
  // The menu command opens the dictionary without a file, so no path is left pending.
  EXPECT_TRUE(_VxCm._DrvAfeCm.Vc2PendingFilePath.empty());

  Settings.DeviceType = kDeviceAfe;
  f->SwitchProductLine();
  Log().Calls.clear();
  f->Menu_ParametridafileClick(f->Menu_Parametridafile);  // no VC2 frame: path only
  Vc2OpenFileRequest(L"/tmp/x.cdi");
  // Without a VC2 frame the request is kept as a pending path, and no frame is asked to show the
  // dictionary.
  EXPECT_EQ(_VxCm._DrvAfeCm.Vc2PendingFilePath, L"/tmp/x.cdi");
  EXPECT_EQ(Log().Count("dictionary"), 0);

  // The firmware window gets the path whichever line asks.
  static int shown = 0;
  // The counter is static, so the lambda can use it without a capture.
  g_MainFormServices.ShowFlashRx = [] { ++shown; };
  ShowFlashForm(L"/tmp/fw.cdx");
  f->Menu_FlashWriteClick(f->Menu_FlashWrite);
  // The services are global, so the hook is taken out before later tests could run into it.
  g_MainFormServices.ShowFlashRx = nullptr;
  EXPECT_EQ(shown, 2);
  // The menu item opens the window with no file and so clears the path that ShowFlashForm passed
  // just before.
  EXPECT_TRUE(_VxCm._DrvAfeCm._Comx._ComCtrl.FirmwarePath.empty());
}

TEST_F(MainFormTest, FailedSettingsWriteIsReported) {
  TFormMain* f = Start();
  UiTest::MessageBoxRecorder boxes;
  const UnicodeString saved = _VxCm.SettingsFilePath;
  // No folder can be created under /proc, so the write fails even for a privileged user.
  _VxCm.SettingsFilePath = L"/proc/no-such-dir/set_dat.dat";
  UiTest::ClickMenu(f->Menu_Inglese);
  // The path is restored before the first ASSERT, which could otherwise leave the test with the
  // unusable one still set.
  _VxCm.SettingsFilePath = saved;
  ASSERT_EQ(boxes.Count(), 1);
  // The test starts in Italian, so the English text shows that the new language is already in
  // force when the save fails.
  EXPECT_NE(boxes.Last().Text.find(L"The file could not be written!"), UnicodeString::npos);
  EXPECT_EQ(boxes.Last().Caption, L"Attention");
}

TEST_F(MainFormTest, DeviceTypeItemsDrawGlyphAndBrandText) {
  TRecordingCanvas rec(300, 40);
  // No item (nothing chosen, or out of range): the row is only cleared,
  // so no glyph drawn there before stays.
  DrawDeviceTypeComboItem(&rec, TRect(10, 0, 200, 20), -1);
  DrawDeviceTypeComboItem(&rec, TRect(10, 0, 200, 20), 4);
  // One cleared row for each of the two calls.
  EXPECT_EQ(rec.OfKind(CanvasOp::FillRect).size(), 2u);
  EXPECT_TRUE(rec.OfKind(CanvasOp::Draw).empty());
  EXPECT_TRUE(rec.OfKind(CanvasOp::TextRect).empty());
  rec.Ops.clear();

  DrawDeviceTypeComboItem(&rec, TRect(10, 0, 200, 20), 1);
  ASSERT_FALSE(rec.Ops.empty());
  EXPECT_EQ(rec.Ops[0].kind, CanvasOp::FillRect);  // the row cleared before the glyph
  const auto draws = rec.OfKind(CanvasOp::Draw);
  ASSERT_EQ(draws.size(), 1u);
  // The glyph area is 18 wide and 20 high: 10 + (18 - 16) / 2 = 11 across and (20 - 16) / 2 = 2
  // down.
  EXPECT_EQ(draws[0].args[0], 11);  // 16-pixel glyph centred in 10..28
  EXPECT_EQ(draws[0].args[1], 2);
  std::vector<CanvasOp> texts = rec.OfKind(CanvasOp::TextRect);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, BrandText(BRAND_DEVICE_TYPE_0 + 1));
  EXPECT_EQ(texts[0].args[4], 29);  // left-aligned one pixel inside 28..200
}

}  // namespace
