// The settings the program saves on the way (a window closing, a frame
// giving way to another line's) onto a full file system or into a
// read-only data folder: the user is told once a session, in the words the
// start uses for a data folder it cannot write, and not again; a start that
// already named the folder is not repeated. A folder in the place of the
// settings file or of the AFE list names is named at the start as a
// folder. The program closed on every line with such a folder says once
// that the settings were not written. The folders are on a small tmpfs of
// a private namespace (SmallFileSystem.h), or made read-only by their user,
// the test run as an ordinary user (OrdinaryUser.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "platform/sys/Files.h"
#include "platform/ui/UiTest.h"
#include "scope/Oscx/Oscx.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support_wiring/MainFormHost.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

enum class Fault { Full, ReadOnly };

// The message's head in the language the program runs in (its defaults'
// language when the settings could not be read).
UnicodeString Head() {
  return UiLang() == 0 ? L"Impossibile scrivere i dati del programma in:\n" : L"The program's data cannot be written to:\n";
}

class SettingsSaveTest : public MainFormHostTest {
 protected:
  void TearDown() override {
    OscxCloseWindow();
    DeleteMainForm();
    wiring_.reset();
    GlobvarDone();
  }
  // The program started as a user starts it (Italian, the VC2 line on
  // USB), the splash closed.
  void Start() {
    LoadSettings();
    Settings.UiLanguage = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    SaveSettings();
    UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
    CreateMainForm();
    UiTest::ProcessMessages();
  }
  // The messages that name `where` as a place the data cannot be written to.
  static long Naming(const UiTest::MessageBoxRecorder& boxes, const UnicodeString& where) {
    const std::vector<UnicodeString> texts = boxes.Texts();
    const UnicodeString head = Head() + where + L"\n";
    return std::count_if(texts.begin(), texts.end(),
                         [&](const UnicodeString& t) { return t.substr(0, head.size()) == head; });
  }
  static std::string Joined(const UiTest::MessageBoxRecorder& boxes) {
    std::string all;
    for (const UnicodeString& t : boxes.Texts()) all += "\n  " + WideToUtf8(t);
    return all;
  }
};

// The oscilloscope opened from the entry the frame's button calls (the
// button itself waits for a drive) and closed as its window is closed.
void OpenAndCloseOscilloscope() {
  auto show = VC1FrameMain ? g_Vc1FrameServices.Tools.ShowOscilloscope : g_Vc2FrameServices.Tools.ShowOscilloscope;
  ASSERT_NE(show, nullptr);
  show();
  UiTest::ProcessMessages();
  ASSERT_NE(Form_Oscx, nullptr);
  Form_Oscx->Close();
  UiTest::ProcessMessages();
  ASSERT_EQ(Form_Oscx, nullptr);
}

// The VC2 frame gives way to the VC1 line's, chosen in its line list.
void SwitchToVc1() {
  ASSERT_NE(VC2FrameMain, nullptr);
  UiTest::SelectComboItem(VC2FrameMain->ComboBox_DevType, 0);
  ASSERT_TRUE(PumpUntil([] { return VC1FrameMain != nullptr && VC2FrameMain == nullptr; }, 5000));
}

struct SaveOnTheWay {
  const char* Name;
  void (*Act)();
};

void PrintTo(const SaveOnTheWay& s, std::ostream* os) { *os << s.Name; }

const SaveOnTheWay kSaves[] = {
    {"OscilloscopeClosed", &OpenAndCloseOscilloscope},
    {"FrameGivesWayToAnotherLine", &SwitchToVc1},
};

class SettingsSaveTable : public SettingsSaveTest,
                          public ::testing::WithParamInterface<std::tuple<SaveOnTheWay, Fault>> {};

TEST_P(SettingsSaveTable, AFailedSaveIsToldOnceASession) {
  if (!smallfs::RunInside()) return;
  const SaveOnTheWay& save = std::get<0>(GetParam());
  const Fault fault = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(Start());
  UiTest::MessageBoxRecorder boxes;
  std::string filler;
  if (fault == Fault::Full)
    filler = smallfs::Fill(smallfs::MountPoint());
  else
    ASSERT_NO_FATAL_FAILURE(smallfs::ReadOnly(WideToUtf8(home_)));

  ASSERT_NO_FATAL_FAILURE(save.Act());
  EXPECT_EQ(Naming(boxes, home_), 1) << "messages:" << Joined(boxes);
  // Later saves that fail as well say nothing more.
  const int told = boxes.Count();
  ASSERT_NO_FATAL_FAILURE(OpenAndCloseOscilloscope());
  ASSERT_NO_FATAL_FAILURE(OpenAndCloseOscilloscope());
  EXPECT_EQ(boxes.Count(), told) << "messages:" << Joined(boxes);

  if (fault == Fault::Full)
    smallfs::Free(filler);
  else
    smallfs::Writable(WideToUtf8(home_));
}

INSTANTIATE_TEST_SUITE_P(OnTheWay, SettingsSaveTable,
                         ::testing::Combine(::testing::ValuesIn(kSaves),
                                            ::testing::Values(Fault::Full, Fault::ReadOnly)),
                         [](const ::testing::TestParamInfo<std::tuple<SaveOnTheWay, Fault>>& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) == Fault::Full ? "Full" : "ReadOnly");
                         });

// A data folder the start already named: the saves on the way add nothing.
TEST_F(SettingsSaveTest, AStartThatNamedTheFolderIsNotRepeated) {
  if (!smallfs::RunInside()) return;
  ASSERT_NO_FATAL_FAILURE(smallfs::ReadOnly(WideToUtf8(home_)));
  UiTest::MessageBoxRecorder boxes;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Naming(boxes, home_), 1) << "messages:" << Joined(boxes);
  const int told = boxes.Count();
  ASSERT_NO_FATAL_FAILURE(OpenAndCloseOscilloscope());
  ASSERT_NO_FATAL_FAILURE(SwitchToVc1());
  EXPECT_EQ(boxes.Count(), told) << "messages:" << Joined(boxes);
  smallfs::Writable(WideToUtf8(home_));
}

// A folder where a file of the program's data belongs (made by mistake, or
// left by another program): the settings file or the AFE list names. That
// file can never be saved there, and the start says so once, naming it as
// a folder, in the program's language; a save on the way adds nothing.
struct FolderInPlace {
  const char* Name;
  const wchar_t* File;
};
void PrintTo(const FolderInPlace& f, std::ostream* os) { *os << f.Name; }
const FolderInPlace kFoldersInPlace[] = {{"SettingsFile", L"set_dat.dat"}, {"AfeListNames", L"AfeListStr.dat"}};

class FolderInPlaceTable : public SettingsSaveTest, public ::testing::WithParamInterface<FolderInPlace> {};

TEST_P(FolderInPlaceTable, IsNamedAsAFolderAtTheStart) {
  const UnicodeString file = home_ + L"/" + GetParam().File;
  for (uint8_t lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(int(lang));
    std::filesystem::remove_all(WideToUtf8(home_ + L"/set_dat.dat"));
    LoadSettings();
    Settings.UiLanguage = lang;
    Settings.DeviceType = kDeviceVc2Usb;
    SaveSettings();
    std::filesystem::remove_all(WideToUtf8(file));
    ASSERT_TRUE(ForceDirectories(file));
    UiTest::MessageBoxRecorder boxes;
    {
      UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
      CreateMainForm();
      UiTest::ProcessMessages();
    }
    // The settings' language, or the defaults' when the settings file is the folder.
    static const wchar_t* const kHeads[4] = {L"Al posto di un file dei dati del programma c'è una cartella:\n",
                                             L"A folder stands in the place of a file of the program's data:\n",
                                             L"Un dossier se trouve à la place d'un fichier des données du programme :\n",
                                             L"程序数据文件的位置上是一个文件夹：\n"};
    const UnicodeString head = UnicodeString(kHeads[UiLang()]) + file + L"\n";
    ASSERT_EQ(boxes.Count(), 1) << "messages:" << Joined(boxes);
    EXPECT_EQ(boxes.Last().Text.substr(0, head.size()), head);
    ASSERT_NO_FATAL_FAILURE(OpenAndCloseOscilloscope());
    EXPECT_EQ(boxes.Count(), 1) << "messages:" << Joined(boxes);
    EXPECT_TRUE(DirectoryExists(file)) << "the folder is left as it was";
    DeleteMainForm();
    std::filesystem::remove_all(WideToUtf8(file));
  }
  // The program ran on its defaults.
  EXPECT_EQ(Settings.SerialBaudRate, 57600u);
}

INSTANTIATE_TEST_SUITE_P(EachFile, FolderInPlaceTable, ::testing::ValuesIn(kFoldersInPlace),
                         [](const ::testing::TestParamInfo<FolderInPlace>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- closing

struct ClosingLine {
  const char* Name;
  uint8_t DeviceType;
};

void PrintTo(const ClosingLine& l, std::ostream* os) { *os << l.Name; }

const ClosingLine kClosingLines[] = {
    {"Vc1", kDeviceVc1},
    {"Vc2", kDeviceVc2Usb},
    {"Afe", kDeviceAfe},
};

// A data folder that stops taking files: its file system full (a small
// tmpfs), mounted read-only, or made read-only by its user (seen only by an
// ordinary user). Make returns what Undo needs.
struct FolderFault {
  const char* Name;
  bool AsOrdinaryUser;
  std::string (*Make)(const std::string& folder);
  void (*Undo)(const std::string& folder, const std::string& made);
};

void PrintTo(const FolderFault& f, std::ostream* os) { *os << f.Name; }

const FolderFault kFolderFaults[] = {
    {"Full", false, [](const std::string&) { return smallfs::Fill(smallfs::MountPoint()); },
     [](const std::string&, const std::string& filler) { smallfs::Free(filler); }},
    {"ReadOnly", false,
     [](const std::string& folder) {
       smallfs::ReadOnly(folder);
       return std::string();
     },
     [](const std::string& folder, const std::string&) { smallfs::Writable(folder); }},
    {"ReadOnlyByItsUser", true,
     [](const std::string& folder) {
       EXPECT_EQ(chmod(folder.c_str(), 0555), 0);
       return std::string();
     },
     [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0755); }},
};

class ClosingTable : public SettingsSaveTest,
                     public ::testing::WithParamInterface<std::tuple<ClosingLine, FolderFault>> {};

// The program closed from its menu, on each line, after its data folder
// stopped taking files: the line's frame and the main window each save on
// the way out and both fail; the user is told once that the settings were
// not written, naming the file.
TEST_P(ClosingTable, AnUnwritableDataFolderIsToldOnceOnClosing) {
  const ClosingLine& line = std::get<0>(GetParam());
  const FolderFault& fault = std::get<1>(GetParam());
  if (!(fault.AsOrdinaryUser ? ordinaryuser::RunAsOrdinaryUser() : smallfs::RunInside())) return;
  ASSERT_NO_FATAL_FAILURE(Start());
  if (line.DeviceType != kDeviceVc2Usb) {
    // The line switch the frame's line list arms.
    Settings.DeviceType = line.DeviceType;
    form_->Timer_check->Enabled = true;
    const MainFrameLine want = line.DeviceType == kDeviceVc1 ? LINE_VC1 : LINE_AFE;
    ASSERT_TRUE(PumpUntil([&] { return form_->Frame(want) != nullptr; }, 5000));
  }
  UiTest::MessageBoxRecorder boxes;
  const std::string home = WideToUtf8(home_);
  const std::string made = fault.Make(home);
  ASSERT_FALSE(HasFailure());

  UiTest::ClickMenu(form_->Menu_Exit);
  UiTest::ProcessMessages();
  EXPECT_EQ(FormMain, nullptr);
  form_ = nullptr;
  fault.Undo(home, made);
  ASSERT_EQ(boxes.Count(), 1) << "messages:" << Joined(boxes);
  EXPECT_EQ(boxes.Last().Text, UnicodeString(Tx(kTxtFileWriteFailed)) + L"\n" + home_ + L"/set_dat.dat");
}

INSTANTIATE_TEST_SUITE_P(EveryLine, ClosingTable,
                         ::testing::Combine(::testing::ValuesIn(kClosingLines), ::testing::ValuesIn(kFolderFaults)),
                         [](const ::testing::TestParamInfo<std::tuple<ClosingLine, FolderFault>>& info) {
                           return std::string(std::get<0>(info.param).Name) + std::get<1>(info.param).Name;
                         });

}  // namespace
