// Nothing is lost on a failed write. Each kind of file the program writes
// (drive and motor data of the three lines, cam, factor, capture and scope
// configuration, firmware container, the parameter list and the
// oscilloscope's picture printed to a PDF file, settings) is saved the way the
// program saves it (the entry the frame's button calls, the window's button
// or menu, a page of the offline window, the main menu), its file dialog
// answered, onto a full file system and into a read-only folder: each time
// the program's failed-write message shows, the old file is byte-equal to
// before and no partial or temporary file is left; a save under a new name
// leaves no file. The program started on a full or read-only data folder
// names it once and leaves no empty settings or list file behind. The
// folders are on a small tmpfs of a private namespace (SmallFileSystem.h).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "cam/Vc2camx.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "flash/DevFlashFile.h"
#include "flash/FirmwareKeys.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "platform/sys/Files.h"
#include "platform/ui/Printer.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "tests/flash/FlashFixture.h"
#include "tests/support/DialogNames.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support_wiring/MainFormHost.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/pages/control/Vc2FactorPages.h"

namespace {

const wchar_t* const kWriteFailed = L"Impossibile scrivere il file!";

// The S-record helpers of the flash fixture, reached without its set-up.
struct SRec : FlashTest {
  using FlashTest::ApplicationImageText;
  using FlashTest::ReadBytes;
  using FlashTest::WriteText;
};

// A full file system, a read-only folder, or a file its user made
// read-only (chmod 0444, seen only by an ordinary user: OrdinaryUser.h).
enum class Fault { Full, ReadOnly, ReadOnlyFile };

class SaveFailTest;

// One kind of file: the old file's name and a new name (none: the file has
// a fixed name), the command line it needs, what the folder needs first,
// the save the program makes, and the message it gives.
struct Kind {
  const char* Name;
  const wchar_t* OldFile;
  const wchar_t* NewFile;
  const wchar_t* CommandLine;
  void (*Prepare)(SaveFailTest&, const UnicodeString& dir);
  void (*Save)(SaveFailTest&, const UnicodeString& path);
  bool InHome;  // the file lives in the home folder itself
  // The window loads the file again on its own (the developer switch
  // converts each S-record load), so the message may show more than once.
  bool EachLoad = false;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.Name; }

class SaveFailTest : public MainFormHostTest {
 protected:
  void TearDown() override {
    UiTest::SetDialogHook({});
    Printer()->ClearPdfOutput();
    Printer()->IgnoreSystemPrinters(false);
    DeleteMainForm();
    DeveloperMode = 0;
    wiring_.reset();
    GlobvarDone();
  }

 public:
  // The program started as a user starts it (Italian), the splash closed.
  void Start(const UnicodeString& commandLine) {
    LoadSettings();
    Settings.UiLanguage = 0;
    ASSERT_TRUE(SaveSettings());
    _VxCm.CommandLine = commandLine;
    UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
    CreateMainForm();
    UiTest::ProcessMessages();
  }
  std::set<std::string> Names(const UnicodeString& dir) const {
    std::set<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(WideToUtf8(dir))) n.insert(e.path().filename());
    return n;
  }

  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  UiTest::MessageBoxRecorder* boxes = nullptr;
};

std::string Joined(const std::vector<UnicodeString>& texts) {
  std::string all;
  for (const UnicodeString& t : texts) all += "\n  " + WideToUtf8(t);
  return all;
}

// ---------------------------------------------------------------- kinds

// An application image for 0xFFF80000 (a firmware header, then data) as
// fw.mot and fw2.mot, and the key file: the firmware window opened with the
// developer switch turns each into a container beside it.
void PrepareFirmware(SaveFailTest&, const UnicodeString& dir) {
  uint8_t container[16], firmware[16];
  flashtest::RandomKey(container);
  flashtest::RandomKey(firmware);
  flashtest::WriteFirmwareKeyFile(container, firmware);
  const std::string text = SRec::ApplicationImageText();
  SRec::WriteText(dir + L"/fw.mot", text);
  SRec::WriteText(dir + L"/fw2.mot", text);
}

// The firmware window from the main menu, its load button answered with the
// S-record file whose container is `path`.
void SaveFirmware(SaveFailTest& t, const UnicodeString& path) {
  t.names.push_back(ChangeFileExt(path, L".mot"));
  UiTest::ModalAnswerer answer([](TForm& f) {
    auto* w = dynamic_cast<TDevForm_FlashRX*>(&f);
    if (!w) return;
    UiTest::Click(w->BitBtn_load);
    UiTest::Click(w->BitBtn_exit);
  });
  UiTest::ClickMenu(FormMain->Menu_FlashWrite);
}

// The cam editor as the cam page's button opens it, saved with its button.
void SaveCam(SaveFailTest& t, const UnicodeString& path) {
  t.names.push_back(path);
  int shown = 0;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto* e = dynamic_cast<TVC2Form_Camx*>(&f);
    if (!e) return;
    if (shown++ == 0) UiTest::Click(e->BitBtn_save);
    e->ModalResult = mrOk;
  });
  Vc2OpenCamEditor(0);
  EXPECT_EQ(shown, 1);
}

// The oscilloscope window from the entry the frame's button calls (the
// button itself waits for a drive): `save` runs in it.
void InOscilloscope(SaveFailTest& t, const UnicodeString& path, void (*save)(TForm_Oscx&)) {
  t.names.push_back(path);
  ASSERT_NE(g_Vc2FrameServices.Tools.ShowOscilloscope, nullptr);
  g_Vc2FrameServices.Tools.ShowOscilloscope();
  UiTest::ProcessMessages();
  ASSERT_NE(Form_Oscx, nullptr);
  save(*Form_Oscx);
  OscxCloseWindow();
}

void SaveCapture(SaveFailTest& t, const UnicodeString& path) {
  InOscilloscope(t, path, [](TForm_Oscx& w) {
    // A short capture in the chart, as the drive's samples leave it.
    for (int i = 0; i < 50; ++i) {
      const double v[4] = {double(i), -double(i), 0.5 * i, 1.0};
      w.Chart->TimeView->AddSample(v);
    }
    UiTest::Click(w.BitBtn_save);
  });
}

void SaveScopeConfiguration(SaveFailTest& t, const UnicodeString& path) {
  InOscilloscope(t, path, [](TForm_Oscx& w) { UiTest::ClickMenu(w.Menu_ConfigSave); });
}

// The offline drive window from the frame's default-data button: `save`
// runs in it, then it is closed.
void InOfflineWindow(SaveFailTest& t, const UnicodeString& path, void (*save)(TOfflineDataForm&)) {
  t.names.push_back(path);
  int shown = 0;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto* w = dynamic_cast<TOfflineDataForm*>(&f);
    if (!w) return;
    if (shown++ == 0) save(*w);
    w->ModalResult = mrOk;
  });
  UiTest::Click(VC2FrameMain->BitBtn_open_dati_drive_def);
  UiTest::ProcessMessages();
  EXPECT_EQ(shown, 1);
}

// The factor page of the offline data, from the window's tree.
void SaveFactors(SaveFailTest& t, const UnicodeString& path) {
  InOfflineWindow(t, path, [](TOfflineDataForm& w) {
    TTreeNode* node = nullptr;
    for (TTreeNode* n = w.TreeView_menu->Items->GetFirstNode(); n && !node; n = n->GetNext())
      if (n->Text() == L"Fattori") node = n;
    ASSERT_NE(node, nullptr);
    UiTest::SelectTreeNode(w.TreeView_menu, node);
    UiTest::ProcessMessages();
    TFactorPageFrame* page = Vc2FactorPageOf(1);
    ASSERT_NE(page, nullptr);
    UiTest::Click(page->BitBtn_save);
  });
}

// Prints go to the PDF target, whose file the print asks for: no system
// printer stands in the way.
void ToPdfTarget() {
  Printer()->IgnoreSystemPrinters(true);
  Printer()->ClearPdfOutput();
}

// The page-range dialog, when `f` is it, answered with all pages.
bool PrintAllPages(TForm& f) {
  auto* range = dynamic_cast<TForm_printer_data*>(&f);
  if (!range) return false;
  UiTest::Click(range->RadioButton_pages_all);
  UiTest::Click(range->BitBtn_print);
  return true;
}

// The parameter list of the drive data in the offline window (the frame's
// own print button waits for a drive): its print button, the selection
// dialog's print button, all pages in the page-range dialog.
void PrintList(SaveFailTest& t, const UnicodeString& path) {
  ToPdfTarget();
  InOfflineWindow(t, path, [](TOfflineDataForm& w) {
    int ranges = 0;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) UiTest::Click(sel->BitBtn_print);
      if (PrintAllPages(f)) ++ranges;
    });
    ASSERT_NE(w.BitBtn_print, nullptr);
    UiTest::Click(w.BitBtn_print);
    EXPECT_EQ(ranges, 1);
  });
}

// The same list printed from the preview window's print button; the
// preview stays open after the failure and is closed with its button.
void PrintFromPreview(SaveFailTest& t, const UnicodeString& path) {
  ToPdfTarget();
  InOfflineWindow(t, path, [](TOfflineDataForm& w) {
    int previews = 0;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) UiTest::Click(sel->BitBtn_preview);
      if (auto* preview = dynamic_cast<TForm_print_preview*>(&f)) {
        ++previews;
        UiTest::Click(preview->BitBtn_print);
        EXPECT_TRUE(preview->Visible());
        UiTest::Click(preview->BitBtn_close);
      }
      PrintAllPages(f);
    });
    ASSERT_NE(w.BitBtn_preview, nullptr);
    UiTest::Click(w.BitBtn_preview);
    EXPECT_EQ(previews, 1);
  });
}

// The oscilloscope's picture of a short capture from its print button.
void PrintChart(SaveFailTest& t, const UnicodeString& path) {
  ToPdfTarget();
  InOscilloscope(t, path, [](TForm_Oscx& w) {
    for (int i = 0; i < 50; ++i) {
      const double v[4] = {double(i), -double(i), 0.5 * i, 1.0};
      w.Chart->TimeView->AddSample(v);
    }
    int settings = 0;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      if (auto* d = dynamic_cast<TForm_Oscx_Set_Print*>(&f)) {
        ++settings;
        UiTest::Click(d->BitBtn_print);
      }
    });
    UiTest::Click(w.BitBtn_print);
    EXPECT_EQ(settings, 1);
  });
}

void SaveThroughDialog(SaveFailTest& t, const UnicodeString& path, void (*save)()) {
  t.names.push_back(path);
  ASSERT_NE(save, nullptr);
  save();
}

const Kind kKinds[] = {
    {"Vc2Drive", L"old.ivt", L"new.ivt", L"", nullptr,
     [](SaveFailTest& t, const UnicodeString& p) { SaveThroughDialog(t, p, g_Vc2FrameServices.Files.SaveDriveFile); },
     false},
    {"Vc2Motor", L"old.mot", L"new.mot", L"", nullptr,
     [](SaveFailTest& t, const UnicodeString& p) { SaveThroughDialog(t, p, g_Vc2FrameServices.Files.SaveMotorFile); },
     false},
    {"Vc1Drive", L"old.ivt", L"new.ivt", L"", nullptr,
     [](SaveFailTest& t, const UnicodeString& p) { SaveThroughDialog(t, p, g_Vc1FrameServices.Files.SaveDriveFile); },
     false},
    {"Vc1Motor", L"old.mot", L"new.mot", L"", nullptr,
     [](SaveFailTest& t, const UnicodeString& p) { SaveThroughDialog(t, p, g_Vc1FrameServices.Files.SaveMotorFile); },
     false},
    {"AfeDrive", L"old.ivt", L"new.ivt", L"", nullptr,
     [](SaveFailTest& t, const UnicodeString& p) { SaveThroughDialog(t, p, g_AfeFrameServices.SaveDataFile); },
     false},
    {"Cam", L"old.cam", L"new.cam", L"", nullptr, &SaveCam, false},
    {"Factor", L"old.ftl", L"new.ftl", L"", nullptr, &SaveFactors, false},
    {"Capture", L"old.dmg", L"new.dmg", L"", nullptr, &SaveCapture, false},
    {"ScopeConfiguration", L"old.scf", L"new.scf", L"", nullptr, &SaveScopeConfiguration, false},
    {"Firmware", L"fw.cdx", L"fw2.cdx", L"-W", &PrepareFirmware, &SaveFirmware, false, true},
    {"PrintList", L"list.pdf", L"new.pdf", L"", nullptr, &PrintList, false},
    {"PrintFromPreview", L"list.pdf", L"new.pdf", L"", nullptr, &PrintFromPreview, false},
    {"PrintChart", L"chart.pdf", L"new.pdf", L"", nullptr, &PrintChart, false},
    {"Settings", L"set_dat.dat", nullptr, L"", nullptr,
     [](SaveFailTest&, const UnicodeString&) { UiTest::ClickMenu(FormMain->Menu_Italiano); }, true},
};

class SaveFailTable : public SaveFailTest, public ::testing::WithParamInterface<std::tuple<Kind, Fault>> {};

TEST_P(SaveFailTable, TheMessageShowsAndTheOldFileStaysWhole) {
  const Kind& kind = std::get<0>(GetParam());
  const Fault fault = std::get<1>(GetParam());
  if (!(fault == Fault::ReadOnlyFile ? ordinaryuser::RunAsOrdinaryUser() : smallfs::RunInside())) return;
  ASSERT_NO_FATAL_FAILURE(Start(kind.CommandLine));
  UiTest::MessageBoxRecorder recorder;
  boxes = &recorder;
  AnswerDialogsFrom(names, titles);
  const UnicodeString dir = kind.InHome ? home_ : home_ + L"/data";
  ASSERT_TRUE(ForceDirectories(dir));
  if (kind.Prepare) {
    ASSERT_NO_FATAL_FAILURE(kind.Prepare(*this, dir));
  }
  const UnicodeString old = dir + L"/" + kind.OldFile;
  if (!kind.InHome) {
    std::vector<uint8_t> mine(300);
    for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(WriteWholeFile(old, mine.data(), mine.size()));
  }
  const std::vector<uint8_t> before = SRec::ReadBytes(old);
  ASSERT_FALSE(before.empty());

  std::string filler;
  if (fault == Fault::Full)
    filler = smallfs::Fill(smallfs::MountPoint());
  else if (fault == Fault::ReadOnly)
    ASSERT_NO_FATAL_FAILURE(smallfs::ReadOnly(WideToUtf8(dir)));
  else
    ASSERT_EQ(chmod(WideToUtf8(old).c_str(), 0444), 0);
  const std::set<std::string> listed = Names(dir);

  std::vector<UnicodeString> targets{old};
  // A new file in a folder that takes files is written.
  if (kind.NewFile && fault != Fault::ReadOnlyFile) targets.push_back(dir + L"/" + kind.NewFile);
  for (const UnicodeString& target : targets) {
    SCOPED_TRACE(WideToUtf8(target));
    recorder.Clear();
    kind.Save(*this, target);
    UiTest::ProcessMessages();
    const std::vector<UnicodeString> texts = recorder.Texts();
    const UnicodeString want = kind.InHome ? UnicodeString(kWriteFailed) + L"\n" + target : kWriteFailed;
    const auto shown = std::count(texts.begin(), texts.end(), want);
    if (kind.EachLoad)
      EXPECT_GE(shown, 1) << "messages: " << Joined(texts);
    else
      EXPECT_EQ(shown, 1) << "messages: " << Joined(texts);
    EXPECT_TRUE(names.empty()) << "the file dialog was not asked";
    names.clear();
  }

  if (fault == Fault::Full)
    smallfs::Free(filler);
  else if (fault == Fault::ReadOnly)
    smallfs::Writable(WideToUtf8(dir));
  EXPECT_EQ(SRec::ReadBytes(old), before);
  EXPECT_EQ(Names(dir), listed);
  boxes = nullptr;
}

std::string FaultName(Fault f) {
  return f == Fault::Full ? "Full" : f == Fault::ReadOnly ? "ReadOnly" : "ReadOnlyFile";
}

std::string KindName(const ::testing::TestParamInfo<std::tuple<Kind, Fault>>& info) {
  return std::string(std::get<0>(info.param).Name) + FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SaveFailTable,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(Fault::Full, Fault::ReadOnly, Fault::ReadOnlyFile)),
                         KindName);

// ---------------------------------------------------------------- start-up

class StartUpTable : public SaveFailTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(StartUpTable, AnUnwritableDataFolderIsNamedOnceAndNothingEmptyIsLeft) {
  if (!smallfs::RunInside()) return;
  // The home of a first start: nothing in it yet.
  for (const auto& e : std::filesystem::directory_iterator(WideToUtf8(home_)))
    std::filesystem::remove_all(e.path());
  std::string filler;
  if (GetParam() == Fault::Full)
    filler = smallfs::Fill(smallfs::MountPoint());
  else
    ASSERT_NO_FATAL_FAILURE(smallfs::ReadOnly(WideToUtf8(home_)));
  const std::set<std::string> listed = Names(home_);

  UiTest::MessageBoxRecorder recorder;
  UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
  CreateMainForm();
  UiTest::ProcessMessages();
  ASSERT_NE(FormMain, nullptr);
  ASSERT_EQ(recorder.Count(), 1);
  const UnicodeString text = recorder.Last().Text;
  const UnicodeString head = Settings.UiLanguage == 0 ? L"Impossibile scrivere i dati del programma in:\n"
                                                      : L"The program's data cannot be written to:\n";
  EXPECT_EQ(text.substr(0, head.size() + home_.size()), head + home_);
  // It runs on its defaults.
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);
  EXPECT_EQ(Settings.SerialBaudRate, 57600u);
  // No file at all: only the data folders (empty) may have been made.
  for (const std::string& n : Names(home_)) {
    if (listed.count(n)) continue;
    EXPECT_TRUE(n == "Inverter" || n == "Motor") << n;
    EXPECT_TRUE(std::filesystem::is_empty(WideToUtf8(home_) + "/" + n)) << n;
  }
  EXPECT_FALSE(FileExists(home_ + L"/set_dat.dat"));
  EXPECT_FALSE(FileExists(home_ + L"/AfeListStr.dat"));

  if (GetParam() == Fault::Full)
    smallfs::Free(filler);
  else
    smallfs::Writable(WideToUtf8(home_));
}

INSTANTIATE_TEST_SUITE_P(Start, StartUpTable, ::testing::Values(Fault::Full, Fault::ReadOnly),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           return std::string(info.param == Fault::Full ? "Full" : "ReadOnly");
                         });

// A settings file its user made read-only, on each line: the start names
// it once (the line the file holds, or the AFE line chosen with the main
// form's switch after the start, which names it no more), the program runs
// on, and the file stays as it was.
struct ReadOnlySettingsLine {
  const char* name;
  uint8_t deviceType;
};
void PrintTo(const ReadOnlySettingsLine& l, std::ostream* os) { *os << l.name; }

class ReadOnlySettingsTable : public SaveFailTest, public ::testing::WithParamInterface<ReadOnlySettingsLine> {};

TEST_P(ReadOnlySettingsTable, AReadOnlySettingsFileIsNamedOnceAtStartAndKept) {
  if (!ordinaryuser::RunAsOrdinaryUser()) return;
  const uint8_t deviceType = GetParam().deviceType;
  LoadSettings();
  Settings.UiLanguage = 0;
  if (deviceType != kDeviceAfe) Settings.DeviceType = deviceType;
  ASSERT_TRUE(SaveSettings());
  const UnicodeString file = home_ + L"/set_dat.dat";
  const std::vector<uint8_t> before = SRec::ReadBytes(file);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(chmod(WideToUtf8(file).c_str(), 0444), 0);

  UiTest::MessageBoxRecorder recorder;
  UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
  CreateMainForm();
  UiTest::ProcessMessages();
  ASSERT_NE(FormMain, nullptr);
  if (deviceType == kDeviceAfe) {
    Settings.DeviceType = deviceType;
    FormMain->Timer_check->Enabled = true;
  }
  const MainFrameLine line = LineOfDeviceType(deviceType);
  ASSERT_TRUE(PumpUntil([&] { return FormMain->Frame(line) != nullptr; }, 10000));
  // The line's first timers.
  UiTest::ProcessMessagesFor(500);
  ASSERT_EQ(recorder.Count(), 1) << Joined(recorder.Texts());
  const UnicodeString head = L"Impossibile scrivere i dati del programma in:\n" + file + L"\n";
  EXPECT_EQ(recorder.Texts().front().substr(0, head.size()), head);
  EXPECT_EQ(SRec::ReadBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadOnlySettingsTable,
                         ::testing::Values(ReadOnlySettingsLine{"Vc1", kDeviceVc1},
                                           ReadOnlySettingsLine{"Vc2Usb", kDeviceVc2Usb},
                                           ReadOnlySettingsLine{"Afe", kDeviceAfe}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- left by a kill

// A file as a program killed in the middle of a save leaves it, some
// minutes ago.
void LeaveCutFile(const UnicodeString& path) { killedwriter::Leave(WideToUtf8(path), std::chrono::minutes(5)); }

// What a killed program left goes the next time the program writes into
// that folder: the home's at the start (its check that the folder takes a
// file), a data folder's at the next save there. A user's own files stay,
// however they are named (like temporary files, like what earlier writers
// made), and so does the data file.
TEST_F(SaveFailTest, WhatAKilledSaveLeftGoesWithTheNextWriteIntoItsFolder) {
  const pid_t gone = killedwriter::EndedProcessId();
  const std::wstring goneText = std::to_wstring(gone);
  const UnicodeString data = home_ + L"/data";
  ASSERT_TRUE(ForceDirectories(data));
  const std::vector<UnicodeString> inHome = {home_ + L"/" + Utf8ToWide(killedwriter::NewFileName(gone, 0)),
                                             home_ + L"/" + Utf8ToWide(killedwriter::NewFileName(gone, 1))};
  const UnicodeString inData = data + L"/" + Utf8ToWide(killedwriter::NewFileName(gone, 3));
  std::vector<UnicodeString> users;
  for (const UnicodeString& dir : {home_, data})
    for (const UnicodeString& name :
         {UnicodeString(L"notes.tmp"), UnicodeString(L"x.tmp"), UnicodeString(L"params.1.tmp"),
          UnicodeString(L"params.1-2.tmp"), L"x.ivt." + goneText + L"-3.tmp", L"set_dat.dat." + goneText + L"-0.tmp"})
      users.push_back(dir + L"/" + name);
  LoadSettings();
  Settings.UiLanguage = 0;
  ASSERT_TRUE(SaveSettings());
  for (const UnicodeString& p : inHome) LeaveCutFile(p);
  LeaveCutFile(inData);
  // A user's files, from long ago.
  for (const UnicodeString& p : users) killedwriter::Leave(WideToUtf8(p), std::chrono::hours(48));

  {
    UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
    CreateMainForm();
    UiTest::ProcessMessages();
  }
  for (const UnicodeString& p : inHome) EXPECT_FALSE(FileExists(p)) << WideToUtf8(p);
  EXPECT_TRUE(FileExists(inData));

  AnswerDialogsFrom(names, titles);
  names.push_back(data + L"/x.ivt");
  ASSERT_NE(g_Vc2FrameServices.Files.SaveDriveFile, nullptr);
  g_Vc2FrameServices.Files.SaveDriveFile();
  UiTest::ProcessMessages();
  EXPECT_TRUE(names.empty()) << "the file dialog was not asked";
  EXPECT_TRUE(FileExists(data + L"/x.ivt"));
  EXPECT_FALSE(FileExists(inData));
  for (const UnicodeString& p : users) EXPECT_TRUE(FileExists(p)) << WideToUtf8(p);
}

}  // namespace
